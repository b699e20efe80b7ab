#include "viewer/workflow/VDlgImageFusionSimpleView.h"

#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/VSimpleViewBase.h"
#include "viewer/viewmodel/VSimpleViewContainer2.h"

namespace fusiondialog {

CVDataInstanceInfo* InstanceOfKey(CVDataSeriesInfo* series, const CString& key)
{
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
        if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
            if (instance->GetInstanceKey() == key)
                return instance;
    return series != nullptr ? series->GetInstanceInfo(0) : nullptr;
}

} // namespace fusiondialog

CVDlgImageFusionSimpleView::CVDlgImageFusionSimpleView(int key) : CVPreviewDialog(L"Image Fusion View", key) {}

CVDlgImageFusionSimpleView::~CVDlgImageFusionSimpleView()
{
    m_preview.reset();
}

void CVDlgImageFusionSimpleView::SetStudy(CVDataStudyInfo* study, int seriesIndex, const CString& key, int flag)
{
    ShowStudy(study, seriesIndex, (flag != 0 ? L"Second: " : L"Base: ") + key);
    if (!::IsWindow(m_hWnd) || study == nullptr)
        return;
    if (!m_preview) {
        m_preview = std::make_unique<CVSimpleViewContainer2>(this, GetKey());
        m_preview->SetViewOption(CVSimpleViewBase::kModeWindow);
    }
    const int percent = flag != 0 ? kDefaultBlend : 0;
    const CRect area = PreviewArea();
    m_preview->MoveWindow(area.left, area.top, area.right, area.bottom, percent);
    m_preview->SetFusionMode(flag != 0 ? 1 : 0);
    m_preview->SetFusionRatio(percent);
    m_preview->OpenImage(fusiondialog::InstanceOfKey(study->GetSeriesInfo(seriesIndex), key), percent, 1);
}
