/*
 * Draws a two-state shading switch with a text label at the bottom of the graph and flips the
 * current function's shade mode on a click. SwitchRect decides both where the switch is and
 * whether it is shown, so Draw calls it before testing visibility. The label is a child window of
 * its own, created by Draw when the switch appears and destroyed by Draw when it goes. Clicks need
 * a press and a release that both hit the active part of the switch.
 */
#include "otf/VUIOTFShade.h"

#include "otf/OTFDialogSupport.h"
#include "otf/OTFView.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

namespace otfshade {

constexpr unsigned int kOn = 2082;
constexpr unsigned int kOff = 2083;
constexpr unsigned int kLabelTheme = 912000011;
constexpr int kColonFunction = 10;

} // namespace otfshade

CVUIOTFShade::CVUIOTFShade(CWnd* parent) : CVUIComponent(0), m_parentWindow(parent) {}

CVUIOTFShade::~CVUIOTFShade() = default;

CRect CVUIOTFShade::SwitchRect()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    const CRect r = CVOTFView::GraphRect(this);
    if (params == nullptr || r.Width() <= 0)
        return CRect();
    // A graph with right edge 500 and bottom 300 gives x 370 to 440 and y 280 to 296.
    const CRect place(r.right - 130, r.bottom - 20, r.right - 60, r.bottom - 4);
    if (CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0) {
        Show(1);
        return place;
    }
    // For function 10 the visibility is only consulted, not changed. A volume-rendering function
    // forces the switch on, and the remaining ones force it off.
    if (CVOTFView::ReadSetInt(params, corbant::kOTFSetKind, -1) == otfshade::kColonFunction)
        return IsVisible() != 0 ? place : CRect();
    Show(0);
    return CRect();
}

int CVUIOTFShade::ShadeMode()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    int mode = 1;
    // Shading counts as on when there is no parameter set or the read answers below 2.
    if (params == nullptr || params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFShadeMode), &mode, nullptr) < 2)
        return 1;
    return mode;
}

void CVUIOTFShade::CreateLabel(const CRect& place)
{
    // An existing label is kept. Without a parent window handle nothing is created, and the next
    // Draw tries again.
    if (m_label != nullptr || m_parentWindow == nullptr || m_parentWindow->GetSafeHwnd() == nullptr)
        return;
    m_label = std::make_unique<CEXStatic>();
    m_label->Create(L"Shading", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER,
                    CRect(place.left - 50, place.top, place.left, place.top + kHeight), m_parentWindow, 0xFFFF);
    CRect screen;
    m_parentWindow->GetWindowRect(&screen);
    // The theme is looked up for the screen position of the parent's centre; if none is found, the
    // label goes without.
    if (ITheme* theme = otfdialog::ThemeOf(otfdialog::ResManagerAt(screen.CenterPoint()), otfshade::kLabelTheme))
        m_label->SetTheme(theme);
    m_label->TransparentBk(0);
    m_label->SetBkColor(0);
}

int CVUIOTFShade::Draw(CDC* dc)
{
    const CRect place = SwitchRect();
    if (IsVisible() == 0 || place.IsRectEmpty()) {
        // Skipping the painting would not remove the label, since it is a window and not part of
        // this drawing. It is destroyed even when dc is null, which is why that check comes later.
        m_label.reset();
        return 0;
    }
    if (dc == nullptr)
        return 0;
    CreateLabel(place);
    CBitmap bitmap;
    // Only mode 0 shows the off image; other values look on.
    if (!CVGorvaneBitmaps::Load(bitmap, ShadeMode() == 0 ? otfshade::kOff : otfshade::kOn))
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    {
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        dc->BitBlt(place.left, place.top, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
    }
    memory.DeleteDC();
    return 2;
}

int CVUIOTFShade::HitTest(POINT* point)
{
    CRect place = SwitchRect();
    if (point == nullptr || place.IsRectEmpty())
        return 0;
    // A strip of kDeadBand pixels does not react: at the left end while shading is on, at the
    // right end while it is off.
    if (ShadeMode() != 0)
        place.left += kDeadBand;
    else
        place.right -= kDeadBand;
    return place.PtInRect(*point) ? 1 : 0;
}

int CVUIOTFShade::StartDragging(unsigned int flags, POINT* point)
{
    if (m_pressed != 0 || (flags & MK_LBUTTON) == 0)
        return 0;
    const int hit = HitTest(point);
    if (hit == 0)
        return 0;
    m_button = hit;
    m_pressed = 1;
    return 2;
}

int CVUIOTFShade::EndDragging(unsigned int /*flags*/, POINT* point)
{
    if (m_pressed == 0)
        return 0;
    m_pressed = 0;
    if (HitTest(point) != m_button || m_button <= 0) {
        m_button = -1;
        return 1;
    }
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return 2;
    const int mode = ShadeMode();
    // Only 0 and 1 are flipped. Another stored mode is left unchanged, though the click still
    // returns 2.
    if (mode == 0 || mode == 1) {
        int flipped = mode == 1 ? 0 : 1;
        params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFShadeMode), &flipped, nullptr);
    }
    return 2;
}

int CVUIOTFShade::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == 10206 || (id >= 10224 && id <= 10226)) {
        IVParameter* params = CVOTFView::FindParamSet(this);
        if (params == nullptr)
            return 0;
        // Compared after Show so that only a real change of visibility asks for a redraw.
        const int before = IsVisible();
        Show(CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeRendering, 0) != 0 ? 1 : 0);
        return IsVisible() != before ? 2 : 0;
    }
    return id == 10228 ? 2 : 0;
}
