#include "viewer/workflow/VDlgSimpleView.h"

#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleViewContainer.h"

CVDlgSimpleView::CVDlgSimpleView(int key) : CVPreviewDialog(L"SimpleView", key) {}

CVDlgSimpleView::~CVDlgSimpleView()
{
    // The preview's window is a child of the dialog's: it goes first.
    m_preview.reset();
}

void CVDlgSimpleView::SetStudy(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
{
    CString image;
    image.Format(L"Image %d", imageIndex + 1);
    ShowStudy(study, seriesIndex, image);
    if (!::IsWindow(m_hWnd) || study == nullptr)
        return;
    if (!m_preview) {
        m_preview = std::make_unique<CVSimpleViewContainer>(this, GetKey());
        m_preview->SetViewOption(CVSimpleViewBase::kModeWindow);
    }
    const CRect area = PreviewArea();
    m_preview->MoveWindow(area.left, area.top, area.right, area.bottom);
    CVDataSeriesInfo* series = study->GetSeriesInfo(seriesIndex);
    m_preview->OpenImage(series != nullptr ? series->GetInstanceInfo(imageIndex) : nullptr, 1);
}

void CVDlgSimpleView::ClearScoutLines()
{
    if (m_preview)
        m_preview->ProcessCommand(CVSimpleView::kScoutSource, nullptr, nullptr);
}

int CVDlgSimpleView::SetDataUnit(CVDataUnit* unit)
{
    if (m_preview)
        m_preview->ProcessCommand(CVSimpleView::kScoutSource, unit, nullptr);
    return 2;
}

// The view's second argument of 18001 is its own record of the current image, not this text:
// only the value goes on.
int CVDlgSimpleView::SetDataUnitEx(int value, const CString& /*text*/)
{
    if (m_preview)
        m_preview->ProcessCommand(CVSimpleView::kScoutCurrent, &value, nullptr);
    return 2;
}
