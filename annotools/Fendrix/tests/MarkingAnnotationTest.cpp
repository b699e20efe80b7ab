// Marks placed by a click with the mark picked in a dialog that the test answers, moved and
// resized by their handles; the marking dialog's buttons in a test host over a stand-in
// configuration.
#include "AnnotateFixture.h"

#include "Fendrix/VDlgMarking.h"
#include "Fendrix/VFendrixBitmaps.h"
#include "Fendrix/VUIAnnotateMarking.h"
#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

namespace markingannotationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

// A mark whose three outside dependencies are replaced: the answer of the dialog, the window of
// the view and the measured size of the text. A test sets the fields before the drag and reads
// asked afterwards, so that placing runs without user input or fonts.
class AnsweredMark : public CVUIAnnotateMarking {
public:
    using CVUIAnnotateMarking::CVUIAnnotateMarking;
    int AskMark(CWnd*, CString& mark) override
    {
        // Counted before ok is looked at, so a cancelled question counts as well.
        ++asked;
        mark = answer;
        return ok ? 1 : 0;
    }
    // Only the address of the member is handed out and the window is never created here;
    // withWindow set to false stands for a view that has no window at all.
    CWnd* ViewWindow() override { return withWindow ? &window : nullptr; }
    // A fixed 30 pixels instead of a size taken from the font, so the expected rectangles can be
    // written as numbers. A mark without text has size 0.
    int PlacedSize() override { return GetMarkText().IsEmpty() ? 0 : 30; }
    CWnd window;
    bool withWindow = true;
    bool ok = true;
    CString answer = L"L";
    int asked = 0;
};

class MarkingTest : public ::testing::Test {
protected:
    // The mark is handed to the manager of the view and no test deletes it. Each call makes a new
    // one, so a test can go on after an earlier mark has asked for its removal.
    AnsweredMark& Add()
    {
        auto* mark = new AnsweredMark(&view->Manager(), 1);
        view->Manager().AddComponent(mark);
        return *mark;
    }
    // Calls the mark directly, past the layer and the manager, so the result is the mark's own
    // answer to the release: 2 when the mark is kept, 100 when it is to go.
    int Drag(AnsweredMark& mark, POINT from, POINT to)
    {
        mark.StartDragging(MK_LBUTTON, &from);
        mark.Dragging(MK_LBUTTON, &to);
        return mark.EndDragging(MK_LBUTTON, &to);
    }
    // The order of these three members matters: view is built from host and param, so it must come
    // after them, and it is then destroyed before them.
    Host host;
    ViewParam param;
    std::unique_ptr<CellView> view = host.View(param);
};

TEST_F(MarkingTest, ClickAndChosenMarkPlaceASquareOfThreeXWidths)
{
    AnsweredMark& mark = Add();
    ASSERT_EQ(Drag(mark, {100, 100}, {110, 120}), 2);
    EXPECT_EQ(mark.asked, 1);
    // The square starts at the release point, not at the press: 110,120 plus the 30 pixels of
    // PlacedSize gives 140,150.
    EXPECT_EQ(mark.GetMarkRect(), CRect(110, 120, 140, 150));
    ASSERT_EQ(param.Count(0), 1);
    auto* record = dynamic_cast<ANNOTATE_MARKING*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text, CString(L"L"));
    // The record holds image points. With window = image * 2 + (10, 20), the left edge is (110 -
    // 10) / 2 = 50 and the bottom edge is (150 - 20) / 2 = 65.
    EXPECT_DOUBLE_EQ(record->p[0].x, 50.0);
    EXPECT_DOUBLE_EQ(record->p[1].y, 65.0);
}

TEST_F(MarkingTest, CancelEmptyMarkNoWindowOrRightButtonRemoveIt)
{
    struct Case {
        bool window, ok;
        const wchar_t* answer;
    };
    // In turn: the question cancelled, an empty mark accepted, and no window to ask over. Each one
    // alone is enough to give the mark up.
    for (const Case& c : {Case{true, false, L"L"}, Case{true, true, L""}, Case{false, true, L"L"}}) {
        AnsweredMark& mark = Add();
        mark.withWindow = c.window;
        mark.ok = c.ok;
        mark.answer = c.answer;
        EXPECT_EQ(Drag(mark, {100, 100}, {100, 100}), 100);
    }
    AnsweredMark& placing = Add();
    POINT at{50, 50};
    placing.StartDragging(MK_LBUTTON, &at);
    // While the button is down and no mark is chosen yet, the rectangle is a provisional 50 by 50
    // from the press point; the final size is only set on release.
    EXPECT_EQ(placing.GetMarkRect(), CRect(50, 50, 100, 100));
    // A release with the right button gives the placing up, although ok and answer would have
    // allowed it.
    EXPECT_EQ(placing.EndDragging(MK_RBUTTON, &at), 100);
    // Covers all four marks of this test: a mark that is given up must leave no record behind.
    EXPECT_EQ(param.Count(0), 0);
}

TEST_F(MarkingTest, HandlesWinOverTheInsideInTheirOrderAndResizingOrdersTheCorners)
{
    AnsweredMark& mark = Add();
    ASSERT_EQ(Drag(mark, {100, 100}, {100, 100}), 2);  // 100,100 - 130,130
    struct Case {
        POINT at;
        int part;
    };
    // The first four points lie inside the 30 pixel square and also near a corner, so they show
    // that the corners are tested before the inside. 131 is one pixel past the right edge at 130
    // and hits nothing.
    const Case cases[] = {{{102, 103}, CVUIAnnotateMarking::kTopLeft}, {{101, 128}, CVUIAnnotateMarking::kBottomLeft},
                          {{128, 101}, CVUIAnnotateMarking::kTopRight},
                          {{128, 128}, CVUIAnnotateMarking::kBottomRight},
                          {{115, 115}, CVUIAnnotateMarking::kInside}, {{131, 115}, CVUIAnnotateMarking::kNone}};
    for (Case c : cases)
        EXPECT_EQ(mark.HitTest(&c.at), c.part) << c.at.x << "," << c.at.y;
    // The tool is changed before the mouse moves again, so that the next press edits the placed
    // mark.
    host.Choose(10100, 10101);
    POINT grab{100, 100}, past{170, 160};
    // A move without a button records the part under the pointer, and the following press drags
    // that part. Without this hover the press would not have the corner to work with.
    mark.Dragging(0, &grab);
    ASSERT_EQ(mark.GetHitPart(), CVUIAnnotateMarking::kTopLeft);
    mark.StartDragging(MK_LBUTTON, &grab);
    mark.Dragging(MK_LBUTTON, &past);
    ASSERT_EQ(mark.EndDragging(MK_LBUTTON, &past), 2);
    // The top left corner is pulled from 100,100 past the fixed corner at 130,130 to 170,160. The
    // two corners change roles, so the rectangle runs from 130,130 to 170,160 and not backwards.
    EXPECT_EQ(mark.GetMarkRect(), CRect(130, 130, 170, 160));
    auto* record = dynamic_cast<ANNOTATE_MARKING*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    // The stored points must be in order too, not just the rectangle on screen, since a rebuilt
    // mark starts from the record.
    EXPECT_LT(record->p[0].x, record->p[1].x);
    EXPECT_LT(record->p[0].y, record->p[1].y);
}

TEST(MarkingFit, TheTighterSideLimitsTheSize)
{
    // A text of 20 by 10 at size 12 could grow 200 / 20 = 10 times in width but 30 / 10 = 3 times
    // in height, so the size becomes 12 * 3 = 36. In the next case the width limits it: 40 / 20 =
    // 2 gives 24.
    EXPECT_EQ(CVUIAnnotateMarking::FittedSize(12, {20, 10}, {200, 30}), 36);  // wide, flat: height
    EXPECT_EQ(CVUIAnnotateMarking::FittedSize(12, {20, 10}, {40, 300}), 24);  // tall, narrow: width
    // A text that measures 0 by 0 gives no ratio to scale by, so the size passed in comes back
    // unchanged.
    EXPECT_EQ(CVUIAnnotateMarking::FittedSize(12, {0, 0}, {40, 40}), 12);
}

// The configuration as one document, stored back by group and name.
class Settings : public IXSettingManager {
public:
    explicit Settings(const wchar_t* xml)
    {
        document = CreateEmptyXMLDocument(TRUE);
        document->loadXML(xml);
    }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }
    // Gives out a node of a fresh copy of the document. A caller can change that node freely, and
    // the configuration only changes once the node is passed to SetSettingNode.
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!SelectSingleNode(document, xpath))
            return nullptr;
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
        copy->loadXML(document->Getxml());
        return SelectSingleNode(copy, xpath);
    }
    // Replaces the child called child in the first element called group. The old one is removed
    // first so that two never stand side by side, and a null node therefore just deletes.
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        IXMLDOMNodePtr groupNode = SelectSingleNode(document, L"//" + group);
        if (IXMLDOMNodePtr old = groupNode ? SelectSingleNode(groupNode, child) : nullptr)
            RemoveNode(old);
        // The node usually belongs to the copy made by GetSettingNode. A DOM document takes in
        // only its own nodes, so it is imported first, with its whole subtree.
        if (groupNode && node)
            groupNode->appendChild(document->importNode(node, VARIANT_TRUE));
        return 1;
    }
    // The new count doubles as the result, so it is nonzero from the first save on.
    int SaveSetting() override { return ++saves; }
    // Reads the stored document and not the dialog, so a test sees what was really handed to the
    // configuration.
    CString List() { return GetAttributeText(SelectSingleNode(document, L"//Marking2"), L"List"); }
    IXMLDOMDocumentPtr document;
    int saves = 0;
};

// The marking dialog with its configuration passed in and its message about a full list turned
// into a counter. The configuration is not owned, so the tests declare it before the dialog and it
// lives longer.
class HostedMarking : public CVDlgMarking {
public:
    explicit HostedMarking(IXSettingManager* settings) : CVDlgMarking(nullptr), m_settings(settings) {}
    int full = 0;

protected:
    IXSettingManager* Settings() override { return m_settings; }
    void TellFull() override { ++full; }

private:
    IXSettingManager* m_settings;
};

TEST(MarkingDialog, MarksBecomeButtonsAndAddAndTrashSaveTheList)
{
    // Both forms are present on purpose. The older Marking list, split at the slash, wins over
    // Marking2: two buttons, L and R, and no A.
    Settings settings(L"<viewer_config><Marking List=\"L/R\"/><Marking2 List=\"A\"/></viewer_config>");
    HostedMarking dialog(&settings);
    ASSERT_TRUE(dialog.OpenModeless(nullptr));
    ASSERT_EQ(dialog.GetMarkButtonCount(), 2);
    CString caption;
    dialog.GetMarkButton(1)->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"R"));
    dialog.AddTyped(L"a/b");
    EXPECT_EQ(dialog.GetMarkButtonCount(), 3);
    // The new mark holds a slash, which the older form would split in two. The list is therefore
    // written to Marking2 with the long separator.
    EXPECT_EQ(settings.List(), CString(L"L#%$!@R#%$!@a/b"));
    EXPECT_FALSE(SelectSingleNode(settings.document, L"//Marking"));
    dialog.DropMark(0);
    EXPECT_EQ(dialog.GetMarkButtonCount(), 2);
    EXPECT_EQ(settings.List(), CString(L"R#%$!@a/b"));
    // Two marks are left after the drop, and 16 more make 18, which is exactly the limit, so the
    // full message has not been given yet.
    for (int i = 0; i < 16; ++i)
        dialog.AddTyped(L"m");
    EXPECT_EQ(dialog.full, 0);
    const int saves = settings.saves;
    dialog.AddTyped(L"nineteenth");
    // The nineteenth mark is refused with one message and the count stays at 18, but the list is
    // still saved once more.
    EXPECT_EQ(dialog.full, 1);
    EXPECT_EQ(dialog.GetMarkButtonCount(), 18);
    EXPECT_EQ(settings.saves, saves + 1);
    dialog.DestroyWindow();
}

TEST(MarkingDialog, LayoutAndTrashPicture)
{
    const CRect area(10, 20, 230, 300);
    // The first mark sits 5 pixels inside the corner of the area. Columns are 55 apart and rows
    // 45, with four marks to a row: mark 4 goes back to x = 15 on y = 25 + 45 = 70.
    EXPECT_EQ(CVDlgMarking::MarkPlace(area, 0, 1.0F), CPoint(15, 25));
    EXPECT_EQ(CVDlgMarking::MarkPlace(area, 1, 1.0F), CPoint(70, 25));
    EXPECT_EQ(CVDlgMarking::MarkPlace(area, 3, 1.0F), CPoint(180, 25));
    EXPECT_EQ(CVDlgMarking::MarkPlace(area, 4, 1.0F), CPoint(15, 70));
    EXPECT_EQ(CVDlgMarking::TrashBitmap(100), CVFendrixBitmaps::kTrash);
    EXPECT_EQ(CVDlgMarking::TrashBitmap(120), CVFendrixBitmaps::kTrashMedium);
    EXPECT_EQ(CVDlgMarking::TrashBitmap(160), CVFendrixBitmaps::kTrashLarge);
    // A document without the viewer configuration: the dialog still opens, just without buttons,
    // and adding a mark must not reach SaveSetting.
    Settings none(L"<other/>");
    HostedMarking empty(&none);
    ASSERT_TRUE(empty.OpenModeless(nullptr));
    EXPECT_EQ(empty.GetMarkButtonCount(), 0);
    empty.AddTyped(L"x");
    EXPECT_EQ(none.saves, 0);
    empty.DestroyWindow();
}

} // namespace markingannotationtest
