/*
 * Measures how many pixels one centimetre takes in the current 3D view and draws a ruler from it.
 * Draw calls UpdatePixelCount on each paint, which combines the viewing matrix with the volume's
 * patient matrix, and DrawVertical then uses the stored m_pixelsPerCm. Update can therefore ignore
 * parameter changes: a new matrix takes effect with the next paint.
 */
#include "view3d/VUIScaleBar.h"

#include "Gorvane/V3DProperties.h"
#include "Gorvane/View3DOverlayLookups.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "base/CodePage.h"
#include "base/UiLanguage.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace scalebar {
constexpr unsigned int kViewingMatrix = 10051;
constexpr COLORREF kWhite = RGB(255, 255, 255);
} // namespace scalebar

CVUIScaleBar::CVUIScaleBar() : CVUIComponent(0) {}

CVUIScaleBar::~CVUIScaleBar() = default;

int CVUIScaleBar::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUIScaleBar::SetPosition(RECT* rect)
{
    // A view 800 wide gives a font height of 21; the added 1 keeps narrow views from getting 0.
    if (rect != nullptr)
        m_nFontHeight = static_cast<int>((rect->right - rect->left) / 40 + 1);
    return 2;
}

int CVUIScaleBar::Update(CVSubject*, std::uint64_t) { return 0; }

int CVUIScaleBar::IsEnableFromProperty(UINT id) { return overlay3d::PropertyOf(overlay3d::RootViewOf(this), id); }

CVCoordinateConverter* CVUIScaleBar::GetCoordinateConverter()
{
    // The converter is reached from the root view through its data unit and volume; a gap anywhere
    // on that way gives null.
    IVRelationManager* relations = overlay3d::Relations();
    CVView* root = overlay3d::RootViewOf(this);
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
}

int CVUIScaleBar::UpdatePixelCount()
{
    CVView* root = overlay3d::RootViewOf(this);
    CVParameter* parameter = overlay3d::ParameterOf(root);
    if (parameter == nullptr)
        return 0;
    CVMatrix4D m;
    parameter->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), scalebar::kViewingMatrix,
                                            root->GetComponentID()),
                        &m, nullptr);
    CVCoordinateConverter* converter = GetCoordinateConverter();
    if (converter == nullptr)
        return 0;
    // Maps patient coordinates, in millimetres, through volume space to the view, so two points 10
    // apart span one centimetre.
    const CVMatrix4D p = m * converter->GetMatrixPCStoNVS();
    const CVVect4D a = p * CVVect4D(10, 0, 0, 1);
    const CVVect4D b = p * CVVect4D(0, 0, 0, 1);
    // The depth difference counts as well, so turning the view does not shorten the centimetre.
    m_pixelsPerCm = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    return 1;
}

double CVUIScaleBar::FindIdealHalfGridNo(int height, double pixelsPerCm)
{
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(pixelsPerCm > 0) || !std::isfinite(pixelsPerCm))
        return 0.5;
    // Whole centimetres that fit in half the height, halved again. With a height of 600 and 40
    // pixels per cm, 300 / 40 is cut to 7 and the result is 3.5, a 7 cm ruler; when not even one
    // fits, 0.5 gives 1 cm.
    const double a = std::trunc((height / 2) / pixelsPerCm);
    return a < 1 ? 0.5 : a * 0.5;
}

int CVUIScaleBar::Draw(CDC* dc)
{
    if (m_visible == 0 || IsEnableFromProperty(gorvane::kPropScaleBar) == 0 || dc == nullptr)
        return 0;
    // Code page 932 and language 1041 both mean Japanese; either one selects the Shift-JIS
    // charset.
    const BYTE charset = GetACP() == 932 || GetUserDefaultLangID() == 1041 ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    CFont font;
    font.CreateFont(m_nFontHeight, 0, 0, 0, 400, 0, 0, 0, charset, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
    if (UpdatePixelCount() == 1)
        DrawVertical(dc, 0);
    return 2;
}

void CVUIScaleBar::DrawVertical(CDC* dc, int)
{
    CVView* root = overlay3d::RootViewOf(this);
    if (root == nullptr || !(m_pixelsPerCm > 0))
        return;
    const CRect rect = root->GetPosition();
    const int w = rect.Width();
    const int yc = rect.Height() / 2;
    m_halfLength = FindIdealHalfGridNo(rect.Height(), m_pixelsPerCm);
    const double p = m_pixelsPerCm;
    const int total = static_cast<int>(2 * m_halfLength);
    const int reach = static_cast<int>(m_halfLength * p);
    CPen pen(PS_SOLID, 1, scalebar::kWhite);
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->MoveTo(w - 4, yc - reach);
    // LineTo leaves out its end point, hence the extra pixel.
    dc->LineTo(w - 4, yc + reach + 1);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc->SetTextColor(scalebar::kWhite);
    // An odd total has no tick at the middle: 7 cm puts ticks at 0.5, 1.5, 2.5 and 3.5 cm on
    // either side. An even total such as 6 gets a middle tick and then 1, 2 and 3 cm.
    double offset = p / 2;
    if (total % 2 == 0) {
        dc->MoveTo(w - 6, yc);
        dc->LineTo(w - 11, yc);
        offset = p;
    }
    // Adding 0.5 before the cut gives the ticks per side for both cases: 3.5 becomes 4 and 3 stays
    // 3.
    const int steps = static_cast<int>(m_halfLength + 0.5);
    for (int s = 0; s < steps; ++s) {
        const int k = static_cast<int>(s * p + offset + 0.5);
        dc->MoveTo(w - 5, yc - k);
        dc->LineTo(w - 11, yc - k);
        dc->MoveTo(w - 5, yc + k);
        dc->LineTo(w - 11, yc + k);
    }
    CString text;
    text.Format(L"%dcm", total);
    const CSize size = dc->GetTextExtent(text);
    // The text ends 5 pixels from the right edge and starts one text height below the ruler's end.
    dc->TextOut(w - size.cx - 5, reach + size.cy + yc, text);
    dc->SetTextColor(previousColour);
    dc->SetBkMode(previousMode);
}
