// The sequence boxes' row drawn on a view of a given width: its font, pitch and box places,
// the current box's hexagon, and the overflow of many sequences into a window of boxes.
#include "AnnotateFixture.h"

#include "Fendrix/VUISequenceCtrl.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace sequencectrltest {

// A white picture as wide as the parent with the row drawn over it.
class Row {
public:
    Row(int width, unsigned int count) : parent(0)
    {
        RECT rect{0, 0, width, 200};
        parent.SetPosition(&rect);
        control = new CVUISequenceCtrl();
        parent.AddComponent(control);
        control->SetSequenceCount(count);
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, 200);
        scope = std::make_unique<CSelectedObject>(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        const CRect all(0, 0, width, 200);
        memory.FillSolidRect(&all, RGB(255, 255, 255));
    }
    // The extent of the widest label in the row's font for n boxes on the view.
    CSize Label(int width, unsigned int n)
    {
        const int h = width / (n < 9 ? 40 : 50) + 1;
        CFont font;
        font.CreateFont(n < 9 ? h : h / 2, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                        CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        const CSelectedObject fontScope(memory.GetSafeHdc(), font.GetSafeHandle());
        return memory.GetTextExtent(CString(n < 9 ? L"0" : L"00"));
    }
    // The columns where runs of the colour start along row y.
    std::vector<int> Runs(int y, COLORREF colour, int width)
    {
        std::vector<int> starts;
        bool in = false;
        for (int x = 0; x < width; ++x) {
            const bool hit = memory.GetPixel(x, y) == colour;
            if (hit && !in)
                starts.push_back(x);
            in = hit;
        }
        return starts;
    }
    CVUIComponent parent;
    CVUISequenceCtrl* control = nullptr;
    CDC screen;
    CDC memory;
    CBitmap bitmap;
    std::unique_ptr<CSelectedObject> scope;
};

} // namespace sequencectrltest

class SequenceBoxes : public ::testing::Test {
protected:
    annotatetest::Host host;
};

TEST_F(SequenceBoxes, FiveSequencesOnEightHundredPixelsTakeAFortyPixelPitchAndTheAllBoxEndsTheRow)
{
    sequencectrltest::Row row(800, 5);
    EXPECT_EQ(row.control->Draw(&row.memory), 2);
    const CSize label = row.Label(800, 5);
    const int gap = (40 - label.cx) / 4;
    ASSERT_GE(gap, 1);
    const int top = label.cy / 2 + 2 + 5;
    // Just inside the boxes' tops only their sides cross the row: the row of 200 starts at 300,
    // five numbered boxes 40 apart, and "A" (current: all images) white at 500.
    const std::vector<int> sides = row.Runs(top + 1, RGB(180, 180, 100), 800);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) {
        expected.push_back(300 + 40 * i);
        expected.push_back(300 + 40 * i + 40 - 2 * gap);
    }
    EXPECT_EQ(sides, expected);
    EXPECT_EQ(row.memory.GetPixel(500, top + 1), RGB(255, 255, 255));
    EXPECT_EQ(row.memory.GetPixel(499, top + 1), RGB(0, 0, 0));
    // Below two sequences nothing is drawn.
    sequencectrltest::Row single(800, 1);
    EXPECT_EQ(single.control->Draw(&single.memory), 0);
    EXPECT_TRUE(single.Runs(top + 1, RGB(180, 180, 100), 800).empty());
}

TEST_F(SequenceBoxes, ManySequencesShowAWindowOfSevenTenthsOfTheFirstCountThatNoLongerFits)
{
    const unsigned int count = 30;
    sequencectrltest::Row row(400, count);
    EXPECT_EQ(row.control->Draw(&row.memory), 2);
    const int cx = row.Label(400, count).cx;
    const int width = 400 / 2;
    ASSERT_LT((width / static_cast<int>(count) - cx) / 4, 1) << "the row fits; the case needs more sequences";
    int first = 2;
    while ((width / first - cx) / 4 >= 1)
        ++first;
    const int visible = static_cast<int>(first * 0.7);
    EXPECT_EQ(row.control->GetVisibleCount(), visible);
    // The window of boxes, then "A": two sides of each numbered box just inside their tops.
    const CSize label = row.Label(400, static_cast<unsigned int>(visible));
    const int top = label.cy / 2 + 2 + 5;
    EXPECT_EQ(row.Runs(top + 1, RGB(180, 180, 100), 400).size(), 2U * static_cast<size_t>(visible));
}

TEST_F(SequenceBoxes, APressAndReleaseApartOrWithoutSequencesIsNoClick)
{
    sequencectrltest::Row row(800, 5);
    row.control->Draw(&row.memory);
    POINT press{342, 20};
    POINT apart{press.x + 3, press.y};
    EXPECT_EQ(row.control->StartDragging(MK_LBUTTON, &press), 0);
    EXPECT_EQ(row.control->EndDragging(MK_LBUTTON, &apart), 0);
    EXPECT_EQ(row.control->GetCurrent(), -1);
    // A release without a press before it is nothing either.
    EXPECT_EQ(row.control->EndDragging(MK_LBUTTON, &press), 0);
    // Without a data unit nothing steps and the count stays.
    EXPECT_EQ(row.control->ChangeSequence(1), 1);
    EXPECT_EQ(row.control->GetCurrent(), -1);
    EXPECT_EQ(row.control->Reset(), 0);
    EXPECT_EQ(row.control->GetSequenceCount(), 5U);
}
