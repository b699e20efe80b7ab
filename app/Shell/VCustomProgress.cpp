/*
 * Moves a bounded position, keeps one caption and paints both as a horizontal bar. StepIt sets
 * position and text and has DrawProgress paint them at once; WindowProc leads paint and erase
 * messages into the same drawing. FilledWidth turns the position into pixels, and FillRow paints
 * the bands of an off-screen picture that reaches the window in a single copy. The caption is
 * drawn on the target after that copy, which would otherwise cover it.
 */
#include "Shell/VCustomProgress.h"

#include "Ylvane/XFontDC.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/WinMessages.h"

#include <algorithm>

namespace vcustom_progress {

constexpr COLORREF kGradient[17] = {
    RGB(77, 131, 204),  RGB(90, 141, 209),  RGB(122, 169, 222), RGB(147, 187, 230), RGB(155, 194, 232),
    RGB(147, 187, 230), RGB(121, 173, 228), RGB(97, 158, 225),  RGB(83, 151, 225),  RGB(84, 155, 235),
    RGB(90, 166, 250),  RGB(99, 175, 255),  RGB(108, 187, 255), RGB(116, 195, 255), RGB(125, 203, 255),
    RGB(132, 205, 255), RGB(132, 205, 255),
};
constexpr COLORREF kTopRows = RGB(107, 111, 133);
constexpr COLORREF kUnfilled = RGB(0, 0, 0);
constexpr COLORREF kSeparator = RGB(141, 145, 163);
constexpr COLORREF kBottom = RGB(108, 111, 134);
// Rows from the top: 0 and 1 in the top colour, 2 to 18 the 17 gradient rows, 19 the separator,
// and from 20 down the bottom colour, on which the caption lies.
constexpr int kFirstGradientRow = 2;
constexpr int kSeparatorRow = 19;
constexpr int kTextLeft = 5;
constexpr int kTextTop = 22;
constexpr int kTextBottom = 40;

void FillRow(CDC& dc, int x0, int x1, int y, int y1, COLORREF colour)
{
    // An empty span paints nothing, so a bar at 0 or at full width can pass its missing part
    // without a check.
    if (x1 > x0 && y1 > y)
        dc.FillSolidRect(x0, y, x1 - x0, y1 - y, colour);
}

} // namespace vcustom_progress

int CVCustomProgress::StepIt(int step, const CString& text, int wrap)
{
    const int next = m_nPos + step;
    int result = 0;
    // With the position at 95, an upper bound of 100 and a step of 10, 105 is past the bound: the
    // position becomes 0 or 100 and the result is 1. Landing exactly on 100 is an ordinary step
    // and gives 0.
    if (next > m_nUpper) {
        m_nPos = wrap != 0 ? 0 : m_nUpper;
        result = 1;
    } else if (next < m_nPos) {
        m_nPos = m_nLower;
    } else {
        m_nPos = next;
    }
    m_strText = text;
    DrawProgress(nullptr);
    return result;
}

int CVCustomProgress::FilledWidth(int width) const
{
    // The position is a public field, so it is held within the bounds here. With bounds 0 and 100,
    // position 25 in a width of 410 gives 102.5, cut to 102 pixels.
    const int shown = std::min(m_nPos, m_nUpper) < m_nLower ? m_nLower : std::min(m_nPos, m_nUpper);
    // Equal bounds would divide by zero below.
    if (m_nUpper == m_nLower)
        return 0;
    return static_cast<int>(static_cast<double>(shown - m_nLower) / (m_nUpper - m_nLower) * width);
}

void CVCustomProgress::DrawProgress(CDC* dc)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // The bar always draws into its own window: the picture then lies in the same place
    // whether a step or a paint message draws it.
    CDC* target = dc != nullptr ? dc : GetDC();
    if (target == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width(), height = client.Height();
    CDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap picture;
    picture.CreateCompatibleBitmap(target, width, height);
    {
        // The block ends the selection while the picture still exists.
        const CSelectedObject pictureScope(memory.GetSafeHdc(), picture.GetSafeHandle());
        const int filled = FilledWidth(width);
        vcustom_progress::FillRow(memory, 0, width, 0, vcustom_progress::kFirstGradientRow, vcustom_progress::kTopRows);
        for (int row = 0; row < 17; ++row) {
            const int y = vcustom_progress::kFirstGradientRow + row;
            vcustom_progress::FillRow(memory, 0, filled, y, y + 1, vcustom_progress::kGradient[row]);
            vcustom_progress::FillRow(memory, filled, width, y, y + 1, vcustom_progress::kUnfilled);
        }
        vcustom_progress::FillRow(memory, 0, width, vcustom_progress::kSeparatorRow, vcustom_progress::kSeparatorRow + 1,
                                  vcustom_progress::kSeparator);
        vcustom_progress::FillRow(memory, 0, width, vcustom_progress::kSeparatorRow + 1, height, vcustom_progress::kBottom);
        target->BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    }
    if (!m_strText.IsEmpty()) {
        CFont font;
        font.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
        const CXFontDC fontScope(target, &font);
        const int oldMode = target->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = target->SetTextColor(RGB(255, 255, 255));
        CRect text(vcustom_progress::kTextLeft, vcustom_progress::kTextTop, width, vcustom_progress::kTextBottom);
        target->DrawText(m_strText, &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
        target->SetTextColor(oldColour);
        target->SetBkMode(oldMode);
    }
    // Only a context fetched here is given back; a caller's context stays the caller's.
    if (dc == nullptr)
        ReleaseDC(target);
}

LRESULT CVCustomProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        CPaintDC dc(this);
        DrawProgress(&dc);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        if (wParam != 0)
            DrawProgress(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        // 1 reports the background as erased, so no default erase comes between two drawings of
        // the bar.
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
