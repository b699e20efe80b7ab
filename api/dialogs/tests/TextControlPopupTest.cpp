// The popup over a clickable text, run modally offscreen and driven by the mouse and keys as a
// user would: the list kinds with hover, releases inside and outside, Escape and a typed text
// that widens the popup; null entries skipped; the percentage bar started at 40.
#include "api/dialogs/VDlgUITextControlBkgnd.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace textcontrolpopuptest {

// What the popup showed at one moment. The default highlight of -2 differs from -1, which means no
// item is highlighted, so a snapshot that was never filled cannot pass for one.
struct Seen {
    std::wstring field;
    int highlight = -2;
    int width = 0;
};

// Runs the popup; the steps act on it once it is up and answer whether they ended it; if not,
// a cancel ends it.
INT_PTR RunPopup(CVDlgUITextControlBkgnd& popup, const std::function<bool(CVDlgUITextControlBkgnd&)>& steps)
{
    // The popup needs the real window system while it runs; the previous one is put back once the
    // modal loop has ended.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    // Scheduled before DOMODAL because that call blocks until the popup closes; the steps then run
    // inside its modal loop. Capturing by reference holds because this function cannot return
    // before the loop does.
    RunOnUiThreadAfter(50, [&] {
        if (!steps(popup))
            ::SendMessageW(popup.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&popup);
    corbant::SetWindowSystem(previous);
    return result;
}

// Coordinates are relative to the popup's client area. The casts keep the low 16 bits, so a
// negative position such as -40 survives in the packed value when it is read back as signed.
void Mouse(CVDlgUITextControlBkgnd& popup, UINT message, CPoint at, UINT flags = 0)
{
    ::SendMessageW(popup.m_hWnd, message, flags, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

// Reads the text field of a living window, so call it from within the steps. Texts are cut at 255
// characters.
std::wstring Field(CVDlgUITextControlBkgnd& popup)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(::GetDlgItem(popup.m_hWnd, CVDlgUITextControlBkgnd::kTextField), text, 256);
    return text;
}

Seen Look(CVDlgUITextControlBkgnd& popup)
{
    CRect window;
    popup.GetWindowRect(&window);
    return Seen{Field(popup), popup.GetHighlight(), window.Width()};
}

CPoint Centre(const CRect& rect)
{
    return rect.CenterPoint();
}

// Left of and above the client area, so it misses the popup whatever its size.
const CPoint kOutside(-40, -40);

} // namespace textcontrolpopuptest

using textcontrolpopuptest::Centre;
using textcontrolpopuptest::Field;
using textcontrolpopuptest::kOutside;
using textcontrolpopuptest::Look;
using textcontrolpopuptest::Mouse;
using textcontrolpopuptest::RunPopup;
using textcontrolpopuptest::Seen;

TEST(TextControlPopup, ListKindsHoverReleaseAndEscape)
{
    // The gaps shift the numbering: item 1 is Coronal, although it stands at position 2 here.
    const std::vector<const wchar_t*> choices = {L"Axial", nullptr, L"Coronal", nullptr, L"Sagittal"};
    using Popup = CVDlgUITextControlBkgnd;
    // act drives the popup and records a snapshot after each point of interest; highlights and
    // fields list what those snapshots must show, in the same order.
    const struct {
        const char* name;
        int kind;
        std::function<bool(Popup&, std::vector<Seen>&)> act;
        INT_PTR result;
        std::wstring text;
        std::vector<int> highlights;
        std::vector<std::wstring> fields;
    } cases[] = {
        {"hover then out, released outside", Popup::kReadOnlyList,
         [](Popup& p, std::vector<Seen>& seen) {
             Mouse(p, WM_MOUSEMOVE, Centre(p.GetItemRect(1)));
             seen.push_back(Look(p));
             // Leaving the list clears the highlight, but the field keeps the last item hovered,
             // Coronal.
             Mouse(p, WM_MOUSEMOVE, kOutside);
             seen.push_back(Look(p));
             Mouse(p, WM_LBUTTONUP, kOutside);
             // True tells RunPopup that the steps have ended the popup themselves, so no cancel
             // follows.
             return true;
         },
         IDCANCEL, L"Axial", {1, -1}, {L"Coronal", L"Coronal"}},
        {"released inside on the last item", Popup::kReadOnlyList,
         [](Popup& p, std::vector<Seen>& seen) {
             Mouse(p, WM_MOUSEMOVE, Centre(p.GetItemRect(2)));
             seen.push_back(Look(p));
             Mouse(p, WM_LBUTTONUP, Centre(p.GetItemRect(2)));
             return true;
         },
         IDOK, L"Sagittal", {2}, {L"Sagittal"}},
        {"right release inside does nothing, Escape cancels", Popup::kReadOnlyList,
         [](Popup& p, std::vector<Seen>& seen) {
             Mouse(p, WM_LBUTTONDOWN, Centre(p.GetItemRect(0)), MK_LBUTTON);
             Mouse(p, WM_RBUTTONUP, Centre(p.GetItemRect(0)));
             seen.push_back(Look(p));
             ::PostMessageW(p.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
             // The key was posted, not sent: it waits in the queue and is handled after the steps
             // return to the modal loop.
             return true;
         },
         IDCANCEL, L"Axial", {0}, {L"Axial"}},
        {"right button held keeps the highlight", Popup::kReadOnlyList,
         [](Popup& p, std::vector<Seen>& seen) {
             Mouse(p, WM_MOUSEMOVE, Centre(p.GetItemRect(0)));
             // With the right button down the move over item 2 is ignored, so item 0 stays
             // highlighted.
             Mouse(p, WM_MOUSEMOVE, Centre(p.GetItemRect(2)), MK_RBUTTON);
             seen.push_back(Look(p));
             Mouse(p, WM_RBUTTONUP, kOutside);
             return true;
         },
         IDCANCEL, L"Axial", {0}, {L"Axial"}},
        {"typed text that is no item, then Enter", Popup::kEditableList,
         [](Popup& p, std::vector<Seen>& seen) {
             // The editable kind starts with an empty field and no highlight, although the popup
             // was constructed with "Axial".
             seen.push_back(Look(p));
             const int before = seen.back().width;
             ::SetWindowTextW(::GetDlgItem(p.m_hWnd, Popup::kTextField),
                              L"Oblique through the left ventricle, thirty degrees");
             seen.push_back(Look(p));
             EXPECT_GT(seen.back().width, before) << "widened for the long text";
             ::SendMessageW(p.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             return true;
         },
         IDOK, L"Oblique through the left ventricle, thirty degrees", {-1, -1},
         {L"", L"Oblique through the left ventricle, thirty degrees"}},
    };
    // Each case gets a fresh popup, so no highlight or text carries over.
    for (const auto& c : cases) {
        Popup popup(nullptr, c.kind, 14, CString(L"Axial"));
        popup.SetPosition(CRect(10, 10, 90, 28));
        popup.AddStrings(choices);
        EXPECT_EQ(popup.GetItemCount(), 3) << "null entries use no index";
        std::vector<Seen> seen;
        EXPECT_EQ(RunPopup(popup, [&](Popup& p) { return c.act(p, seen); }), c.result) << c.name;
        std::vector<int> highlights;
        std::vector<std::wstring> fields;
        for (const Seen& s : seen) {
            highlights.push_back(s.highlight);
            fields.push_back(s.field);
        }
        EXPECT_EQ(highlights, c.highlights) << c.name;
        EXPECT_EQ(fields, c.fields) << c.name;
        // After a cancel the selected text is not compared; the text in those rows plays no part.
        if (c.result == IDOK) {
            EXPECT_EQ(std::wstring(popup.GetSelectedString().GetString()), c.text) << c.name;
        }
    }
}

TEST(TextControlPopup, ThePercentageBarStartsAtItsBaseAndNeverFallsBelowIt)
{
    using Popup = CVDlgUITextControlBkgnd;
    // Moves are pixels from the bar's left end; kRight is its right end.
    constexpr int kRight = 100000;
    const struct {
        std::vector<int> moves;
        UINT release;
        int percent;
    } cases[] = {
        {{}, WM_LBUTTONUP, 40},
        {{0}, WM_LBUTTONUP, 40},
        {{kRight}, WM_RBUTTONUP, 100},
        {{-50}, WM_LBUTTONUP, 40},
        {{kRight + 50}, WM_LBUTTONUP, 100},
        {{-1000, 30000, 0}, WM_LBUTTONUP, 40},
    };
    for (const auto& c : cases) {
        Popup popup(nullptr, Popup::kPercentBar, 14, 40);
        popup.SetPosition(CRect(0, 0, 80, 20));
        EXPECT_EQ(popup.GetPercentValue(), 40);
        std::wstring field;
        const INT_PTR result = RunPopup(popup, [&](Popup& p) {
            field = Field(p);
            EXPECT_EQ(field, L"40") << "the field shows the base";
            const CRect bar = p.GetArea();
            EXPECT_EQ(bar.Width(), 80);
            EXPECT_EQ(bar.Height(), 10);
            // Offsets are capped at 30000 so that they stay positive in 16 bits: kRight + 50
            // becomes 30000, still far past an 80 pixel bar. Negative offsets go through
            // unchanged.
            for (const int x : c.moves)
                Mouse(p, WM_MOUSEMOVE, CPoint(x == kRight ? bar.right : bar.left + std::min(x, 30000), bar.top + 2));
            field = Field(p);
            // Released outside the popup on purpose: a list would cancel here, the bar accepts.
            Mouse(p, c.release, CPoint(-5, -5));
            return true;
        });
        EXPECT_EQ(result, IDOK) << "any release accepts";
        EXPECT_EQ(popup.GetPercentValue(), c.percent);
        // The row without moves has already shown the base in the field.
        if (!c.moves.empty()) {
            EXPECT_EQ(field, std::to_wstring(c.percent));
        }
    }
    // Enter accepts what the bar shows.
    Popup entered(nullptr, Popup::kPercentBar, 14, 40);
    entered.SetPosition(CRect(0, 0, 80, 20));
    EXPECT_EQ(RunPopup(entered, [&](Popup& p) {
                  Mouse(p, WM_MOUSEMOVE, CPoint(p.GetArea().right, 25));
                  ::PostMessageW(p.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
                  return true;
              }),
              IDOK);
    EXPECT_EQ(entered.GetPercentValue(), 100);
    // Half way: 40 + trunc(0.5 x 60).
    Popup half(nullptr, Popup::kPercentBar, 14, 40);
    half.SetPosition(CRect(0, 0, 80, 20));
    RunPopup(half, [&](Popup& p) {
        Mouse(p, WM_MOUSEMOVE, CPoint(p.GetArea().left + 40, 25));
        // Ends in a cancel, yet the value is read below: moving over the bar sets the percentage
        // at once, without waiting for an accept.
        return false;
    });
    EXPECT_EQ(half.GetPercentValue(), 70);
    // Three pixels of 80: 40 + trunc(3 / 80 x 60) = 42.
    Popup near(nullptr, Popup::kPercentBar, 14, 40);
    near.SetPosition(CRect(0, 0, 80, 20));
    RunPopup(near, [&](Popup& p) {
        Mouse(p, WM_MOUSEMOVE, CPoint(p.GetArea().left + 3, 25));
        return false;
    });
    EXPECT_EQ(near.GetPercentValue(), 42);
}
