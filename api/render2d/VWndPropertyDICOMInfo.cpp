#include "api/render2d/VWndPropertyDICOMInfo.h"

#include "Ylvane/XDlgPropertySheet.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVPropertyManager.h"
#include "ui/WinStyles.h"

namespace vwndpropertydicominfo {

constexpr int kCornerEntries = 27;

} // namespace vwndpropertydicominfo

CVWndPropertyDICOMInfo::CVWndPropertyDICOMInfo()
{
    for (CDcmFieldInfoArray& corner : m_corners)
        corner.resize(vwndpropertydicominfo::kCornerEntries);
}

CVWndPropertyDICOMInfo::~CVWndPropertyDICOMInfo() = default;

BOOL CVWndPropertyDICOMInfo::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

CVProperties* CVWndPropertyDICOMInfo::FindProperties() const
{
    CXDlgPropertySheet* sheet = nullptr;
    for (CWnd* wnd = m_hWnd != nullptr ? GetParent() : nullptr; wnd != nullptr && sheet == nullptr; wnd = wnd->GetParent())
        sheet = dynamic_cast<CXDlgPropertySheet*>(wnd);
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectAPI(corbant::kViewerPropertyManager));
    if (sheet == nullptr || manager == nullptr)
        return nullptr;
    return manager->GetProperties(sheet->GetGroupName());
}

int CVWndPropertyDICOMInfo::InitProperties()
{
    CVProperties* properties = FindProperties();
    if (properties == nullptr)
        return 0;
    for (UINT i = 0; i < 3; ++i)
        properties->GetProperty(corbant::kPropDicomDisplayLT + i, &m_corners[i], nullptr);
    return 1;
}

int CVWndPropertyDICOMInfo::UpdateProperties()
{
    CVProperties* properties = FindProperties();
    if (properties == nullptr)
        return 0;
    for (UINT i = 0; i < 3; ++i)
        properties->SetProperty(corbant::kPropDicomDisplayLT + i, &m_corners[i], nullptr);
    return 1;
}
