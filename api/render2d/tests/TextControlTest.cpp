// The caption line of a view: its choices list, where its value's hit rectangle lies in each
// corner and line, the outlined text (numpy over the drawn pixels), hover and cursor, the
// picker run modally and driven as a user would, and the parameter changes that refresh it.
#include "StockComponentsFixture.h"

#include "api/dialogs/VDlgUITextControlBkgnd.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VSubject.h"
#include "api/render2d/VUITextControl.h"
#include "api/render2d/VWnd.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/UiThread.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <functional>
#include <map>

namespace text_control_test {

using stock_components::Bed;
using stock_components::BoxCases;
using stock_components::Canvas;

// Texts by (id, index); other ids as the plain parameters.
class TextParams : public stock_components::ToggleParams {
public:
    // A key that is absent makes GetParam answer 0 and leaves the caller's string as it was.
    std::map<std::pair<unsigned int, int>, CString> texts;
    // Holds each text write in order, so a test can tell one write from none or from several,
    // which the map alone would not show.
    std::vector<std::pair<unsigned int, int>> textWrites;
    // The one id whose value pointer is taken as a CString; other ids go on to ToggleParams, whose
    // values have other types.
    unsigned int textId = 32051;

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const auto key = std::make_pair(CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id));
        if (key.first != textId)
            return ToggleParams::GetParam(id, value, extra);
        const auto it = texts.find(key);
        if (it == texts.end())
            return 0;
        *static_cast<CString*>(value) = it->second;
        return 2;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const auto key = std::make_pair(CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id));
        if (key.first != textId)
            return ToggleParams::SetParam(id, value, extra);
        texts[key] = *static_cast<CString*>(value);
        textWrites.push_back(key);
        return 2;
    }
};

// Lets a test choose the subject's type, by which the caption tells changes that concern it (12)
// from others (13).
class Subject : public CVSubject {
public:
    explicit Subject(int type) { m_subjectType = type; }
};

// The picker run modally; the step acts on it once it is up.
class Caption : public CVUITextControl {
public:
    using CVUITextControl::CVUITextControl;
    std::function<void(CVDlgUITextControlBkgnd&)> step;
    // Counts the runs, so that a test can also show that a click opened no picker.
    int pickers = 0;

protected:
    INT_PTR RunPicker(CVDlgUITextControlBkgnd& picker) override
    {
        ++pickers;
        // The real window system is in place only while the picker runs; the previous one is put
        // back afterwards for the code that follows.
        corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
        MakeUiThread();
        // Has to be queued before the modal run below, which does not return until the picker is
        // closed. The delay lets the picker's window come up, since the messages go to its handle.
        // With no step set the picker is cancelled, as otherwise nothing would end the run.
        RunOnUiThreadAfter(50, [&] {
            if (step)
                step(picker);
            else
                ::SendMessageW(picker.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        const INT_PTR result = CVUITextControl::RunPicker(picker);
        corbant::SetWindowSystem(previous);
        return result;
    }
};

struct CaptionBed {
    Bed bed;
    TextParams params;
    CWnd parent;
    CVWnd window;
    Caption* caption;

    CaptionBed(int corner, int line, int width = 400, int height = 300)
    {
        // Replaces the set that Bed's constructor installed, so that the caption's text is read
        // from and written to TextParams.
        bed.services.relations.params = &params;
        bed.services.relations.windows.push_back(&window);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, width, height), &parent, 77);
        caption = new Caption(&bed.view, 101, corner, line, 32051);
        bed.view.AddComponent(caption);
        RECT rect{0, 0, width, height};
        caption->SetPosition(&rect);
    }
    ~CaptionBed()
    {
        // The view lies in the first member and is destroyed last. Without this call it would
        // still hold the caption after the windows and the parameters are gone.
        bed.view.RemoveAllComponent();
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    // The services point at this object's own params and window, and a copy's would still point at
    // the original's.
    CaptionBed(const CaptionBed&) = delete;
    CaptionBed& operator=(const CaptionBed&) = delete;

    // Sends what a mouse would: a move with no button, so that the caption can take up its hover,
    // then the press and the release, whose answer is returned.
    int Click(POINT point)
    {
        caption->Dragging(0, &point);
        caption->StartDragging(1, &point);
        return caption->EndDragging(1, &point);
    }
};

// The height and widths of texts in the caption's font.
struct Measure {
    // Face, weight and height must be those the caption draws with, because the expected
    // rectangles are computed from these extents.
    explicit Measure(int height)
    {
        font.CreateFont(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                        CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        canvas.memory.SelectObject(&font);
    }
    CSize Of(const CString& text) { return canvas.memory.GetTextExtent(text.GetString(), text.GetLength()); }
    // Needed only for its device context; measuring touches no pixels, so the size does not
    // matter.
    Canvas canvas{4, 4};
    CFont font;
};

TEST(TextControl, ChoicesAreCopiedInsertedAndRemovedByIndex)
{
    Bed bed;
    CVUITextControl caption(&bed.view, 101, CVUITextControl::kTopLeft, 0, 32051);
    EXPECT_EQ(caption.AddString(L"Axial"), 0);
    EXPECT_EQ(caption.AddString(L"Sagittal"), 1);
    // Goes in before Sagittal, which moves from index 1 to 2.
    EXPECT_EQ(caption.InsertString(1, L"Coronal"), 1);
    struct Case {
        int index;
        int answer;
        int count;
    };
    // The cases run in order on one list, so each count builds on the one before. A removal
    // answers how many choices are left, and an index outside the list answers -1. The first and
    // the last case use an index equal to the count, the nearest one that is out of range.
    for (const Case& c : {Case{3, -1, 3}, Case{-1, -1, 3}, Case{99, -1, 3}, Case{1, 2, 2}, Case{0, 1, 1}, Case{0, 0, 0},
                          Case{0, -1, 0}}) {
        EXPECT_EQ(caption.RemoveString(c.index), c.answer) << c.index;
        EXPECT_EQ(caption.GetStringCount(), c.count) << c.index;
    }
    // The list is empty by now, and the given text becomes choice 0 as well as the value. The
    // value is held without its prefix and suffix.
    caption.SetDefaultValue(CString(L"5.0"), L"Thk ", L" mm");
    EXPECT_EQ(caption.GetWindowTextW(), CString(L"5.0"));
    EXPECT_EQ(caption.GetString(0), CString(L"5.0"));
    caption.AddString(L"10.0");
    caption.SetDefaultValue(1, L"T ", L"");
    EXPECT_EQ(caption.GetWindowTextW(), CString(L"10.0"));
    // An index past the end empties the value instead of keeping the previous one.
    caption.SetDefaultValue(7, L"T ", L"");
    EXPECT_EQ(caption.GetWindowTextW(), CString());
    caption.RemoveAllString();
    EXPECT_EQ(caption.GetStringCount(), 0);
}

TEST(TextControl, TheValuesHitRectangleSitsInItsCornerAndLineAndTheTextIsOutlined)
{
    BoxCases cases("captions");
    const CString prefix = L"Thk ", value = L"12.5", suffix = L" mm";
    for (const int corner : {1000, 1001, 1002, 1003}) {
        for (const int line : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << corner << " line " << line);
            CaptionBed bed(corner, line, 400, 300);
            EXPECT_EQ(bed.caption->GetFontHeight(), 11);
            bed.caption->SetDefaultValue(value, prefix, suffix);
            Canvas canvas(400, 300, RGB(90, 90, 90));
            // Draw answers 0 even though it has drawn, so the hit rectangle and the pixels carry
            // the check.
            EXPECT_EQ(bed.caption->Draw(&canvas.memory), 0);
            Measure measure(11);
            const CSize whole = measure.Of(prefix + value + suffix);
            const int w = whole.cx, h = whole.cy, o = (h + 5) * line + 4;
            const bool left = corner == 1000 || corner == 1001, top = corner == 1000 || corner == 1002;
            const int x = left ? 4 : 400 - 4 - w;
            const int y = top ? o : 300 - o - (h + 2);
            // Only the value can be hit, not its prefix or suffix, with 2 pixels added on each
            // side. In a left corner with a whole width of 60, a prefix of 20 and a suffix of 15,
            // it runs from 4 + 20 - 2 = 22 to 4 + 60 - 15 + 2 = 51.
            const CRect want(x + measure.Of(prefix).cx - 2, y - 2, x + w - measure.Of(suffix).cx + 2, y + h + 2);
            EXPECT_EQ(bed.caption->GetHitRect(), want);
            // The checker is given the last column and row inside the text, hence the - 1; a
            // CRect's right and bottom lie one beyond.
            cases.Add("c" + std::to_string(corner) + "l" + std::to_string(line), 400, 300, canvas,
                      "caption 0x408080 " + std::to_string(x) + " " + std::to_string(y) + " " +
                          std::to_string(x + w - 1) + " " + std::to_string(y + h - 1));
        }
    }
    // Checks all twelve pictures in one go. Run closes the list of cases first, so they must all
    // have been added before it.
    EXPECT_EQ(cases.Run(), "");
}

TEST(TextControl, HoverNeedsAVisibleEnabledValueAndSetsTheHandCursor)
{
    CaptionBed bed(CVUITextControl::kTopLeft, 0);
    bed.caption->SetDefaultValue(CString(L"Axial"), L"", L"");
    Canvas canvas(400, 300);
    // Drawing is what sets the hit rectangle, so it has to come before GetHitRect, here and again
    // after Show(0).
    bed.caption->Draw(&canvas.memory);
    POINT inside = bed.caption->GetHitRect().CenterPoint();
    POINT outside{300, 200};
    EXPECT_EQ(bed.caption->HitTest(&inside, 0), 2);
    EXPECT_EQ(bed.caption->IsHovered(), 1);
    EXPECT_EQ(bed.bed.view.GetCursorFlag(), 1);
    // The hover is already set, so nothing changes and the answer is 0; 2 reports a change.
    EXPECT_EQ(bed.caption->HitTest(&inside, 0), 0);
    EXPECT_EQ(bed.caption->Dragging(1, &outside), 2); // a drag with a button keeps the hover
    EXPECT_EQ(bed.caption->HitTest(&outside, 0), 2);
    EXPECT_EQ(bed.caption->IsHovered(), 0);
    EXPECT_EQ(bed.caption->Select(&inside), 2);
    // Disabled: no hover, and so no picker.
    bed.caption->Enable(0);
    EXPECT_EQ(bed.caption->HitTest(&inside, 0), 0);
    EXPECT_EQ(bed.Click(inside), 0);
    EXPECT_EQ(bed.caption->pickers, 0);
    // Hidden: the hit rectangle is gone.
    bed.caption->Enable(1);
    bed.caption->Show(0);
    bed.caption->Draw(&canvas.memory);
    EXPECT_EQ(bed.caption->GetHitRect(), CRect(-1, -1, -1, -1));
    EXPECT_EQ(bed.caption->HitTest(&inside, 0), 0);
    // A zero-sized view draws nothing and keeps no hit rectangle.
    CaptionBed empty(CVUITextControl::kBottomRight, 0, 1, 1);
    RECT none{0, 0, 0, 0};
    empty.caption->SetPosition(&none);
    EXPECT_EQ(empty.caption->Draw(&canvas.memory), 0);
    // An empty view leaves a rectangle of zeros, unlike the -1 corners of a hidden caption.
    EXPECT_EQ(empty.caption->GetHitRect(), CRect(0, 0, 0, 0));
}

TEST(TextControl, APickedChoiceIsWrittenToTheParameterAndACancelChangesNothing)
{
    CaptionBed bed(CVUITextControl::kTopLeft, 0);
    // Sets the image offset to 4, so that the write must land at index 4. With an offset of 0,
    // ignoring it would go unnoticed.
    bed.params.values[{10419, -1}] = 4;
    bed.caption->SetDefaultValue(CString(L"Axial"), L"", L"");
    bed.caption->AddString(L"Coronal");
    bed.caption->AddString(L"Sagittal");
    Canvas canvas(400, 300);
    bed.caption->Draw(&canvas.memory);
    const POINT inside = bed.caption->GetHitRect().CenterPoint();

    // No step is set, so the picker cancels itself. The click answers 2 just as for a real choice,
    // and only the text and the writes show the difference.
    EXPECT_EQ(bed.Click(inside), 2); // cancelled
    EXPECT_EQ(bed.caption->pickers, 1);
    EXPECT_EQ(bed.caption->GetWindowTextW(), CString(L"Axial"));
    EXPECT_TRUE(bed.params.textWrites.empty());

    // SetDefaultValue made Axial item 0 and the two added choices follow, so item 2 is Sagittal.
    // The pointer moves onto the item before the release, as a user's would.
    bed.caption->step = [](CVDlgUITextControlBkgnd& picker) {
        const CPoint at = picker.GetItemRect(2).CenterPoint();
        ::SendMessageW(picker.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        ::SendMessageW(picker.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    EXPECT_EQ(bed.Click(inside), 2);
    EXPECT_EQ(bed.caption->GetWindowTextW(), CString(L"Sagittal"));
    ASSERT_EQ(bed.params.textWrites.size(), 1u);
    // At the view's component id plus the image offset.
    EXPECT_EQ(bed.params.textWrites[0], std::make_pair(32051u, 4));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((bed.params.texts[{32051, 4}]), CString(L"Sagittal"));
}

TEST(TextControl, ParameterChangesThatRefreshTheValue)
{
    CaptionBed bed(CVUITextControl::kTopLeft, 0);
    bed.caption->SetDefaultValue(CString(L"old"), L"", L"");
    Subject parameter(12), group(13);
    struct Case {
        unsigned int id;
        int type;
        bool refreshed;
    };
    // A change refreshes the value when it comes from type 12 and has the caption's own id or one
    // of the others marked true. 33106 still counts and 33107 no longer does. The last case has
    // the right id but the wrong type.
    for (const Case& c : {Case{32051, 12, true}, Case{0, 12, true}, Case{11, 12, true}, Case{30006, 12, true},
                          Case{33101, 12, true}, Case{33106, 12, true}, Case{33107, 12, false}, Case{10101, 12, false},
                          Case{12, 12, false}, Case{32051, 13, false}}) {
        SCOPED_TRACE(c.id);
        // Set again for each case, because a refresh in the one before leaves "new" standing and
        // the next would look refreshed without being so.
        bed.caption->SetWindowTextW(L"old");
        bed.params.texts[{32051, 0}] = L"new";
        // Update answers 0 whether it refreshes or not, so the outcome is read from the text.
        EXPECT_EQ(bed.caption->Update(c.type == 12 ? &parameter : &group, CVParamIDGen::GenID(CString(), 0, c.id, 0)), 0);
        EXPECT_EQ(bed.caption->GetWindowTextW() == CString(L"new"), c.refreshed);
    }
}

} // namespace text_control_test
