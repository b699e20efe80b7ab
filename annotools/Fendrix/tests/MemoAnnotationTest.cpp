// Memos pinned by a click, their title and text typed into a dialog that the test answers, the
// icon as their only hit target and their element in the parameter.
#include "AnnotateFixture.h"

#include "Fendrix/VFendrixBitmaps.h"
#include "Fendrix/VUIAnnotateMemo.h"
#include "ui/Bitmap.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace memoannotationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

// Stands in for the two things a memo needs from the screen, the dialog and the view window. The
// flags and answers are public so that a test can set them between Add and Click.
class AnsweredMemo : public CVUIAnnotateMemo {
public:
    using CVUIAnnotateMemo::CVUIAnnotateMemo;
    int AskMemo(CPoint, CWnd*, CString& title, CString& text) override
    {
        // Counted before the cancel check, so a refused dialog still counts as asked; 0 then means
        // that no dialog was opened.
        ++asked;
        if (!ok)
            return 0;
        // Written only on acceptance: a cancel returns 0 and leaves the caller's strings
        // untouched.
        title = answerTitle;
        text = answerText;
        return 1;
    }
    // A fixed 8 pixels per character and a height of 14 keep the title box independent of fonts;
    // an empty title takes no room.
    CSize TitleSize() override { return GetTitle().IsEmpty() ? CSize(0, 0) : CSize(8 * GetTitle().GetLength(), 14); }
    CWnd* ViewWindow() override { return withWindow ? &window : nullptr; }
    CWnd window;
    bool withWindow = true;
    bool ok = true;
    CString answerTitle = L"Title";
    CString answerText = L"memo text";
    int asked = 0;
};

// The expected points follow view = image x 2 + (10, 20), so a click at (110, 120) is image point
// (50, 50).
class MemoTest : public ::testing::Test {
protected:
    AnsweredMemo& Add()
    {
        // The manager gets the raw pointer and the test never deletes it; the returned reference
        // is only borrowed.
        auto* memo = new AnsweredMemo(&view->Manager(), 1);
        view->Manager().AddComponent(memo);
        return *memo;
    }
    // Presses and releases at one point, with no move between, and returns the release's result: 2
    // for a pinned memo, 100 for a removed one.
    int Click(AnsweredMemo& memo, POINT at)
    {
        memo.StartDragging(MK_LBUTTON, &at);
        return memo.EndDragging(MK_LBUTTON, &at);
    }
    Host host;
    ViewParam param;
    // Declared after host and param because its initializer uses both; it is also destroyed before
    // them.
    std::unique_ptr<CellView> view = host.View(param);
};

TEST_F(MemoTest, ClickAndDialogPinTheMemoWithItsTitleUnderTheIcon)
{
    AnsweredMemo& memo = Add();
    // The bar, the backslash and the line break in the text must reach the record unchanged.
    memo.answerTitle = L"T|1\\";
    memo.answerText = L"line one\r\nline | two";
    ASSERT_EQ(Click(memo, {110, 120}), 2);
    EXPECT_EQ(memo.GetStatus(), CVUIAnnotateMemo::kDone);
    // The left edge is the icon's, 110 - 13 = 97; the title's four characters give the width 4 x 8
    // = 32.
    EXPECT_EQ(memo.GetTitleBox(), CRect(97, 136, 97 + 32, 150));
    ASSERT_EQ(param.Count(0), 1);
    ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    auto* record = dynamic_cast<ANNOTATE_MEMO*>(element->record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(element->kind, annotatekind::kMemo);
    EXPECT_DOUBLE_EQ(record->p[0].x, 50.0);
    EXPECT_DOUBLE_EQ(record->p[0].y, 50.0);
    EXPECT_EQ(record->title, CString(L"T|1\\"));
    EXPECT_EQ(record->body, CString(L"line one\r\nline | two"));
    EXPECT_EQ(record->status, 4);
}

TEST_F(MemoTest, CancelEmptyFieldsOrNoWindowRemoveTheMemo)
{
    struct Case {
        bool window, ok;
        const wchar_t* title;
        const wchar_t* text;
        int asked;
    };
    // In order: cancelled, empty title, empty text, no window. Only the last ends before the
    // dialog, hence its count of 0.
    const Case cases[] = {{true, false, L"a", L"b", 1}, {true, true, L"", L"b", 1}, {true, true, L"a", L"", 1},
                          {false, true, L"a", L"b", 0}};
    for (const Case& c : cases) {
        AnsweredMemo& memo = Add();
        memo.withWindow = c.window;
        memo.ok = c.ok;
        memo.answerTitle = c.title;
        memo.answerText = c.text;
        EXPECT_EQ(Click(memo, {50, 50}), 100);
        // Reads the memo after the release returned 100, so the object must outlive its removal by
        // that call.
        EXPECT_EQ(memo.asked, c.asked);
    }
    EXPECT_EQ(param.Count(0), 0);
}

TEST_F(MemoTest, OnlyTheIconIsHitAndItFollowsTheMonitorRatio)
{
    AnsweredMemo& memo = Add();
    ASSERT_EQ(Click(memo, {110, 120}), 2);
    // The hit area reaches 13 pixels to each side of (110, 120), with the right edge exclusive:
    // column 122 hits, 123 does not.
    POINT inside{97, 107}, lastColumn{122, 120}, onTitle{100, 140}, outside{123, 120};
    EXPECT_EQ(memo.HitTest(&inside), CVUIAnnotateMemo::kIcon);
    EXPECT_EQ(memo.HitTest(&lastColumn), CVUIAnnotateMemo::kIcon);
    EXPECT_EQ(memo.HitTest(&onTitle), CVUIAnnotateMemo::kNone);
    EXPECT_EQ(memo.HitTest(&outside), CVUIAnnotateMemo::kNone);
    EXPECT_EQ(CVUIAnnotateMemo::IconSize(1.0F), 27);
    EXPECT_EQ(CVUIAnnotateMemo::IconSize(1.2F), 27);
    EXPECT_EQ(CVUIAnnotateMemo::IconSize(1.6F), 49);
}

TEST_F(MemoTest, DraggedIconMovesTheMemoAndItsTitle)
{
    AnsweredMemo& memo = Add();
    ASSERT_EQ(Click(memo, {110, 120}), 2);
    host.Choose(10100, 10101);  // the selection tool
    POINT press{110, 120}, to{150, 100};
    // A move with no button held already records the icon as the hit part, before the press.
    memo.Dragging(0, &press);
    EXPECT_EQ(memo.GetHitPart(), CVUIAnnotateMemo::kIcon);
    memo.StartDragging(MK_LBUTTON, &press);
    memo.Dragging(MK_LBUTTON, &to);
    ASSERT_EQ(memo.EndDragging(MK_LBUTTON, &to), 2);
    EXPECT_DOUBLE_EQ(memo.GetIconPoint().x, 150.0);
    // The title keeps its offset from the icon: 150 - 13 = 137.
    EXPECT_EQ(memo.GetTitleBox().left, 137);
    auto* record = dynamic_cast<ANNOTATE_MEMO*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    // Back in image coordinates: (150 - 10) / 2 = 70 and (100 - 20) / 2 = 40.
    EXPECT_DOUBLE_EQ(record->p[0].x, 70.0);
    EXPECT_DOUBLE_EQ(record->p[0].y, 40.0);
}

TEST_F(MemoTest, StoredMemoComesBackThroughTheManager)
{
    ANNOTATE_INFO info;
    // The objects copy what they take: the record stays the test's.
    const auto record = std::make_unique<ANNOTATE_MEMO>();
    record->p[0] = {20, 30, 0};
    record->title = L"kept";
    record->body = L"body";
    record->status = 4;
    info.record = record.get();
    info.kind = annotatekind::kMemo;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(3, &info, 0), 2);
    // The new object is expected last in the manager's list.
    auto* made = dynamic_cast<CVUIAnnotateMemo*>(view->Manager().GetObjectAt(view->Manager().GetObjectCount() - 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTitle(), CString(L"kept"));
    // The stored image point (20, 30) maps to view (20 x 2 + 10, 30 x 2 + 20) = (50, 80).
    EXPECT_DOUBLE_EQ(made->GetIconPoint().x, 50.0);
    EXPECT_DOUBLE_EQ(made->GetIconPoint().y, 80.0);
}

TEST(FendrixBitmaps, NotepadsAndTrashStripsHaveTheirSizes)
{
    struct Case {
        unsigned int id;
        int width, height;
    };
    // The notepads' 27 and 49 are the two sizes that IconSize returns.
    const Case cases[] = {{CVFendrixBitmaps::kNotepad, 27, 27}, {CVFendrixBitmaps::kNotepadLarge, 49, 49},
                          {CVFendrixBitmaps::kTrash, 160, 40}, {CVFendrixBitmaps::kTrashMedium, 192, 48},
                          {CVFendrixBitmaps::kTrashLarge, 256, 64}};
    for (const Case& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(CVFendrixBitmaps::Load(bitmap, c.id)) << c.id;
        // Zeroed, so a GetBitmap that fills nothing shows up as size 0.
        BITMAP info{};
        bitmap.GetBitmap(&info);
        EXPECT_EQ(info.bmWidth, c.width) << c.id;
        EXPECT_EQ(info.bmHeight, c.height) << c.id;
    }
}

} // namespace memoannotationtest
