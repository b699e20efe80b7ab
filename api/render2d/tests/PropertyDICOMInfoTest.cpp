// The overlay-definition grid: where its 32 cells lie, which slots can be chosen (a group fills
// from its first slot without gaps), and an attribute assigned to a slot and its corner list.
#include "api/dialogs/VWndPropertyDICOMInfo.h"
#include "api/framework/tests/TestLookups.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

TEST(PropertyDICOMInfo, TheSlotGridPlacesThreeGroupsOfEightAndEightEmptyFrames)
{
    const struct {
        int slot;
        CRect rect;
    } cases[] = {{0, CRect(2, 4, 101, 103)},     {3, CRect(2, 301, 101, 400)},   {4, CRect(101, 4, 200, 103)},
                 {8, CRect(200, 4, 299, 103)},   {15, CRect(299, 301, 398, 400)}, {16, CRect(2, 400, 101, 499)},
                 {23, CRect(101, 697, 200, 796)}, {24, CRect(200, 400, 299, 499)}, {31, CRect(299, 697, 398, 796)}};
    for (const auto& c : cases)
        EXPECT_EQ(CVWndPropertyDICOMInfo::SlotRect(c.slot, 100, 100), c.rect) << c.slot;
    ASSERT_EQ(CVWndPropertyDICOMInfo::Attributes().size(), 16u);
    EXPECT_EQ(CVWndPropertyDICOMInfo::Attributes().front().tag, 0x00080018);
    EXPECT_EQ(CVWndPropertyDICOMInfo::Attributes().back().tag, 0x00280010);
    EXPECT_EQ(CVWndPropertyDICOMInfo::NameOf(0x0008103E), CString(L"Series Description"));
    EXPECT_EQ(CVWndPropertyDICOMInfo::NameOf(0x7FE00010), CString());
}

TEST(PropertyDICOMInfo, ClicksChooseOnlyTheFirstSlotOfAnEmptyGroupAndAnAttributeGoesIntoItsCorner)
{
    ScopedLookups lookups;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 404, 804, nullptr, nullptr));
    CVWndPropertyDICOMInfo grid;
    grid.GetCorner(1)[0].m_tag = 0x00100010;
    grid.GetCorner(1)[1].m_tag = 0x00100020;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 404, 804), &parent, 5));
    grid.SendMessage(WM_SIZE, 0, MAKELPARAM(404, 804));
    // Without a sheet the stored lists are not read: the slots start empty.
    EXPECT_EQ(grid.InitProperties(), 0);
    EXPECT_EQ(grid.GetSlot(8), CVWndPropertyDICOMInfo::kEmpty);
    const auto click = [&](int slot) {
        const CPoint at = CVWndPropertyDICOMInfo::SlotRect(slot, 100, 100).CenterPoint();
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return grid.GetSelectedSlot();
    };
    EXPECT_EQ(click(3), 0);
    EXPECT_EQ(click(16), 16);
    EXPECT_EQ(click(17), 16);
    grid.AssignSelected(L"modality");
    EXPECT_EQ(grid.GetSlot(16), 0x00080060);
    EXPECT_EQ(grid.GetCorner(2)[0].m_tag, 0x00080060u);
    EXPECT_EQ(click(17), 17);
    EXPECT_EQ(click(19), 17);
    grid.AssignSelected(L"Not an attribute");
    EXPECT_EQ(grid.GetSlot(17), -1);
    EXPECT_EQ(grid.GetCorner(2)[1].m_tag, 0u);
    // A point outside every slot, and the empty frames below the third group, choose nothing.
    EXPECT_EQ(grid.SlotAt(CPoint(1, 1)), -1);
    EXPECT_EQ(grid.SlotAt(CVWndPropertyDICOMInfo::SlotRect(24, 100, 100).CenterPoint()), -1);
    EXPECT_FALSE(grid.IsSelectable(24));
    grid.DestroyWindow();
    parent.DestroyWindow();
}
