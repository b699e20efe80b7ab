#include "Fendrix/VUIConfidentialImage.h"

#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataUnit.h"
#include "ui/DC.h"
#include "ui/Font.h"

#include <algorithm>

namespace confidentialimage {

constexpr UINT kNotice = 1003;
constexpr unsigned int kHidden = 10495;
constexpr unsigned int kFirstImage = 10419;
// The annotation font's height when the option store gives none.
constexpr double kDefaultFontHeight = 15.0;

} // namespace confidentialimage

CVUIConfidentialImage::CVUIConfidentialImage(int mode) : CVUIComponent(0), m_mode(mode) {}

CVUIConfidentialImage::~CVUIConfidentialImage() = default;

int CVUIConfidentialImage::SetFlag(int hidden, int mode)
{
    m_hidden = hidden;
    m_mode = mode;
    return 2;
}

int CVUIConfidentialImage::NoticeHeight(int cellWidth, double fontHeight, double zoom, int mode)
{
    if (mode == 1)
        return std::max(1, static_cast<int>(zoom * 10));
    const int k = cellWidth / 40 + 1;
    const int s = std::min(static_cast<int>((k - 1) * fontHeight * zoom / 15.0), k);
    // A cell too small for the notice is still marked.
    return std::max(1, s);
}

bool CVUIConfidentialImage::ReadHidden()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVParameter* param = relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
    if (param == nullptr)
        return false;
    int first = 0;
    param->GetParam(CVParamIDGen::GenID(CString(L"2D"), confidentialimage::kFirstImage, -1), &first, nullptr);
    CVComposite* parent = GetParent();
    const int cell = first + (parent != nullptr ? parent->GetComponentID() : 0);
    if (m_mode == 1) {
        param->GetParam(CVParamIDGen::GenID(CString(L"2D"), confidentialimage::kHidden, cell), &m_hidden, nullptr);
        return true;
    }
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(view, 0));
    const int instanceIndex = (parent != nullptr ? parent->GetInstanceIndex() : 0) + first;
    CVDataInstanceInfo* instance = unit != nullptr && instanceIndex >= 0
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(instanceIndex))
                                       : nullptr;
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
    const bool allowed = CheckPrivilege(corbant::kPrivilegeShowHidden) != 0;
    auto* owner = dynamic_cast<CVUIComponent*>(GetParent());
    const CRect cell = owner != nullptr ? owner->GetPosition() : m_position;
    const CString notice = CVFendrixMLSupport::GetString(confidentialimage::kNotice);
    const int height = NoticeHeight(cell.Width(), confidentialimage::kDefaultFontHeight, 1.0, m_mode);
    CFont font;
    font.CreateFont(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(RGB(255, 0, 0));
    const CSize text = dc->GetTextExtent(notice);
    const CPoint centre = cell.CenterPoint();
    CRect box(centre.x - text.cx / 2 - 4, cell.top + 4, centre.x + text.cx / 2 + 4, cell.top + text.cy + 8);
    if (m_mode == 1) {
        box.top = centre.y - text.cy / 2 - 4;
        box.bottom = centre.y + text.cy / 2 + 4;
    }
    if (!allowed)
        dc->FillSolidRect(&cell, RGB(0, 0, 0));
    dc->DrawText(notice, &box, DT_CENTER | DT_VCENTER);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
    return 2;
}
