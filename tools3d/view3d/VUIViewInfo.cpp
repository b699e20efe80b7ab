/*
 * Gathers the label, zoom, window values and view direction from the root view's parameter and
 * writes them as lines of text above the parent view's lower edge. Draw starts BandHeight above
 * that edge and moves down by each line's measured height. The direction goes from GetViewAngle
 * through ViewAngles, which yields two signed angles or a marker, to ViewAngleText. GetTextSize
 * measures on the root window's own device context, not on the one being drawn to, so without a
 * window the sizes are zero.
 */
#include "view3d/VUIViewInfo.h"

#include "Gorvane/V3DProperties.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "base/CodePage.h"
#include "base/UiLanguage.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/SelectedObject.h"

#include <algorithm>
#include <cmath>

namespace viewinfo {

constexpr unsigned int kLabel = 31027;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kMode = 10300;
constexpr unsigned int kWidth = 10701;
constexpr unsigned int kLevel = 10702;
constexpr unsigned int kRotation = 10055;
constexpr UINT kLineFormat = DT_SINGLELINE | DT_VCENTER;

// Falls back to the root view when the direct parent is no view.
CVView* InfoParentView(CVComposite* component)
{
    auto* parent = dynamic_cast<CVView*>(component->GetParent());
    return parent != nullptr ? parent : overlay3d::RootViewOf(component);
}

// Shared by measuring and drawing; a different size or weight in one of them would make the text
// boxes miss the text.
void MakeInfoFont(CFont& font, BYTE charset)
{
    font.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, charset, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

// The cast alone cuts towards zero; adding half first turns 2.5 into 3 and -2.5 into -3, while
// -0.4 becomes 0.
int RoundedAway(double v)
{
    return v >= 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}

// Real angles stay within -180 to 180, so the markers 10000 and -10000 from ViewAngles fall into
// the first two cases. The sign is dropped because the direction name carries it.
CString AngleValue(int v)
{
    if (v < -180)
        return L"(OUT)";
    if (v > 180)
        return L"(IN)";
    CString text;
    text.Format(L"%d", v < 0 ? -v : v);
    return text;
}

} // namespace viewinfo

CVUIViewInfo::CVUIViewInfo(int fuIndex) : CVUIComponent(0), m_nFUIndex(fuIndex) {}

CVUIViewInfo::~CVUIViewInfo() = default;

int CVUIViewInfo::IsEnableFromProperty(UINT id) { return overlay3d::PropertyOf(overlay3d::RootViewOf(this), id); }

CSize CVUIViewInfo::GetTextSize(const CString& text)
{
    IVRelationManager* relations = overlay3d::Relations();
    CVView* root = overlay3d::RootViewOf(this);
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    HDC own = ::GetDC(window->GetSafeHwnd());
    if (own == nullptr)
        return CSize(0, 0);
    CSize size(0, 0);
    {
        CDC dc;
        dc.Attach(own);
        CFont font;
        // Code page 932 and language 1041 are the Japanese ones.
        viewinfo::MakeInfoFont(font, GetACP() == 932 || GetUserDefaultLangID() == 1041 ? SHIFTJIS_CHARSET
                                                                                        : DEFAULT_CHARSET);
        const CSelectedObject scope(dc.GetSafeHdc(), font.GetSafeHandle());
        size = dc.GetTextExtent(text);
        // The context came from GetDC and goes back through ReleaseDC; detaching keeps the CDC's
        // destructor away from it.
        dc.Detach();
    }
    ::ReleaseDC(window->GetSafeHwnd(), own);
    return size;
}

// The first angle lies in the x-y plane and the second in the y-z plane, both measured from the y
// axis and signed by x and z. The vector (-1, 1, 0) gives a = -45 and b = 0.
void CVUIViewInfo::ViewAngles(double vx, double vy, double vz, double& a, double& b)
{
    constexpr double kDegrees = 180.0 / M_PI;
    const float u = static_cast<float>(std::hypot(vx, vy));
    if (u > 0.00001f) {
        // The length was rounded to float, so the quotient can come out just above 1, where acos
        // gives no number; the clamp prevents that.
        a = std::acos(std::clamp(vy / u, -1.0, 1.0)) * kDegrees;
        if (vx / u < 0)
            a = -a;
    } else {
        // Along z there is no angle in the x-y plane. The marker carries the direction instead: a
        // negative vz ends up as "(IN)".
        a = vz < 0 ? 10000 : -10000;
    }
    const float w = static_cast<float>(std::hypot(vy, vz));
    if (w > 0.00001f) {
        b = std::acos(std::clamp(vy / w, -1.0, 1.0)) * kDegrees;
        if (vz / w < 0)
            b = -b;
    } else {
        b = vx < 0 ? 10000 : -10000;
    }
}

// Both angles stay 0 when the view has no parameter.
void CVUIViewInfo::GetViewAngle(double& a, double& b)
{
    a = 0;
    b = 0;
    CVParameter* parameter = overlay3d::ParameterOf(overlay3d::RootViewOf(this));
    if (parameter == nullptr)
        return;
    CVMatrix4D r;
    parameter->GetParam(CVParamIDGen::GenID(CString(), m_nFUIndex, viewinfo::kRotation, 0), &r, nullptr);
    ViewAngles(r.ViewVectX(), r.ViewVectY(), r.ViewVectZ(), a, b);
}

// Names are chosen after rounding: -30.4 and 12 give "LAO 30 CRA 12" only if the second were
// negative; as it is positive, the text is "LAO 30 CAU 12". An angle of -0.4 rounds to 0 and reads
// "RAO 0".
CString CVUIViewInfo::ViewAngleText(double a, double b)
{
    const int first = viewinfo::RoundedAway(a);
    const int second = viewinfo::RoundedAway(b);
    CString text;
    text.Format(L"%s %s %s %s", first < 0 ? L"LAO" : L"RAO", viewinfo::AngleValue(first).GetString(),
                second < 0 ? L"CRA" : L"CAU", viewinfo::AngleValue(second).GetString());
    return text;
}

CSize CVUIViewInfo::DrawViewAngle(CDC* dc, int x, int y)
{
    double a = 0;
    double b = 0;
    GetViewAngle(a, b);
    CString text = ViewAngleText(a, b);
    const CSize size = GetTextSize(text);
    CRect rect(x, y, x + size.cx, y + size.cy);
    dc->DrawText(text, &rect, viewinfo::kLineFormat);
    return size;
}

// Room for all five lines even when Draw leaves some out: with text 14 high, 5 * (14 + 5) = 95
// pixels.
int CVUIViewInfo::BandHeight() { return 5 * (GetTextSize(L"Test").cy + 5); }

int CVUIViewInfo::Draw(CDC* dc)
{
    namespace vi = viewinfo;
    if (m_visible == 0 || dc == nullptr)
        return 0;
    CVView* root = overlay3d::RootViewOf(this);
    CVView* parent = vi::InfoParentView(this);
    CVParameter* parameter = overlay3d::ParameterOf(root);
    if (parent == nullptr)
        return 2;
    const bool zoomOn = IsEnableFromProperty(gorvane::kPropZoom) != 0;
    const bool windowOn = IsEnableFromProperty(gorvane::kPropWindowing) != 0;
    // Without a root view the angle is still shown.
    const bool angleOn = root == nullptr || root->GetStateName() != L"MPR 3";
    const int cid = parent->GetComponentID();
    CString label;
    double zoom = 0;
    int mode = 0;
    int width = 0;
    int level = 0;
    if (parameter != nullptr) {
        parameter->GetParam(CVParamIDGen::GenID(L"MPR", m_nFUIndex, vi::kLabel, cid), &label, nullptr);
        parameter->GetParam(CVParamIDGen::GenID(CString(), m_nFUIndex, vi::kZoom, cid), &zoom, nullptr);
        parameter->GetParam(CVParamIDGen::GenID(CString(), m_nFUIndex, vi::kMode, cid), &mode, nullptr);
        // The mode read just before goes along as the extra argument for width and level, so it
        // has to be fetched first.
        parameter->GetParam(CVParamIDGen::GenID(CString(), m_nFUIndex, vi::kWidth, cid), &width, &mode);
        parameter->GetParam(CVParamIDGen::GenID(CString(), m_nFUIndex, vi::kLevel, cid), &level, &mode);
    }
    CString zoomText;
    // Adding 0.5 before the cast rounds to the nearest percent: a zoom of 1.5 gives "150 %".
    zoomText.Format(L"%3d %%", static_cast<int>(zoom * 100 + 0.5));
    CString levelText;
    levelText.Format(L"L : %d", level);
    CString widthText;
    widthText.Format(L"W : %d", width);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc->SetTextColor(RGB(255, 255, 255));
    CFont font;
    vi::MakeInfoFont(font, DEFAULT_CHARSET);
    {
        const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
        const CRect r = parent->GetPosition();
        const int x = r.left + 5;
        int y = r.bottom - BandHeight();
        const auto line = [&](const CString& text) {
            const CSize size = GetTextSize(text);
            CRect box(x, y, x + size.cx, y + size.cy);
            dc->DrawText(text, &box, vi::kLineFormat);
            y += size.cy + 5;
        };
        line(label);
        if (zoomOn)
            line(zoomText);
        if (windowOn) {
            line(levelText);
            line(widthText);
        }
        if (angleOn)
            DrawViewAngle(dc, x, y);
    }
    dc->SetTextColor(previousColour);
    dc->SetBkMode(previousMode);
    return 2;
}
