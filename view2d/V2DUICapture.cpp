#include "view2d/V2DUICapture.h"

#include "api/framework/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/study/VDataStudyInfo.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DView.h"

namespace v2duicapture {

constexpr UINT kCaptureArea = 8000;
constexpr wchar_t kPresentationSet[] = L"Presentation";

// The areas the layout manager grabs: an image set, its monitor, all monitors or the
// presentation of the monitor, into the study's set or the presentation's.
bool IsLayoutArea(int mode)
{
    return (mode >= 10141 && mode <= 10143) || mode == 10156;
}

bool IsPresentationArea(int mode)
{
    return mode == 10166 || (mode >= 10168 && mode <= 10170);
}

} // namespace v2duicapture

CV2DUICapture::CV2DUICapture() : CVUIComponent(0) {}

CV2DUICapture::~CV2DUICapture() = default;

int CV2DUICapture::Capture(int mode)
{
    using namespace v2duicapture;
    m_lastMode = mode;
    ++m_captures;
    if (!IsLayoutArea(mode) && !IsPresentationArea(mode))
        return 2;
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    CVDataStudyInfo* study = view != nullptr ? view->GetViewStudy() : nullptr;
    auto* captures = static_cast<IXCaptureManager*>(GetHostObject(corbant::kGlobalCaptureManager));
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    if (study == nullptr || captures == nullptr || layout == nullptr)
        return 0;
    // The set the capture goes into must be there: the study's is made current, the
    // presentation's is the layout manager's to choose.
    CString key = IsPresentationArea(mode) ? CString(kPresentationSet) : study->GetStudyUID();
    if (IsPresentationArea(mode) ? captures->FindCaptureSet(key) < 0 : captures->SelectCaptureSet(key) == 0)
        return 0;
    int area = mode;
    layout->DoCommand(kCaptureArea, &area, &key, nullptr);
    return 2;
}
