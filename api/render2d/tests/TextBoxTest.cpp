// The annotation text box: its lines, its size measured on the view's window, clamping into
// the view for drawing and hits, the leader line's end, moves, and the positions kept in step
// with the image through the view's conversions.
#include "api/render2d/VTextBox.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/User.h"

#include <gtest/gtest.h>

namespace textboxtest {

// Drives CVTextBox with a view of 200 x 100, a set of parameters and, where text has to be
// measured, a real window. Host puts Relations into the lookups, and from there come the
// Conversions parameters, which turn window positions into image positions and back, and the
// window. That window is null until Host::Show has run, so a test decides by this call whether a
// size can be measured. Owner adds the font and frame style of an annotation, and the boxes made
// with one are sized and drawn by them. The clamping numbers in the tests all rest on the view's
// 200 x 100.
class FlatView : public CVView {
public:
    FlatView()
    {
        m_fuName = L"2D";
        RECT rect{0, 0, 200, 100};
        // The qualified call runs CVUIComponent's own version, whatever a class further down
        // overrides.
        CVUIComponent::SetPosition(&rect);
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// window = image * 2 + (10, 20); the first index 3.
class Conversions : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == corbant::kView2DFirstImage) {
            *static_cast<int*>(value) = 3;
            return 2;
        }
        // Other parameters answer 0 and leave the value unwritten; 2 means that a value was given.
        if (param != corbant::kImage2DViewToImage && param != corbant::kImage2DImageToView)
            return 0;
        // Kept so that a test can see for which image the box asked.
        indices.push_back(CVParamIDGen::FetchParamIndex(id));
        const auto* in = static_cast<const double*>(extra);
        auto* out = static_cast<double*>(value);
        // The two directions undo each other: window x 30 gives (30 - 10) / 2 = 10 in the image,
        // and 10 * 2 + 10 gives 30 again. Both pointers must lead to three doubles, the third of
        // which passes through unchanged.
        out[0] = param == corbant::kImage2DImageToView ? in[0] * 2 + 10 : (in[0] - 10) / 2;
        out[1] = param == corbant::kImage2DImageToView ? in[1] * 2 + 20 : (in[1] - 20) / 2;
        out[2] = in[2];
        return 2;
    }
    std::vector<int> indices;
};

class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int) override { return params; }
    CVWnd* GetWnd(IVRelationEntity*, int) override { return window; }
    CVParameter* params = nullptr;
    // While this is null a box has nothing to measure on, and SetValue and PlaceApart answer 0.
    CVWnd* window = nullptr;
};

class Owner : public CVUIAnnotate {
public:
    Owner()
    {
        m_font.size = 15;
        m_font.faceName = L"DejaVu Sans";
        m_font.colour = 0x00FF00;
        m_textBox.boxShown = 1;
        // A COLORREF holds red in its lowest byte, so this is the RGB(255, 0, 0) that the drawing
        // test reads back from the frame.
        m_textBox.borderColour = 0x0000FF;
        m_textBox.backgroundColour = 0x000000;
    }
    int SetAnnotateInfo(ANNOTATE_INFO*, int) override { return 2; }
    int IsRemovable() override { return 0; }

protected:
    int SetParamAnnotate(int) override { return 0; }
};

// A test declares its Host before its boxes, so the boxes are destroyed while the view, the
// parameters and the window still exist.
struct Host {
    Host()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        relations.params = &params;
    }
    // A real window for the measuring device context.
    void Show()
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 77);
        relations.window = &window;
    }
    ~Host()
    {
        // The pointer also marks that Show has run; without it there are no windows to destroy.
        // The child goes first, since destroying the parent would take the child's window along.
        if (relations.window != nullptr) {
            window.DestroyWindow();
            parent.DestroyWindow();
        }
    }
    ScopedLookups lookups;
    Relations relations;
    Conversions params;
    FlatView view;
    CWnd parent;
    CVWnd window;
};

// Works out the expected size apart from the box: the widest line gives the width, and one line's
// height times the number of lines gives the height. The extent of the whole text serves as that
// one height, because GetTextExtent does not break lines. The context keeps its default font, so
// the result fits only a box without an owner.
CSize Measured(CWnd& window, const std::vector<CString>& lines, const CString& whole)
{
    CDC* dc = window.GetDC();
    int width = 0;
    for (const CString& line : lines)
        width = std::max(width, static_cast<int>(dc->GetTextExtent(line).cx));
    const int height = dc->GetTextExtent(whole).cy * static_cast<int>(lines.size());
    window.ReleaseDC(dc);
    return CSize(width, height);
}

} // namespace textboxtest

using namespace textboxtest;

TEST(TextBox, LinesDropCarriageReturnsAndNoEmptyLastLine)
{
    struct Case {
        const wchar_t* text;
        std::vector<CString> lines;
    };
    // A newline ends a line instead of separating two, so "\n" is one empty line and the empty
    // text is none. An empty line in the middle is kept.
    const Case cases[] = {
        {L"A\n", {L"A"}},
        {L"A\n\nB", {L"A", L"", L"B"}},
        {L"A\r\nB\r\n", {L"A", L"B"}},
        {L"", {}},
        {L"\n", {L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        EXPECT_EQ(CVTextBox::SplitLines(c.text), c.lines);
    }
}

TEST(TextBox, SizedOnTheViewsWindowAndWithoutOneLeftAsItWas)
{
    Host host;
    CVTextBox box(&host.view, 2, nullptr);
    // With no window the answer is 0 and only the left-top corner is taken; right and bottom stay
    // 0.
    EXPECT_EQ(box.SetValue(CPoint(30, 40), L"Area : 1.00mm2\r\nMin : -24"), 0);
    EXPECT_EQ(box.GetPosition(), CRect(30, 40, 0, 0));

    host.Show();
    EXPECT_EQ(box.SetValue(CPoint(30, 40), L"Area : 1.00mm2\r\nMin : -24"), 2);
    const CSize size = Measured(host.window, {L"Area : 1.00mm2", L"Min : -24"}, L"Area : 1.00mm2\r\nMin : -24");
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(box.GetPosition(), CRect(30, 40, 30 + size.cx, 40 + size.cy));
    // The data corners follow through the image conversion at the image's index (3 + 2).
    EXPECT_DOUBLE_EQ(box.GetLTVolPosition().x, 10.0);
    EXPECT_DOUBLE_EQ(box.GetLTVolPosition().y, 10.0);
    EXPECT_DOUBLE_EQ(box.GetRBVolPosition().x, (30 + size.cx - 10) / 2.0);
    EXPECT_EQ(host.params.indices.back(), 5);

    // With an owner the size comes from the owner's font property.
    Owner owner;
    CVTextBox annotated(&host.view, 0, &owner);
    EXPECT_EQ(annotated.SetValue(CPoint(0, 0), L"note"), 2);
    EXPECT_GT(annotated.GetPosition().Width(), 0);
}

TEST(TextBox, ClampedIntoTheViewForHitsAndDrawingTheAnnotationStyleKeepsTheClampedPlace)
{
    Host host;
    host.Show();
    CVTextBox box(&host.view, 0, nullptr);
    // The box is 40 x 20 and reaches to 220, 110, past both edges of the view, so clamping puts it
    // at 160, 80, 200, 100.
    box.SetTextBoxImgInfo({180, 90, 0}, {220, 110, 0}, L"Min : 1");
    // Drawn and hit 20 pixels further left and 10 up.
    EXPECT_EQ(box.HitTest(CPoint(165, 85)), 1);
    // The hit has also selected the box, which is reported as 2, not 1.
    EXPECT_EQ(box.IsSelected(), 2);
    // The right and bottom edges do not belong to the box: 200, 100 misses and 199, 99 hits.
    EXPECT_EQ(box.HitTest(CPoint(200, 100)), 0);
    EXPECT_EQ(box.HitTest(CPoint(199, 99)), 1);
    box.UnSelect();
    EXPECT_EQ(box.IsSelected(), 0);

    CDC* dc = host.window.GetDC();
    EXPECT_EQ(box.Draw(dc), 2);
    // Without an owner the clamped place is used for drawing only, and the stored rectangle still
    // reaches beyond the view.
    EXPECT_EQ(box.GetPosition(), CRect(180, 90, 220, 110));
    Owner owner;
    CVTextBox annotated(&host.view, 0, &owner);
    annotated.SetTextBoxImgInfo({180, 90, 0}, {220, 110, 0}, L"Min : 1");
    EXPECT_EQ(annotated.Draw(dc), 2);
    // With an owner the draw writes the clamped place back, so the left edge goes from 180 to 160.
    const CRect drawn = annotated.GetPosition();
    EXPECT_LE(drawn.right, 200);
    EXPECT_LE(drawn.bottom, 100);
    EXPECT_EQ(drawn.left, 160);
    // The frame's border colour 3 pixels outside the drawn text.
    EXPECT_EQ(dc->GetPixel(drawn.left - 3, drawn.top + 2), RGB(255, 0, 0));
    CVTextBox empty(&host.view, 0, nullptr);
    EXPECT_EQ(empty.Draw(dc), 0);
    host.window.ReleaseDC(dc);

    // A view without an area clamps nothing.
    RECT none{0, 0, 0, 0};
    host.view.CVUIComponent::SetPosition(&none);
    // The point lies left of and above the stored 180, 90, so it was hit earlier only because of
    // the clamping.
    EXPECT_EQ(box.HitTest(CPoint(165, 85)), 0);
}

TEST(TextBox, LeaderEndMovesAndPositionsFollowTheImage)
{
    Host host;
    CVTextBox box(&host.view, 0, nullptr);
    box.SetTextBoxImgInfo({10, 10, 0}, {20, 20, 0}, L"x");
    // The point is 5 pixels from all four edges, and the top edge wins the tie. From (-5, 40),
    // outside at the lower left, the nearest point is the corner (10, 20).
    EXPECT_EQ(box.GetMinDistantPoint(CPoint(15, 15)), CPoint(15, 10));
    EXPECT_EQ(box.GetLineEnd(), CPoint(15, 10));
    EXPECT_EQ(box.GetMinDistantPoint(CPoint(-5, 40)), CPoint(10, 20));

    // The offset is subtracted: 10 - 5 = 5 and 10 + 3 = 13.
    EXPECT_EQ(box.Move(CPoint(5, -3), 0), 2);
    EXPECT_EQ(box.GetPosition(), CRect(5, 13, 15, 23));
    // Clamp first: pushed back inside, then moved.
    box.SetTextBoxImgInfo({-10, 0, 0}, {0, 10, 0}, L"x");
    // Clamping turns -10..0 into 0..10, and the move then gives 2..12. Without the clamp first,
    // the result would be -8..2.
    box.Move(CPoint(-2, 0), 1);
    EXPECT_EQ(box.GetPosition(), CRect(2, 0, 12, 10));
    EXPECT_EQ(box.SetPosition(CPoint(50, 60)), 2);
    EXPECT_EQ(box.GetPosition(), CRect(50, 60, 60, 70));
    // The data follow the new place: (50 - 10) / 2 = 20.
    EXPECT_DOUBLE_EQ(box.GetVolPosition().x, 20.0);

    // A box with zero width takes both corners from the data; a sized one keeps its size.
    CVTextBox loaded(&host.view, 0, nullptr);
    loaded.SetTextBoxVolInfo({5, 5, 0}, {15, 8, 0}, L"y");
    // Left is 5 * 2 + 10 = 20 and top 5 * 2 + 20 = 30; right and bottom come from (15, 8) in the
    // same way.
    EXPECT_EQ(loaded.GetPosition(), CRect(20, 30, 40, 36));
    loaded.SetTextBoxVolInfo({7, 5, 0}, {100, 100, 0}, L"y");
    // The box is now 20 x 6, so only the first corner counts: left is 7 * 2 + 10 = 24, right 24 +
    // 20 = 44, and the corner (100, 100) is ignored.
    EXPECT_EQ(loaded.GetPosition(), CRect(24, 30, 44, 36));
    EXPECT_EQ(loaded.GetTextValue(), CString(L"y"));
}

TEST(TextBox, PlacedInsideTheViewClearOfTheOtherLabelsNearestItsOwnPlace)
{
    const CRect view(0, 0, 200, 100);
    struct Case {
        const char* what;
        CRect box;
        std::vector<CRect> taken;
        CRect placed;
    };
    // Between two others, a place straight below the first would start at 50 + 7 = 57, where the
    // second already lies. The box goes up instead, with its bottom at 30 - 7 = 23 and its top at
    // 3.
    const Case cases[] = {
        {"free where it stands", CRect(10, 10, 50, 30), {CRect(60, 10, 90, 30)}, CRect(10, 10, 50, 30)},
        {"off the right and bottom edges", CRect(180, 90, 220, 110), {}, CRect(160, 80, 200, 100)},
        {"off the left and top edges", CRect(-5, -8, 35, 12), {}, CRect(0, 0, 40, 20)},
        // Below the other, the nearest free place; 7 pixels apart for both frames.
        {"on another label", CRect(20, 20, 60, 40), {CRect(10, 10, 70, 30)}, CRect(20, 37, 60, 57)},
        // Kept inside, it cannot go right of the other: below it is nearer than left of it.
        {"pushed onto another at the edge", CRect(180, 10, 220, 30), {CRect(150, 10, 200, 30)},
         CRect(160, 37, 200, 57)},
        {"between two others", CRect(50, 40, 90, 60), {CRect(0, 30, 80, 50), CRect(60, 57, 200, 100)},
         CRect(50, 3, 90, 23)},
        {"no free place left", CRect(10, 10, 50, 30), {CRect(0, 0, 200, 100)}, CRect(10, 10, 50, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect placed = CVTextBox::Apart(c.box, view, c.taken, 7);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(placed.Size(), c.box.Size());
    }
    // A view of no area leaves the box as it is.
    EXPECT_EQ(CVTextBox::Apart(CRect(180, 90, 220, 110), CRect(), {}, 7), CRect(180, 90, 220, 110));
}

TEST(TextBox, PlacedApartAtTheSizeItIsDrawnAt)
{
    Host host;
    Owner owner;
    CVTextBox box(&host.view, 0, &owner);
    // The rectangle starts at 1 x 1, so a fitting size can only come from measuring the text.
    box.SetTextBoxImgInfo({150, 70, 0}, {151, 71, 0}, L"Area : 1.00mm2\nMin : -24");
    EXPECT_EQ(box.PlaceApart({}), 0);

    host.Show();
    // Covers the lower right quarter of the view, the box's own place included, so the box has to
    // leave it.
    const CRect other(100, 50, 200, 100);
    EXPECT_EQ(box.PlaceApart({other}), 2);
    const CRect placed = box.GetPosition();
    CDC* dc = host.window.GetDC();
    EXPECT_EQ(box.Draw(dc), 2);
    host.window.ReleaseDC(dc);
    // The draw finds the box inside the view already, at the size it was placed at.
    EXPECT_EQ(box.GetPosition(), placed);
    // Apart may put a box right against the view's edge; PlaceApart keeps kEdgeMargin pixels free
    // there.
    EXPECT_LE(placed.right, 200 - CVTextBox::kEdgeMargin);
    EXPECT_LE(placed.bottom, 100 - CVTextBox::kEdgeMargin);
    // Whether above or to the left is nearer depends on the measured size, so either is accepted
    // as long as kLabelGap is kept.
    EXPECT_TRUE(placed.bottom + CVTextBox::kLabelGap <= other.top || placed.right + CVTextBox::kLabelGap <= other.left) << placed.left << "," << placed.top;
    // The data corners follow the new place.
    EXPECT_DOUBLE_EQ(box.GetLTVolPosition().x, (placed.left - 10) / 2.0);
}
