/*
 * Draws the document's channels on a ruled page of fixed size, on the screen or on paper.
 * Coordinates are page units of a tenth of a millimetre with y growing downward, and the Page
 * helpers turn them into device units at the last moment. Window painting sets the scale, then
 * DrawFramed fetches the document and the settings. SetupPage must run first on each draw, since
 * the grid, the channels and the texts work from the layout it leaves in the members. The document
 * is only read; the page reached goes back to the control bar after a screen draw.
 */
#include "Kestrin/JqEcgView.h"

#include "Kestrin/JqEcgDoc.h"
#include "Kestrin/MainFrame.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/FrameworkIds.h"
#include "ui/Pen.h"
#include "ui/PrintDialog.h"
#include "ui/PrintInfo.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace jqecgview {

// Page units per millivolt, so 100 is 10 mm/mV. The index comes from the settings and is clamped
// in SetupPage, which has to follow if the table changes its length.
constexpr int kGainFactors[] = {1, 50, 100, 200, 400};
// Page units per second: 250 is 25 mm/s.
constexpr int kSpeedFactors[] = {125, 250, 500};
constexpr const wchar_t* kFace = L"MS Sans Serif";

// A decimal text as a number; false for an empty text or one with anything else in it.
bool ParseNumber(const CString& text, double& value)
{
    const wchar_t* begin = text;
    wchar_t* end = nullptr;
    // On failure the value may be 0 or the number at the front of the text: "12 mV" returns false
    // with 12 in it. Callers with a default must therefore set it again.
    value = std::wcstod(begin, &end);
    if (end == begin)
        return false;
    // Trailing blanks are accepted because DICOM pads texts to an even length.
    while (*end == L' ')
        ++end;
    return *end == L'\0';
}

bool SameUnits(const CString& units, const wchar_t* name)
{
    // MakeLower changes its own string, so both sides are copied first; the case of the letters
    // does not matter.
    return CString(units).MakeLower() == CString(name).MakeLower();
}

} // namespace jqecgview

// The height is in page units, so the scale must be set before a font is made.
void CJqEcgView::MakeFont(CFont& font, int height, int weight) const
{
    font.CreateFont(PageLength(height), 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, jqecgview::kFace);
}

// Rounds the absolute position and not a distance, so errors do not add up across the page: at a
// scale of 0.378, 200 becomes 75.6 and then 76.
int CJqEcgView::PageX(int x) const { return m_dScale == 1.0 ? x + m_origin.x : static_cast<int>(std::lround(x * m_dScale)) + m_origin.x; }

int CJqEcgView::PageY(int y) const { return m_dScale == 1.0 ? y + m_origin.y : static_cast<int>(std::lround(y * m_dScale)) + m_origin.y; }

// Never below 1, because a thin pen or a small font would round to 0 at a small scale, and a font
// height of 0 means a default size to GDI.
int CJqEcgView::PageLength(int units) const { return std::max(1, static_cast<int>(std::lround(units * m_dScale))); }

void CJqEcgView::PageMoveTo(CDC* dc, int x, int y) const { dc->MoveTo(PageX(x), PageY(y)); }

void CJqEcgView::PageLineTo(CDC* dc, int x, int y) const { dc->LineTo(PageX(x), PageY(y)); }

void CJqEcgView::PagePixel(CDC* dc, int x, int y, COLORREF color) const { dc->SetPixelV(PageX(x), PageY(y), color); }

void CJqEcgView::PageDrawText(CDC* dc, const CString& text, const RECT& r, UINT format) const
{
    RECT device{PageX(r.left), PageY(r.top), PageX(r.right), PageY(r.bottom)};
    dc->DrawText(text, &device, format);
}

IMPLEMENT_DYNCREATE(CJqEcgView, CScrollView)

BEGIN_MESSAGE_MAP(CJqEcgView, CScrollView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CJqEcgView::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if ((flags & MK_SHIFT) == 0)
        return CScrollView::OnMouseWheel(flags, delta, point);
    // One notch is 120, so a delta of -240 scrolls two lines to the right.
    const int steps = delta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(steps); ++i)
        OnHScroll(steps > 0 ? SB_LINELEFT : SB_LINERIGHT, 0, nullptr);
    return TRUE;
}

CMainFrame* CJqEcgView::Frame() const
{
    // Looks only among the windows that have a lasting object, which is what the cast to
    // CMainFrame needs; null before the window exists.
    return m_hWnd != nullptr ? dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

BOOL CJqEcgView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CScrollView::PreCreateWindow(cs);
}

void CJqEcgView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // The page step is the whole page and the line step 29 by 20 units; the line step is also what
    // Shift and the wheel use.
    SetScrollSizes(MM_LOMETRIC, SIZE{kPageWidth, kPageHeight}, SIZE{kPageWidth, kPageHeight}, SIZE{29, 20});
}

void CJqEcgView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    CScrollView::OnUpdate(sender, hint, hintObject);
}

void CJqEcgView::DrawFramed(CDC* dc, bool printing, const RECT& client)
{
    // Fetched anew on each draw. Without a waveform document it is null and only the background
    // and the grid appear.
    m_doc = dynamic_cast<const CJqEcgDoc*>(GetDocument());
    CMainFrame* frame = Frame();
    // Without a frame the view goes on with the settings it already has.
    if (frame != nullptr)
        m_settings = frame->GetControlBar().GetViewSettings();
    OnDraw(dc, client, printing);
    // Can only follow OnDraw, where SetupPage works out the paging and clamps the page. Printing
    // leaves the bar as it is.
    if (frame != nullptr && !printing)
        frame->GetControlBar().SetPaging(m_bPaging, m_nLastPage, m_nCurrentPage);
}

void CJqEcgView::OnDraw(CDC* dc)
{
    const bool printing = IsPrinting(dc) != FALSE;
    RECT client{};
    if (printing) {
        client = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
        m_origin = POINT{0, 0};
    } else {
        // The whole window, in the scrolled context's coordinates.
        GetClientRect(&client);
        const CPoint scroll = GetScrollPosition();
        // The context is shifted by the scroll position, so the area to fill shifts too: a window
        // of 800 by 600 scrolled by 100 and 50 covers 100 to 900 and 50 to 650.
        OffsetRect(&client, scroll.x, scroll.y);
        m_origin = POINT{0, 0};
    }
    // The Page helpers depend on this value, so it has to be set before anything is drawn.
    m_dScale = DeviceScale(dc, MM_LOMETRIC);
    DrawFramed(dc, printing, client);
}

BOOL CJqEcgView::OnPreparePrinting(CPrintInfo* info)
{
    info->SetMaxPage(0);
    if (!DoPreparePrinting(info))
        return FALSE;
    // The page is wider than high: it prints on landscape paper.
    if (DEVMODEW* mode = info->m_pPD->GetDevMode()) {
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        // The driver heeds a member of the mode only when its bit is set here.
        mode->dmFields |= DM_ORIENTATION;
    }
    return TRUE;
}

void CJqEcgView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    if (info != nullptr && info->m_pPD != nullptr)
        if (const DEVMODEW* mode = info->m_pPD->GetDevMode())
            dc->ResetDC(mode);
}

void CJqEcgView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

// The order is the layering: the traces lie over the grid, and the texts over both.
void CJqEcgView::OnDraw(CDC* dc, const RECT& client, bool printing)
{
    SetupPage(dc, client, printing);
    DrawGrid(dc, printing);
    DrawChannels(dc, printing);
    DrawTexts(dc);
}

// Goes past DrawFramed, so it draws with the document, settings, scale and origin the view holds
// at that moment.
void CJqEcgView::OnPrint(CDC* dc)
{
    const RECT page{0, 0, kPageWidth, kPageHeight};
    OnDraw(dc, page, true);
}

void CJqEcgView::SetupPage(CDC* dc, const RECT& client, bool printing)
{
    if (printing) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(RGB(255, 255, 255));
    } else {
        dc->FillSolidRect(&client, RGB(0, 0, 0));
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkColor(RGB(0, 0, 0));
    }
    // Reset before the early returns: no rows makes DrawChannels draw nothing, and no channels
    // keeps the title and the patient box away.
    m_nRows = 0;
    m_nColumns = 1;
    m_nRowHeight = 0;
    m_nColumnWidth = kGridWidth;
    m_bPaging = false;
    m_nSamplesPerPage = m_nCurrentPage = m_nLastPage = 0;
    m_nChannels = 0;
    if (m_doc == nullptr)
        return;
    if (m_settings.bUserLayout) {
        // Entries that name no existing channel are passed over and the next ones move up: 0, 40,
        // 2 with 12 channels gives 0 and 2. The same channel may appear twice.
        for (int i = 0; i < std::min(m_settings.nUserChannels, 13); ++i)
            if (m_settings.userChannels[i] >= 0 && m_settings.userChannels[i] < static_cast<int>(m_doc->m_nChannels))
                m_channels[m_nChannels++] = m_settings.userChannels[i];
    } else {
        m_nChannels = static_cast<int>(m_doc->m_nChannels);
        for (int i = 0; i < m_nChannels; ++i)
            m_channels[i] = i;
    }
    m_nSamples = static_cast<int>(std::min<DWORD>(m_doc->m_nSamples, 0x7FFFFFFF));
    m_nFrequency = static_cast<int>(std::min<DWORD>(m_doc->m_nFrequency, 0x7FFFFFFF));
    // Protects the divisions below. The channel count is already set, so the title and the patient
    // box are still drawn.
    if (m_nChannels == 0 || m_nSamples == 0 || m_nFrequency == 0)
        return;
    m_nColumns = m_settings.nColumns == 2 || m_settings.nColumns == 4 ? m_settings.nColumns : 1;
    m_nRhythmChannel = m_settings.nRhythmChannel;
    // Several columns take one more row at the bottom for the rhythm channel: 12 channels in 4
    // columns give 3 + 1 = 4 rows.
    if (m_nColumns == 1)
        m_nRows = m_nChannels;
    else
        m_nRows = static_cast<int>(static_cast<double>(m_nChannels) / m_nColumns + 0.5) + 1;
    m_nColumnWidth = kGridWidth / m_nColumns;
    m_nRowHeight = kGridHeight / m_nRows;
    m_nGainFactor = jqecgview::kGainFactors[std::clamp(m_settings.nGain, 0, 4)];
    m_nSpeedFactor = jqecgview::kSpeedFactors[std::clamp(m_settings.nSpeed, 0, 2)];
    // Page units between two samples: 250 units a second at 500 Hz is 0.5. It is often below 1, so
    // it stays a double.
    m_dStep = static_cast<double>(m_nSpeedFactor) / m_nFrequency;
    if (m_nColumns > 1) {
        // Columns of whole quarter seconds, one after another in time as a printed 12-lead:
        // 2.5 s each at 25 mm/s, not the 2.62 s a quarter of the grid would hold.
        const double gridSeconds = static_cast<double>(kGridWidth) / m_nSpeedFactor;
        // Rounds down to a quarter second: 2.62 x 4 is 10.48, cut to 10, and a quarter of that is
        // 2.5 s, or 625 units at 250 units a second.
        m_dColumnSeconds = std::floor(gridSeconds / m_nColumns * 4.0) / 4.0;
        m_nColumnWidth = static_cast<int>(std::lround(m_dColumnSeconds * m_nSpeedFactor));
    } else {
        m_dColumnSeconds = static_cast<double>(kGridWidth) / m_nSpeedFactor;
    }
    if (m_nSamples > kGridWidth / m_dStep) {
        m_bPaging = true;
        // At least one sample, as the count divides in the next step.
        m_nSamplesPerPage = std::max(1, static_cast<int>(kGridWidth / m_dStep));
        // Counted from 0: 12000 samples at 5000 a page give pages 0 to 2.
        m_nLastPage = m_nSamples / m_nSamplesPerPage;
    } else {
        m_nSamplesPerPage = m_nSamples;
    }
    // A page left beyond the data by a change of speed shows the last page.
    m_nCurrentPage = std::clamp(m_settings.nPage, 0, m_nLastPage);
}

void CJqEcgView::DrawGrid(CDC* dc, bool printing)
{
    CPen pen(PS_SOLID, PageLength(1), kGridColor);
    // Declared after the pen, so it ends before the pen is destroyed.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    // The upper bound is included to draw the closing edge. Every fifth line reaches 30 units
    // beyond the grid at both ends.
    for (int i = 0; i <= kGridHeight / kGridStep; ++i) {
        const int y = kTop + kGridStep * i;
        const bool major = i % 5 == 0;
        PageMoveTo(dc, major ? kLeft - 30 : kLeft, y);
        PageLineTo(dc, major ? kLeft + kGridWidth + 30 : kLeft + kGridWidth, y);
    }
    for (int i = 0; i <= kGridWidth / kGridStep; ++i) {
        const int x = kLeft + kGridStep * i;
        const bool major = i % 5 == 0;
        PageMoveTo(dc, x, major ? kTop - 30 : kTop);
        PageLineTo(dc, x, major ? kTop + kGridHeight + 30 : kTop + kGridHeight);
    }
    if (printing)
        DrawPrintedDots(dc);
    else
        DrawScreenDots(dc);
}

void CJqEcgView::DrawPrintedDots(CDC* dc) const
{
    for (int x = kLeft + kDotStep; x <= kLeft + kGridWidth; x += kDotStep) {
        // Places on a grid line are left out, here for the columns and below for the rows.
        if ((x - kLeft) % kGridStep == 0)
            continue;
        for (int y = kTop + kDotStep; y <= kTop + kGridHeight; y += kDotStep) {
            if ((y - kTop) % kGridStep == 0)
                continue;
            // A single printer pixel would hardly be seen, so each dot becomes a small cross;
            // LineTo leaves out its end point, hence the 2 on the far side against the 1 on the
            // near side.
            PagePixel(dc, x, y, kGridColor);
            PageMoveTo(dc, x - 1, y);
            PageLineTo(dc, x + 2, y);
            PageMoveTo(dc, x, y - 1);
            PageLineTo(dc, x, y + 2);
        }
    }
}

void CJqEcgView::DrawScreenDots(CDC* dc) const
{
    // The pixels of a dot per call, set a row of dots at a time: one row image, its gaps in
    // the key colour, laid onto each dot row.
    constexpr COLORREF kKey = RGB(255, 0, 255);
    const int left = PageX(kLeft + kDotStep);
    const int width = PageX(kLeft + kGridWidth) - left + 1;
    if (width <= 0)
        return;
    // Pixels of the bitmap hold red and blue the other way round from a COLORREF; this key colour
    // has both at 255 and so reads the same in either form.
    std::vector<DWORD> row(static_cast<size_t>(width), 0x00FF00FFu);
    for (int x = kLeft + kDotStep; x <= kLeft + kGridWidth; x += kDotStep)
        if ((x - kLeft) % kGridStep != 0)
            row[static_cast<size_t>(PageX(x) - left)] = 0x00003F00u;  // kGridColor as a 32-bit pixel
    CBitmap bitmap;
    // Without the bitmap the grid keeps its lines and goes without dots.
    if (!bitmap.CreateBitmap(width, 1, 1, 32, row.data()))
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    // On a small scale two dot rows can fall on the same device row, which is then drawn once.
    // Starting from the top edge keeps dots off the first grid line.
    int last = PageY(kTop);
    for (int y = kTop + kDotStep; y <= kTop + kGridHeight; y += kDotStep) {
        if ((y - kTop) % kGridStep == 0 || PageY(y) == last)
            continue;
        last = PageY(y);
        dc->TransparentBlt(left, last, width, 1, &memory, 0, 0, width, 1, kKey);
    }
}

// Gives the page units per unit of the channel and how far the zero line is raised above the foot
// of the row. False, with no scale set, when the sensitivity is not a number.
bool CJqEcgView::ChannelScale(int channel, double& scale, int& rise) const
{
    const JqEcgChannel& info = m_doc->m_channels[channel];
    double s = 0;
    rise = 0;
    if (!jqecgview::ParseNumber(info.strSensitivity, s))
        return false;
    const CString& units = info.strUnitsCodeValue;
    if (jqecgview::SameUnits(units, L"mV")) {
        rise = m_nRowHeight / 3;
        scale = m_nGainFactor;
    } else if (jqecgview::SameUnits(units, L"uV")) {
        rise = m_nRowHeight / 3;
        // A thousandth of the gain, so that 1000 uV rise as high as 1 mV: at a gain of 100 both
        // take 100 units.
        scale = m_nGainFactor / 1000.0;
    } else if (jqecgview::SameUnits(units, L"mm[Hg]")) {
        // The height of a row stands for 200 mmHg, with zero at its foot; the gain has no effect
        // on pressures.
        scale = m_nRowHeight / 200.0;
    } else {
        scale = m_nGainFactor;
    }
    return true;
}

// A stored sample in the channel's units: 200 with a sensitivity of 2.5, a correction of 1 and a
// baseline of 10 gives 510.
double CJqEcgView::ChannelValue(int channel, short sample) const
{
    const JqEcgChannel& info = m_doc->m_channels[channel];
    double s = 0, correction = 1, baseline = 0;
    jqecgview::ParseNumber(info.strSensitivity, s);
    // Set back to the neutral value, since a failed parse overwrites it with 0 or with part of a
    // number.
    if (!jqecgview::ParseNumber(info.strCorrectionFactor, correction))
        correction = 1;
    if (!jqecgview::ParseNumber(info.strBaseline, baseline))
        baseline = 0;
    return sample * s * correction + baseline;
}

int CJqEcgView::ColumnFirstSample(int x) const
{
    if (m_nColumns == 1 || m_nColumnWidth <= 0)
        return 0;
    const int column = (x - kLeft) / m_nColumnWidth;
    // The columns follow one another in time: column 2 at 2.5 s each and 500 Hz starts with sample
    // 2500, counted from the start of the page.
    return static_cast<int>(std::lround(column * m_dColumnSeconds * m_nFrequency));
}

void CJqEcgView::DrawChannel(CDC* dc, int channel, int x, int y, int width, int end, int first, bool pulse,
                             int pulseX, bool printing)
{
    double scale = 0;
    int rise = 0;
    const bool calibrated = ChannelScale(channel, scale, rise);
    // The caller passes the foot of the row; from here on y is the channel's zero line.
    y -= rise;
    const JqEcgChannel& info = m_doc->m_channels[channel];
    const bool volts = jqecgview::SameUnits(info.strUnitsCodeValue, L"mV") ||
                       jqecgview::SameUnits(info.strUnitsCodeValue, L"uV");
    const bool pressure = jqecgview::SameUnits(info.strUnitsCodeValue, L"mm[Hg]");

    CPen calibration(PS_SOLID, PageLength(2), kCalibrationColor);
    CFont small;
    MakeFont(small, 20, FW_NORMAL);
    if (calibrated && ((volts && pulse) || pressure)) {
        const CSelectedObject calibrationScope(dc->GetSafeHdc(), calibration.GetSafeHandle());
        const CSelectedObject smallScope(dc->GetSafeHdc(), small.GetSafeHandle());
        dc->SetBkMode(TRANSPARENT);
        if (volts) {
            // The pulse is as high as the trace of 1 mV, whatever the gain, and runs leftward from
            // pulseX, clear of the trace.
            const int g = m_nGainFactor;
            const int px = pulseX;
            PageMoveTo(dc, px, y);
            PageLineTo(dc, px - 50, y);
            PageLineTo(dc, px - 50, y - g);
            PageLineTo(dc, px - 90, y - g);
            PageLineTo(dc, px - 90, y);
            PageLineTo(dc, px - 110, y);
            RECT text{px - 90, y - g - 50, px - 10, y - g};
            PageDrawText(dc, CString(L"1 mV"), text, DT_SINGLELINE);
        } else {
            // A bracket over the whole row, 0 at its foot and 200 at its top, with a tick half way
            // up that the "100 mmHg" label belongs to.
            const int h = m_nRowHeight;
            PageMoveTo(dc, x + 150, y);
            PageLineTo(dc, x - 20, y);
            PageLineTo(dc, x - 20, y - h / 2);
            PageLineTo(dc, x - 50, y - h / 2);
            PageLineTo(dc, x - 20, y - h / 2);
            PageLineTo(dc, x - 20, y - h);
            PageLineTo(dc, x + 150, y - h);
            RECT text{x - 20, y - h / 2, x + 180, y - h / 2 + 50};
            PageDrawText(dc, CString(L"100 mmHg"), text, DT_SINGLELINE);
        }
    }

    CFont labelFont;
    MakeFont(labelFont, 30, FW_SEMIBOLD);
    {
        const CSelectedObject labelFontScope(dc->GetSafeHdc(), labelFont.GetSafeHandle());
        dc->SetBkMode(TRANSPARENT);
        const COLORREF traceColor = printing ? RGB(0, 0, 0) : kTraceColor;
        const COLORREF oldText = dc->SetTextColor(traceColor);
        // A channel that cannot be scaled draws no trace, and its label says why.
        CString label = info.strSourceMeaning;
        if (!calibrated)
            label += L" (no sensitivity)";
        RECT labelRect{x - 100, y - 100, x + width - 100, y + m_nRowHeight};
        PageDrawText(dc, label, labelRect, DT_LEFT | DT_TOP | DT_NOCLIP);
        dc->SetTextColor(oldText);
    }
    if (!calibrated)
        return;

    // Not null here: both calls in DrawChannels test the array first.
    const short* samples = m_doc->GetSamples(channel);
    // value x scale = sample x (s x correction x scale) + baseline x scale, parsed once.
    const double offset = ChannelValue(channel, 0);
    // The conversion is linear, so its values at 0 and 1 give offset and slope: 10 and 2.5 turn a
    // sample of 200 into 510, which at 0.1 units per uV lies 51 units above the zero line.
    const double perSample = ChannelValue(channel, 1) - offset;
    double px = x;
    // PolylineTo starts from the current position, so the trace begins on the zero line at the
    // left edge.
    PageMoveTo(dc, x, y);
    // One stroke for the whole trace: the same segments as a line to each sample in turn.
    std::vector<POINT> points;
    // The outer max matters when the column starts beyond the data: a negative count would become
    // a huge size.
    points.reserve(static_cast<size_t>(std::max(0, std::min(m_nSamples - first, static_cast<int>((end - x) / m_dStep) + 2))));
    // Stops at the end of the data or of the column. The edge is tested before the step, so the
    // last point may lie one step past it.
    for (int k = first; k < m_nSamples && px < end; ++k) {
        px += m_dStep;
        points.push_back(POINT{PageX(static_cast<int>(px)),
                               PageY(static_cast<int>(y - (samples[k] * perSample + offset) * scale))});
    }
    if (!points.empty())
        dc->PolylineTo(points.data(), static_cast<int>(points.size()));
}

void CJqEcgView::DrawChannels(CDC* dc, bool printing)
{
    if (m_doc == nullptr || m_nRows == 0)
        return;
    CPen trace(PS_SOLID, PageLength(1), printing ? RGB(0, 0, 0) : kTraceColor);
    const CSelectedObject traceScope(dc->GetSafeHdc(), trace.GetSafeHandle());
    const int pageStart = m_bPaging ? m_nCurrentPage * m_nSamplesPerPage : 0;
    // The bottom row is left out of the count, as it belongs to the rhythm channel.
    const int rowsPerColumn = m_nColumns == 1 ? m_nRows : m_nRows - 1;
    for (int i = 0; i < m_nChannels; ++i) {
        const int ch = m_channels[i];
        // The document decodes the kept channels all together or not at all, so one without
        // samples means there is nothing more to draw.
        if (m_doc->GetSamples(ch) == nullptr)
            break;
        // Channels fill a column downward before the next begins: with 12 in 4 columns of 3 rows,
        // number 4 stands in column 1, row 1, both from 0.
        const int x = kLeft + (i / rowsPerColumn) * m_nColumnWidth;
        const int y = kTop + (i % rowsPerColumn + 1) * m_nRowHeight;
        const int first = pageStart + ColumnFirstSample(x);
        const int end = std::min(x + m_nColumnWidth, kLeft + kGridWidth);
        // All pulses stand at the left edge. With 12 channels in 3 rows, numbers 0, 4 and 8 fall
        // in different rows, so each row gets one pulse and not four on top of each other.
        const bool pulse = !(m_nChannels == 12 && i != 0 && i != 4 && i != 8);
        DrawChannel(dc, ch, x, y, m_nColumnWidth, end, first, pulse, kLeft, printing);
        // DrawChannel uses a calibration pen of its own, so the trace pen is chosen again for the
        // next channel.
        dc->SelectObject(&trace);
    }
    // The rhythm channel runs across the full width of the bottom row from the first sample of the
    // page, not of a column. A negative number means none, and the range is tested before the
    // samples are asked for.
    if (m_nColumns > 1 && m_nRhythmChannel >= 0 && m_nRhythmChannel < CJqEcgDoc::kMaxChannels &&
        m_doc->GetSamples(m_nRhythmChannel) != nullptr) {
        DrawChannel(dc, m_nRhythmChannel, kLeft, kTop + m_nRows * m_nRowHeight, kGridWidth, kLeft + kGridWidth,
                    pageStart, m_nChannels != 12, kLeft, printing);
    }
}

CString CJqEcgView::PageText() const
{
    if (!m_bPaging)
        return CString();
    CString text;
    // The members count from 0 and the reader from 1: page 0 with a last page of 2 shows as 1/3.
    text.Format(L"Current Page : %d/%d", m_nCurrentPage + 1, m_nLastPage + 1);
    return text;
}

void CJqEcgView::DrawTexts(CDC* dc)
{
    if (m_doc == nullptr)
        return;
    dc->SetBkMode(TRANSPARENT);
    CFont title, small;
    MakeFont(title, 40, FW_SEMIBOLD);
    MakeFont(small, 28, FW_NORMAL);
    // Declared after both fonts, so the context lets go of them before they are destroyed.
    const CSelectedObject titleScope(dc->GetSafeHdc(), title.GetSafeHandle());
    if (m_nChannels > 0) {
        CString text;
        text.Format(L"Tessarin DICOM Waveform Viewer : %s %d Channel(s)", static_cast<const wchar_t*>(m_doc->m_strModality),
                    m_nChannels);
        RECT r{250, 0, 2670, 200};
        PageDrawText(dc, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (m_settings.bListsEnabled && !m_doc->m_strSopInstanceUID.IsEmpty()) {
        const CString text = m_settings.strGainText + L"/" + m_doc->GainUnitsLabel() + L"  ,  " + m_settings.strSpeedText;
        RECT r{150, 1950, 2770, 2050};
        PageDrawText(dc, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->SelectObject(&small);
    if (m_nChannels > 0) {
        CString box;
        box.Format(
            L" ID : %s , Name : %s \r\n Age : %s , Sex : %s \r\n Height : %s , Weight : %s ",
            static_cast<const wchar_t*>(m_doc->m_strPatientID), static_cast<const wchar_t*>(m_doc->PatientNameShown()),
            static_cast<const wchar_t*>(m_doc->m_strPatientAge), static_cast<const wchar_t*>(m_doc->m_strPatientSex),
            static_cast<const wchar_t*>(m_doc->m_strPatientSize),
            static_cast<const wchar_t*>(m_doc->m_strPatientWeight));
        RECT r{250, 30, 2670, 150};
        PageDrawText(dc, box, r, DT_LEFT | DT_TOP);

        CString notes;
        for (const JqEcgAnnotation& a : m_doc->m_annotations) {
            if (a.bAbsent)
                continue;
            CString line = a.strText;
            // The concept name stands in for a missing text only when there are values: a name
            // "Rate" with 72 and the unit "bpm" gives "Rate : 72 bpm", while a name alone adds no
            // line.
            if (!a.strNumericValues.IsEmpty()) {
                if (line.IsEmpty())
                    line = a.strNameMeaning;
                CString joined;
                joined.Format(L"%s : %s", static_cast<const wchar_t*>(line),
                              static_cast<const wchar_t*>(a.strNumericValues));
                line = joined;
                if (!a.strUnitsCodeValue.IsEmpty())
                    line += L" " + a.strUnitsCodeValue;
            }
            if (!line.IsEmpty())
                notes += line + L"\r\n";
        }
        RECT r2{250, 30, 2770, 1950};
        PageDrawText(dc, notes, r2, DT_RIGHT | DT_TOP);
    }
    if (!m_doc->m_strNotice.IsEmpty()) {
        // Under the title: why the page shows less than the header promises.
        RECT r{250, 150, 2670, 200};
        PageDrawText(dc, m_doc->m_strNotice, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (m_bPaging) {
        // The band at the foot is shared by three texts: filter range left, gain and speed
        // centred, page number right.
        RECT r{150, 1950, 2770, 2050};
        PageDrawText(dc, PageText(), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    const JqEcgChannel& first = m_doc->m_channels[0];
    // Taken from the file's first channel, even when the user's layout leaves it out, and shown
    // only when both limits are given.
    if (!first.strFilterLow.IsEmpty() && !first.strFilterHigh.IsEmpty()) {
        CString band;
        band.Format(L" %sHz - %sHz. ", static_cast<const wchar_t*>(first.strFilterLow),
                    static_cast<const wchar_t*>(first.strFilterHigh));
        RECT r{150, 1950, 2770, 2050};
        PageDrawText(dc, band, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}
