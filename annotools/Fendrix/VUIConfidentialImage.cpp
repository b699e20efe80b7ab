/*
 * Paints the cover and the notice over a cell whose image is flagged as hidden. Each Draw first
 * refreshes the flag through ReadHidden, from the parameter set or the instance depending on the
 * mode, then fills the cell black if the privilege is lacking, and lastly lets DrawNotice write
 * the text. The cover comes before the steps that can give up early, so a missing resource manager
 * or a narrow cell costs the notice alone.
 */
#include "Fendrix/VUIConfidentialImage.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ImageMarkPaint.h"
#include "Fendrix/ShutterTools.h"
#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "Wendril/EXResMngr.h"
#include "api/config/DemographicFontInfo.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/Font.h"

#include <algorithm>

namespace confidentialimage {

constexpr UINT kNotice = 1003;
constexpr UINT kAnnotationFont = 12120;

} // namespace confidentialimage

CVUIConfidentialImage::CVUIConfidentialImage(int mode) : CVUIComponent(0), m_mode(mode) {}

CVUIConfidentialImage::~CVUIConfidentialImage() = default;

// The hidden value given here lasts until the next Draw, where ReadHidden reads it afresh from its
// source.
int CVUIConfidentialImage::SetFlag(int hidden, int mode)
{
    m_hidden = hidden;
    m_mode = mode;
    return 2;
}

int CVUIConfidentialImage::MayShowHidden()
{
    return CheckPrivilege(corbant::kPrivilegeShowHidden);
}

int CVUIConfidentialImage::NoticeSize(int cellWidth, double fontHeight, double zoom)
{
    // A width of 400 gives k = 11; with font height 15 and zoom 1 the result is 10, while font
    // height 30 would give 20 and is cut to 11. Below a width of 40, k is 1 and the result 0.
    const int k = cellWidth / 40 + 1;
    return std::min(static_cast<int>((k - 1) * fontHeight * zoom / 15.0), k);
}

bool CVUIConfidentialImage::ReadHidden()
{
    IVParameter* param = fendrixshutter::RootParam(this);
    CVDataUnit* unit = imagemark::RelatedUnit(this);
    if (param == nullptr || unit == nullptr)
        return false;
    if (m_mode == 1) {
        const int cell = imagemark::CellImage(this, param, CString(L"2D"));
        param->GetParam(CVParamIDGen::GenID(CString(L"2D"), 0, corbant::kImage2DHide, cell), &m_hidden, nullptr);
        return true;
    }
    CVComposite* parent = GetParent();
    // The parent's place in the layout is added to the image the view starts from. The sum is
    // tested for a negative value before the cast, which would otherwise turn it into a huge
    // index.
    const int index = (parent != nullptr ? parent->GetInstanceIndex() : 0) + imagemark::CellImage(nullptr, param, CString(L"2D"));
    CVDataInstanceInfo* instance = index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    if (instance == nullptr)
        return false;
    m_hidden = instance->GetOldHide() > 0 ? 1 : 0;
    return true;
}

int CVUIConfidentialImage::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || !ReadHidden())
        return 0;
    if (m_hidden == 0)
        return 2;
    const CRect cell = fendrixshutter::ParentRect(this);
    // Covered whenever it may not be seen, whatever the notice needs.
    if (MayShowHidden() == 0)
        dc->FillSolidRect(&cell, RGB(0, 0, 0));
    const auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    if (resources == nullptr)
        return 0;
    return DrawNotice(dc, cell, resources->GetZoom());
}

int CVUIConfidentialImage::DrawNotice(CDC* dc, const CRect& cell, double zoom)
{
    _DEMOGRAPHIC_FONTINFO record;
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    if (CVProperties* option = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
        option->GetProperty(confidentialimage::kAnnotationFont, &record, nullptr);
    // The size decides in both modes whether there is room, although mode 1 then draws at a height
    // that depends on the zoom alone, 20 at zoom 2.
    const int size = NoticeSize(cell.Width(), record.Size, zoom);
    if (size < 1)
        return 0;
    const int height = m_mode == 1 ? static_cast<int>(zoom * 10) : size;
    CFont font;
    font.CreateFont(height, 0, 0, 0, record.Bold == 1 ? 700 : 400, record.Italic == 1 ? TRUE : FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                    record.Face);
    // The font has to be selected before GetTextExtent, which measures with the current font of
    // the DC.
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(RGB(255, 0, 0));
    const CString notice = CVFendrixMLSupport::GetString(confidentialimage::kNotice);
    const CSize text = dc->GetTextExtent(notice);
    const CPoint centre = cell.CenterPoint();
    // The box leaves 4 pixels around the text: for a text of 60 x 12 centred on x = 100 in a cell
    // with top 0, it runs from 66 to 134 and from 4 to 20.
    CRect box(centre.x - text.cx / 2 - 4, cell.top + 4, centre.x + text.cx / 2 + 4, cell.top + text.cy + 8);
    if (m_mode == 1) {
        box.top = centre.y - text.cy / 2 - 4;
        box.bottom = centre.y + text.cy / 2 + 4;
    }
    dc->DrawText(notice, &box, DT_CENTER | DT_VCENTER);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    // The old font goes back before the local one is destroyed at the return, as a GDI font must
    // not be deleted while selected.
    dc->SelectObject(oldFont);
    return 2;
}
