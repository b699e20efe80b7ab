// The graph's add and delete buttons: four lines at most and never none, each refusal told by
// its message, a press released elsewhere doing nothing, the buttons drawn at their places.
#include "OTFGraphFixture.h"

#include "otf/VUIOTFAddButton.h"
#include "otf/VUIOTFDelButton.h"

#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Ylvane/XMsgBox.h"

#include <vector>

namespace otflinebuttonstest {

using otfgraphtest::GraphBed;

struct Buttons {
    explicit Buttons(GraphBed& bed) : bed(bed)
    {
        const CRect r = bed.view->GetPosition();
        // The middles of the plus and of the minus.
        add = CPoint(r.right - 50 + 10, r.bottom - 20 + 8);
        del = CPoint(r.right - 25 + 10, r.bottom - 20 + 8);
        for (int i = 0; i < bed.view->GetComponentCount(); ++i) {
            if (auto* c = dynamic_cast<CVUIOTFAddButton*>(bed.view->GetUIComponent(i)))
                addButton = c;
            if (auto* c = dynamic_cast<CVUIOTFDelButton*>(bed.view->GetUIComponent(i)))
                delButton = c;
        }
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            told.push_back(text);
            return IDOK;
        });
    }
    ~Buttons() { CXMsgBox::SetAnswerHook({}); }
    // The button's own answers to a press and a release at the point.
    static int Click(CVUIOTFLineButton* button, CPoint at, CPoint release)
    {
        POINT p = at;
        POINT q = release;
        if (button == nullptr || button->StartDragging(MK_LBUTTON, &p) != 2)
            return -1;
        return button->EndDragging(MK_LBUTTON, &q);
    }
    int Click(CPoint at) { return Click(at == add ? static_cast<CVUIOTFLineButton*>(addButton) : delButton, at, at); }

    GraphBed& bed;
    CPoint add, del;
    CVUIOTFAddButton* addButton = nullptr;
    CVUIOTFDelButton* delButton = nullptr;
    std::vector<CString> told;
};

TEST(OTFLineButtons, FourLinesAtMostAndNeverNone)
{
    GraphBed bed;
    Buttons b(bed);
    bed.OnlyLine(3);
    ASSERT_EQ(bed.LineCount(), 1);
    for (int lines = 2; lines <= 4; ++lines) {
        EXPECT_EQ(b.Click(b.add), 2);
        EXPECT_EQ(bed.LineCount(), lines);
    }
    EXPECT_TRUE(b.told.empty());
    EXPECT_EQ(b.Click(b.add), 0);
    EXPECT_EQ(bed.LineCount(), 4);
    ASSERT_EQ(b.told.size(), 1u);
    EXPECT_EQ(b.told[0], CVGorvaneMLSupport::GetString(8));

    // Without a selected line nothing goes; the selected one goes.
    bed.SetCurrent(10230, -1);
    EXPECT_EQ(b.Click(b.del), 2);
    EXPECT_EQ(bed.LineCount(), 4);
    bed.SetCurrent(10230, 1);
    EXPECT_EQ(b.Click(b.del), 2);
    EXPECT_EQ(bed.LineCount(), 3);

    bed.OnlyLine(3);
    EXPECT_EQ(b.Click(b.del), 0);
    EXPECT_EQ(bed.LineCount(), 1);
    ASSERT_EQ(b.told.size(), 2u);
    EXPECT_EQ(b.told[1], CVGorvaneMLSupport::GetString(9));
}

TEST(OTFLineButtons, APressReleasedElsewhereDoesNothing)
{
    GraphBed bed;
    Buttons b(bed);
    bed.OnlyLine(3);
    EXPECT_EQ(Buttons::Click(b.addButton, b.add, CPoint(b.add.x - 60, b.add.y - 60)), 1);
    EXPECT_EQ(bed.LineCount(), 1);
    EXPECT_TRUE(b.told.empty());
}

TEST(OTFLineButtons, DrawnAtTheGraphsBottomRight)
{
    GraphBed bed;
    Buttons b(bed);
    ASSERT_EQ(bed.DrawGraph(), 2);
    // The plus's crossing and the minus's bar in light grey; the face around them dark.
    for (const CPoint at : {b.add, b.del}) {
        const COLORREF glyph = bed.Pixel(at.x - 3, at.y);
        EXPECT_GT(GetRValue(glyph), 200) << at.x;
        const COLORREF face = bed.Pixel(at.x - 7, at.y - 5);
        EXPECT_LT(GetRValue(face), 120) << at.x;
    }
    EXPECT_GT(GetRValue(bed.Pixel(b.add.x, b.add.y - 4)), 200) << "no plus";
    EXPECT_LT(GetRValue(bed.Pixel(b.del.x, b.del.y - 4)), 120) << "a plus on the delete button";
}

} // namespace otflinebuttonstest
