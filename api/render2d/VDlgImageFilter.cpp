/*
 * Shows a scaled preview of an image under a filter picked by radio button. A radio click, or a
 * slider move while a filter with a strength is checked, leads to OnFilter, which looks the filter
 * up in a table and has MakePreview filter, resize and store the result. MakePreview always starts
 * from the unchanged source image, so filters never add up. The stored preview is shared by
 * painting, CopyPreview and window destruction, and each of them takes m_lock before touching it.
 */
#include "api/render2d/VDlgImageFilter.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/render2d/VImageFilter.h"
#include "ui/BitmapDC.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vdlgimagefilter {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;

struct FilterChoice {
    UINT radio;
    int code;      // -1: the source resized only
    bool strength; // the track bar's strength applies
    int trackBar;  // 1 enabled, 0 disabled, -1 left as it is
};

// Ties each radio to its filter code and to what it does to the slider. Histogram leaves the
// slider in whatever state the previous choice gave it. A radio without a row here does nothing
// when clicked, because ChoiceOf then returns null.
constexpr FilterChoice kChoices[] = {
    {CVDlgImageFilter::kNone, -1, false, 0},       {CVDlgImageFilter::kGrayscale, 2, false, 0},
    {CVDlgImageFilter::kEdgeEnhance, 7, false, 0}, {CVDlgImageFilter::kAverage, 1, true, 1},
    {CVDlgImageFilter::kSharpen, 5, true, 1},      {CVDlgImageFilter::kEmboss, 6, true, 1},
    {CVDlgImageFilter::kMedian, 0, false, 0},      {CVDlgImageFilter::kGamma, 3, false, 0},
    {CVDlgImageFilter::kHistogram, 4, false, -1},
};

const FilterChoice* ChoiceOf(UINT radio)
{
    for (const FilterChoice& c : kChoices) {
        if (c.radio == radio)
            return &c;
    }
    return nullptr;
}

} // namespace vdlgimagefilter

CVDlgImageFilter::CVDlgImageFilter(int channels, CVDib image, CWnd* parent)
    : m_template(MakeTemplate()), m_source(image), m_bytesPerPixel(channels < 3 ? 1 : 3)
{
    // The dialog is given the address of the member template, so the template lasts as long as the
    // dialog does.
    InitModalIndirect(&m_template, parent);
}

CVDlgImageFilter::~CVDlgImageFilter() = default;

CDialogTemplate CVDlgImageFilter::MakeTemplate()
{
    CDialogTemplate d(L"Image Filter", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 340, 200);
    d.AutoRadioButton(L"NONE", kNone, 8, 10, 70, 10, WS_GROUP)
        .AutoRadioButton(L"Grayscale", kGrayscale, 8, 24, 70, 10)
        .AutoRadioButton(L"Edge enhance", kEdgeEnhance, 8, 38, 70, 10)
        .AutoRadioButton(L"Average", kAverage, 8, 52, 70, 10)
        .AutoRadioButton(L"Sharpen", kSharpen, 8, 66, 70, 10)
        .AutoRadioButton(L"Emboss", kEmboss, 8, 80, 70, 10)
        .AutoRadioButton(L"Median", kMedian, 8, 94, 70, 10)
        .AutoRadioButton(L"Gamma", kGamma, 8, 108, 70, 10)
        .AutoRadioButton(L"Histogram", kHistogram, 8, 122, 70, 10)
        .GroupBox(L"Strength", kStrengthGroup, 4, 136, 80, 40)
        .Control(L"", kStrength, L"msctls_trackbar32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 148, 68, 14)
        .LText(L"Soft", kSoftLabel, 10, 164, 30, 8)
        .RText(L"Hard", kHardLabel, 48, 164, 30, 8)
        .DefPushButton(L"OK", IDOK, 226, 180, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 282, 180, 50, 14);
    return d;
}

BOOL CVDlgImageFilter::OnInitDialog()
{
    namespace f = vdlgimagefilter;
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(60));
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // The order matches nothing else, but the number of ids must stay equal to the size of
    // m_buttons and to the loop bound below.
    const UINT buttons[] = {IDOK,     IDCANCEL, kNone,   kGrayscale, kEdgeEnhance, kAverage,
                            kSharpen, kEmboss,  kMedian, kGamma,     kHistogram};
    for (int i = 0; i < 11; ++i)
        m_buttons[i].SubclassDlgItem(buttons[i], this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(f::kDialogTheme));
        for (CEXButton& button : m_buttons)
            button.SetTheme(resources->GetTheme(f::kButtonTheme));
    }
    // The slider has to be attached and positioned before OnFilter runs at the end of this method,
    // since OnFilter enables or disables it and reads its position.
    m_slider.SubclassDlgItem(kStrength, this);
    m_slider.SetRange(0, 2, TRUE);
    m_slider.SetPos(1);
    // The preview area must fit beside the radios whatever the dialog units make of the template.
    CRect client;
    GetClientRect(&client);
    CRect button;
    GetDlgItem(IDOK)->GetWindowRect(&button);
    // The width needed is 135 + 360 + 8 = 503 pixels; the height is 22 + 292 + 16 = 330 plus one
    // button. The window grows by exactly what its client area lacks: a client width of 480 adds
    // 23 pixels, and one that is large enough adds none.
    const int wantWidth = kAreaOrigin.x + kAreaWidth + 8;
    const int wantHeight = kAreaOrigin.y + kAreaHeight + 16 + button.Height();
    if (client.Width() < wantWidth || client.Height() < wantHeight)
        SetWindowPos(nullptr, 0, 0, rect.Width() + std::max(0, wantWidth - client.Width()),
                     rect.Height() + std::max(0, wantHeight - client.Height()), SWP_NOMOVE | SWP_NOZORDER);
    // OK and Cancel under the preview, at its right edge.
    const int buttonTop = kAreaOrigin.y + kAreaHeight + 8;
    // The right edge is at 495, so buttons 75 wide put Cancel at 420 and OK at 337, with 8 pixels
    // between them.
    const int right = kAreaOrigin.x + kAreaWidth;
    GetDlgItem(IDCANCEL)->MoveWindow(right - button.Width(), buttonTop, button.Width(), button.Height(), FALSE);
    GetDlgItem(IDOK)->MoveWindow(right - 2 * button.Width() - 8, buttonTop, button.Width(), button.Height(), FALSE);
    // Checking a radio from code sends no click notification, so the first preview has to be asked
    // for explicitly.
    CheckRadioButton(kNone, kHistogram, kNone);
    OnFilter(kNone);
    // Comes last because the resizing above keeps the top left corner where it was and would leave
    // the window off centre.
    CenterWindow();
    return TRUE;
}

CSize CVDlgImageFilter::PreviewSize(CSize source)
{
    if (source.cx <= 0 || source.cy <= 0)
        return CSize(0, 0);
    // The smaller of the two ratios makes both sides fit; a source smaller than the area is
    // enlarged.
    const double s =
        std::min(static_cast<double>(kAreaWidth) / source.cx, static_cast<double>(kAreaHeight) / source.cy);
    // For 512 x 1024 the scale is 292 / 1024, which gives a width of 146, cut to 144, and a height
    // of 292. A very narrow source can end up with width 0, for which MakePreview stores no
    // preview.
    const int width = static_cast<int>(source.cx * s) / 4 * 4;
    return CSize(width, static_cast<int>(source.cy * s));
}

void CVDlgImageFilter::OnFilter(UINT radio)
{
    const vdlgimagefilter::FilterChoice* choice = vdlgimagefilter::ChoiceOf(radio);
    if (choice == nullptr)
        return;
    // Done before the early return below, so the slider follows the chosen radio even when no new
    // preview is made.
    if (choice->trackBar >= 0)
        m_slider.EnableWindow(choice->trackBar != 0 ? TRUE : FALSE);
    // Grey of a grey image: nothing to show anew.
    if (choice->code == corbant::kFilterGrey && m_bytesPerPixel == 1)
        return;
    // Slider positions 0 to 2 become strengths 1 to 3; filters without a strength get 0.
    MakePreview(choice->code, choice->strength ? m_slider.GetPos() + 1 : 0);
}

void CVDlgImageFilter::MakePreview(int code, int strength)
{
    const CSize source = m_source.GetDimensions();
    CSize target = PreviewSize(source);
    int channels = m_bytesPerPixel;
    unsigned char* pixels = m_source.GetBMPImage();
    const size_t sourceBytes = static_cast<size_t>(std::max<LONG>(source.cx, 0)) * std::max<LONG>(source.cy, 0) *
                               static_cast<size_t>(m_bytesPerPixel);
    // The source's own bytes may be fewer than width x height x channels (a bitmap of another
    // depth): the filters then read a zero-filled copy of what there is.
    std::vector<unsigned char> input(sourceBytes, 0);
    if (pixels != nullptr)
        std::memcpy(input.data(), pixels,
                    std::min<size_t>(sourceBytes, static_cast<size_t>(m_source.GetImageBitSize())));
    std::vector<unsigned char> filtered(sourceBytes, 0);
    unsigned char* result = input.data();
    CVImageFilter filter;
    // Code 0 is a real filter (median), so only negative codes skip this step; result then still
    // points at the unfiltered input.
    if (code >= 0 && !input.empty()) {
        unsigned char* output = filtered.data();
        filter.ApplyImageFilter(input.data(), channels, source, output, code, strength);
        result = output;
    }
    std::vector<unsigned char> resized(static_cast<size_t>(std::max<LONG>(target.cx, 0)) *
                                           std::max<LONG>(target.cy, 0) * static_cast<size_t>(channels),
                                       0);
    if (!resized.empty() && !input.empty()) {
        unsigned char* out = resized.data();
        CSize size = target;
        filter.ResizeImage(result, channels, source.cx, source.cy, size, out, 1);
    }
    {
        // The lock covers only the exchange of the preview. The filtering and resizing above work
        // on local buffers and need no lock.
        CSingleLock lock(&m_lock, TRUE);
        m_preview.reset();
        if (target.cx > 0 && target.cy > 0) {
            // The rows in resized are packed without padding. One copy is enough because the width
            // is a multiple of 4, which makes the bitmap's stride equal to the packed row: 292
            // pixels take 292 bytes at 8 bits and 876 at 24. A width not cut this way would shear
            // the picture.
            m_preview = std::make_unique<CVDib>(target, channels == 1 ? 8 : 24);
            if (m_preview->GetBMPImage() != nullptr)
                std::memcpy(m_preview->GetBMPImage(), resized.data(),
                            std::min<size_t>(resized.size(), static_cast<size_t>(m_preview->GetImageBitSize())));
        }
    }
    Invalidate(FALSE);
}

std::unique_ptr<CVDib> CVDlgImageFilter::CopyPreview() const
{
    CSingleLock lock(&m_lock, TRUE);
    // The copy is made while the lock is held, and the caller owns it, so a later filter change
    // does not affect it.
    return m_preview ? std::make_unique<CVDib>(*m_preview) : nullptr;
}

void CVDlgImageFilter::OnStrengthScroll(int code)
{
    // While the thumb is being dragged nothing is computed; the new strength takes effect when it
    // is let go, which sends TB_THUMBPOSITION.
    if (code != TB_PAGEUP && code != TB_PAGEDOWN && code != TB_THUMBPOSITION)
        return;
    // These are the radios whose table rows use a strength; with another one checked, a slider
    // move changes nothing.
    for (const UINT radio : {kAverage, kSharpen, kEmboss}) {
        if (IsDlgButtonChecked(radio)) {
            OnFilter(radio);
            return;
        }
    }
}

void CVDlgImageFilter::PaintPreview(CDC& dc)
{
    // The black area and the centred preview are put together on a separate canvas and reach the
    // window in a single copy, so the black fill does not flash. A 292 x 292 preview sits at x =
    // (360 - 292) / 2 = 34, y = 0.
    CBitmapDC canvas(dc, kAreaWidth, kAreaHeight);
    const CRect area(0, 0, kAreaWidth, kAreaHeight);
    canvas.dc().FillSolidRect(&area, RGB(0, 0, 0));
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_preview) {
            const CSize size = m_preview->GetDimensions();
            m_preview->Draw(&canvas.dc(), CPoint((kAreaWidth - size.cx) / 2, (kAreaHeight - size.cy) / 2), size);
        }
    }
    dc.BitBlt(kAreaOrigin.x, kAreaOrigin.y, kAreaWidth, kAreaHeight, &canvas.dc(), 0, 0, SRCCOPY);
}

void CVDlgImageFilter::DrawDialog(CPaintDC* dc)
{
    CEXDialog::DrawDialog(dc);
    if (dc != nullptr)
        PaintPreview(*dc);
}

BOOL CVDlgImageFilter::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Relies on the radio ids being consecutive from kNone to kHistogram; an id added between them
    // would be treated as a filter radio.
    if (id >= kNone && id <= kHistogram) {
        if (HIWORD(wParam) == BN_CLICKED)
            OnFilter(id);
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

LRESULT CVDlgImageFilter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
        OnStrengthScroll(static_cast<int>(LOWORD(wParam)));
        return 0;
    case WM_PAINT:
        // Without a theme the dialog paints the preview itself. With one, the message goes on to
        // the base class, and DrawDialog adds the preview over what the base has drawn.
        if (GetTheme() == nullptr) {
            CPaintDC dc(this);
            PaintPreview(dc);
            return 0;
        }
        break;
    case WM_DESTROY: {
        // After this CopyPreview returns null, even though the dialog object still exists.
        CSingleLock lock(&m_lock, TRUE);
        m_preview.reset();
        break;
    }
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
