// Text notes drawn through the mouse as the view hands it over, their text typed into a dialog
// that the test answers, their element in the parameter and their leader line.
#include "AnnotateFixture.h"

#include "Fendrix/VDlgAnnotation.h"
#include "Fendrix/VUIAnnotation2D.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/render2d/VTextBox.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <memory>

namespace textannotationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

// A note whose dialog answers with a given text, or cancels.
class AnsweredNote : public CVUIAnnotation2D {
public:
    using CVUIAnnotation2D::CVUIAnnotation2D;
    // Takes the place of the dialog. A cancel returns 0 and leaves the caller's text untouched; an
    // accept writes the answer and returns 1, even when the answer is empty.
    int AskText(CPoint, CWnd*, CString& text) override
    {
        ++asked;
        shown = text;
        if (!ok)
            return 0;
        text = answer;
        return 1;
    }
    // Writes the note to the parameter without a drag, so that a loaded record can be checked
    // after a round trip.
    int Store() { return SetParamAnnotate(0); }
    CString answer = L"note";
    CString shown;
    bool ok = true;
    int asked = 0;
};

class TextNoteTest : public ::testing::Test {
protected:
    // The note goes to the manager and no test deletes it; the reference is for use while the view
    // stands.
    AnsweredNote& Add()
    {
        auto* note = new AnsweredNote(&view->Manager(), 1);
        view->Manager().AddComponent(note);
        return *note;
    }
    // Press, one move and release, with the release at the point of the move. Only the release's
    // result comes back: 2 for a note that is kept, 100 for one that asks to be removed.
    int Drag(AnsweredNote& note, POINT from, POINT to)
    {
        note.StartDragging(MK_LBUTTON, &from);
        note.Dragging(MK_LBUTTON, &to);
        return note.EndDragging(MK_LBUTTON, &to);
    }
    // Gives nullptr both when the list has no element at the position and when its record is of
    // another type, so one check covers both.
    ANNOTATE_ANNOTATION* Stored(int position = 0)
    {
        ANNOTATE_INFO* element = param.Images(0).GetAt(position);
        return element != nullptr ? dynamic_cast<ANNOTATE_ANNOTATION*>(element->record) : nullptr;
    }

    // The order matters: the view is made from the host and the parameter, so it must be declared
    // after them, and it is then destroyed before them.
    Host host;
    ViewParam param;
    std::unique_ptr<CellView> view = host.View(param);
};

TEST_F(TextNoteTest, DragAndTextStoresAnchorBoxAndTextInImagePoints)
{
    AnsweredNote& note = Add();
    note.answer = L"a\\b|c\nsecond";
    ASSERT_EQ(Drag(note, {50, 60}, {150, 120}), 2);
    EXPECT_EQ(note.asked, 1);
    EXPECT_EQ(note.GetStatus(), CVUIAnnotation2D::kDone);
    ASSERT_EQ(param.Count(0), 1);
    ANNOTATE_ANNOTATION* record = Stored();
    ASSERT_NE(record, nullptr);
    // window = image * 2 + (10, 20)
    EXPECT_DOUBLE_EQ(record->p[0].x, 20.0);
    EXPECT_DOUBLE_EQ(record->p[0].y, 20.0);
    // The release gives (150 - 10) / 2 = 70 and (120 - 20) / 2 = 50 in the image.
    EXPECT_DOUBLE_EQ(record->p[1].x, 70.0);
    EXPECT_DOUBLE_EQ(record->p[1].y, 50.0);
    // Backslash, bar and line break must come back exactly as typed.
    EXPECT_EQ(record->text, CString(L"a\\b|c\nsecond"));
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kTextBox);
}

TEST_F(TextNoteTest, AClickAsksForTheTextAsADragDoes)
{
    AnsweredNote& note = Add();
    note.answer = L"NOTE1";
    ASSERT_EQ(Drag(note, {50, 60}, {50, 60}), 2);
    EXPECT_EQ(note.asked, 1);
    EXPECT_EQ(note.GetStatus(), CVUIAnnotation2D::kDone);
    ASSERT_NE(note.GetTextBox(), nullptr);
    // With no movement the box's corner falls on the pressed point itself.
    EXPECT_EQ(note.GetTextBox()->GetPosition().TopLeft(), CPoint(50, 60));
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(Stored()->text, CString(L"NOTE1"));
}

TEST_F(TextNoteTest, CancelOrEmptyTextAsksForRemoval)
{
    struct Case {
        POINT to;
        bool ok;
        const wchar_t* answer;
        int asked;
    };
    // A cancelled click, a cancelled drag, and a drag accepted with no text: the dialog is asked
    // once in each.
    const Case cases[] = {{{50, 60}, false, L"x", 1}, {{90, 90}, false, L"x", 1}, {{90, 90}, true, L"", 1}};
    for (const Case& c : cases) {
        AnsweredNote& note = Add();
        note.ok = c.ok;
        note.answer = c.answer;
        // 100 is the request for removal; the note holds no box then and has stored no element.
        EXPECT_EQ(Drag(note, {50, 60}, c.to), 100);
        EXPECT_EQ(note.asked, c.asked);
        EXPECT_EQ(note.GetTextBox(), nullptr);
    }
    EXPECT_EQ(param.Count(0), 0);
}

TEST_F(TextNoteTest, ReleaseOutsideTheViewPutsTheBoxOnItsEdge)
{
    AnsweredNote& note = Add();
    ASSERT_EQ(Drag(note, {50, 60}, {900, -40}), 2);
    ASSERT_NE(note.GetTextBox(), nullptr);
    // The release at (900, -40) is pulled to (400, 0), each axis on its own.
    EXPECT_EQ(note.GetTextBox()->GetPosition().left, 400);
    EXPECT_EQ(note.GetTextBox()->GetPosition().top, 0);
}

TEST_F(TextNoteTest, HitPartsAndTheLeaderSegment)
{
    AnsweredNote& note = Add();
    ASSERT_EQ(Drag(note, {50, 60}, {150, 120}), 2);
    // Fixes the box at (150, 120) to (190, 140), so that the hits below do not depend on how large
    // the text is drawn.
    note.GetTextBox()->SetTextBoxImgInfo({150, 120, 0}, {190, 140, 0}, L"note");
    // The first point is 2 pixels off the anchor on both axes, the second inside the box, the
    // third the exact middle between (50, 60) and (150, 120).
    POINT anchor{52, 58}, box{160, 130}, leader{100, 90}, away{300, 20};
    EXPECT_EQ(note.HitTest(&anchor), CVUIAnnotation2D::kAnchor);
    EXPECT_EQ(note.HitTest(&box), CVUIAnnotation2D::kBox);
    EXPECT_EQ(note.HitTest(&leader), CVUIAnnotation2D::kLeader);
    EXPECT_EQ(note.HitTest(&away), CVUIAnnotation2D::kNone);
    EXPECT_TRUE(CVUIAnnotation2D::NearSegment({5, 5}, 0, 0, 10, 10, 1));
    // The point is on the line's extension, about 2.8 from the end (10, 10). That is within the
    // tolerance of 3, yet a point past the end does not count.
    EXPECT_FALSE(CVUIAnnotation2D::NearSegment({12, 12}, 0, 0, 10, 10, 3));
    // A vertical segment with tolerance 0: its own end point must still count.
    EXPECT_TRUE(CVUIAnnotation2D::NearSegment({5, 0}, 5, 0, 5, 10, 0));
}

TEST_F(TextNoteTest, RecordWithAnchorOnTheBoxCornerHasNoLeaderAndKeepsIt)
{
    AnsweredNote& note = Add();
    ANNOTATE_INFO info;
    // The objects copy what they take: the record stays the test's.
    const auto record = std::make_unique<ANNOTATE_ANNOTATION>();
    // Anchor and first box corner coincide, which is how a record says that it has no leader.
    record->p[0] = record->p[1] = {30, 40, 0};
    record->p[2] = {60, 50, 0};
    record->text = L"plain";
    record->status = 4;
    info.record = record.get();
    info.kind = annotatekind::kTextBox;
    ASSERT_EQ(note.SetAnnotateInfo(&info, 0), 2);
    EXPECT_EQ(note.HasLeader(), 0);
    ASSERT_NE(note.GetTextBox(), nullptr);
    // Image (30, 40) is window (30 * 2 + 10, 40 * 2 + 20) = (70, 100).
    EXPECT_EQ(note.GetTextBox()->GetPosition().left, 70);
    EXPECT_EQ(note.GetTextBox()->GetPosition().top, 100);
    ASSERT_EQ(note.Store(), 2);
    ANNOTATE_ANNOTATION* stored = Stored();
    ASSERT_NE(stored, nullptr);
    // The two points must still be equal after storing, or the note would gain a leader when it is
    // loaded again.
    EXPECT_DOUBLE_EQ(stored->p[0].x, stored->p[1].x);
    EXPECT_DOUBLE_EQ(stored->p[0].y, stored->p[1].y);
}

TEST_F(TextNoteTest, EditCommandReopensTheTextOnlyAfterTheMenu)
{
    AnsweredNote& note = Add();
    ASSERT_EQ(Drag(note, {50, 60}, {150, 120}), 2);
    const std::uint64_t command = CVParamIDGen::GenID(L"", 0, corbant::kAnnotate2DToolValue, 0);
    // No menu was opened: the notification is taken but opens nothing.
    EXPECT_EQ(note.Update(nullptr, command), 2);
    // Still the one question asked by the drag.
    EXPECT_EQ(note.asked, 1);
    // A notification with another id is not the note's and gives 0.
    EXPECT_EQ(note.Update(nullptr, CVParamIDGen::GenID(L"", 0, 11101, 0)), 0);
}

TEST_F(TextNoteTest, ManagerMakesNotesForTheToolAndFromRecords)
{
    host.Choose(10200, corbant::kToolText);
    view->Manager().Reset();
    ANNOTATE_INFO info;
    // The objects copy what they take: the record stays the test's.
    const auto record = std::make_unique<ANNOTATE_ANNOTATION>();
    record->p[0] = {10, 10, 0};
    record->p[1] = {30, 30, 0};
    record->p[2] = {50, 40, 0};
    record->text = L"kept";
    record->status = 4;
    info.record = record.get();
    info.kind = annotatekind::kTextBox;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(7, &info, 0), 2);
    // The new object is the last in the manager, whatever was there before.
    auto* made = dynamic_cast<CVUIAnnotation2D*>(view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTextBox()->GetTextValue(), CString(L"kept"));
    // The anchor (10, 10) differs from the box corner (30, 30), so this record does have a leader.
    EXPECT_EQ(made->HasLeader(), 1);
}

TEST(TextDialogPlacement, PulledBackInsideTheParent)
{
    const CRect window(0, 0, 120, 80);
    const CRect parent(100, 100, 500, 400);
    struct Case {
        CPoint at;
        CRect expected;
    };
    // A window of 120 x 80 fits while its left is at most 500 - 120 = 380 and its top at most 400
    // - 80 = 320. The first case fits, the second is pulled back on both axes, the third only
    // across.
    const Case cases[] = {{{200, 150}, {200, 150, 320, 230}},
                          {{450, 380}, {380, 320, 500, 400}},
                          {{450, 150}, {380, 150, 500, 230}}};
    for (const Case& c : cases)
        EXPECT_EQ(CVDlgAnnotation::Placed(window, c.at, parent), c.expected);
    // An empty parent sets no limits: the window keeps its corner and size, ending at 450 + 120 =
    // 570 and 380 + 80 = 460.
    EXPECT_EQ(CVDlgAnnotation::Placed(window, {450, 380}, CRect()), CRect(450, 380, 570, 460));
}

} // namespace textannotationtest
