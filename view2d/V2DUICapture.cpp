#include "view2d/V2DUICapture.h"

#include "Ylvane/XMsgBox.h"
#include "Ylvane/XWaitCursor.h"
#include "Ostrel/xDcmMaker.h"
#include "api/framework/ApiHelpers.h"
#include "Ylvane/HostObjectIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VCapturePixels.h"
#include "api/framework/VDib.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/WinUserConst.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <vector>

namespace v2duicapture {

constexpr DWORD kCaptureToolGroup = 10100;
constexpr int kImagesAlone = 10115;
constexpr int kAsShown = 10117;
constexpr int kPresentationAsShown = 10167;
constexpr UINT kCaptureArea = 8000;
constexpr UINT kCapturesChanged = 8103;
constexpr UINT kTextHiddenCapture = 1139;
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

// Modes whose work is done elsewhere: only the capture list is told to refresh.
bool IsListOnly(int mode) { return mode == 10116 || (mode >= 10118 && mode <= 10120); }

IXCaptureManager* CaptureManager()
{
    return static_cast<IXCaptureManager*>(GetHostObject(corbant::kGlobalCaptureManager));
}

IVLayoutManager* CaptureLayout()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

std::uint64_t Id2D(unsigned int param, int index) { return CVParamIDGen::GenID(L"2D", 0, param, index); }

int ParamOf(CV2DParamSet* set, unsigned int param, int index)
{
    int value = 0;
    set->GetParam(Id2D(param, index), &value, nullptr);
    return value;
}

CString BaseStudyUID(CV2DView* view)
{
    CVDataUnit* unit = view != nullptr ? view->Geometry().GetRelatedDataUnit() : nullptr;
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    if (study == nullptr && view != nullptr)
        study = view->GetViewStudy();
    return study != nullptr ? study->GetStudyUID() : CString();
}

// An instance's decoded image, held for the life of the object.
class HeldImage {
public:
    explicit HeldImage(CVDataInstanceInfo* instance) : m_instance(instance)
    {
        m_image = m_instance != nullptr ? m_instance->GetImageData() : nullptr;
    }
    ~HeldImage()
    {
        if (m_instance != nullptr)
            m_instance->ReleaseImageData();
    }
    HeldImage(const HeldImage&) = delete;
    HeldImage& operator=(const HeldImage&) = delete;
    CLImage* Get() const { return m_image; }

private:
    CVDataInstanceInfo* m_instance;
    CLImage* m_image = nullptr;
};

} // namespace v2duicapture

CV2DUICapture::CV2DUICapture() : CVUIComponent(0) {}

CV2DUICapture::~CV2DUICapture() = default;

int CV2DUICapture::Reset()
{
    m_nCaptureMode = 0;
    return 0;
}

bool CV2DUICapture::IsCaptureToolOn()
{
    using namespace v2duicapture;
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (root == nullptr)
        return false;
    DWORD group = 0;
    m_nCaptureMode = static_cast<int>(root->GetToolAttribute(&group));
    return group == kCaptureToolGroup &&
           (m_nCaptureMode == kImagesAlone || m_nCaptureMode == kAsShown || m_nCaptureMode == kPresentationAsShown);
}

int CV2DUICapture::StartDragging(unsigned int flags, POINT*)
{
    if ((flags & MK_LBUTTON) == 0 || !IsCaptureToolOn())
        return 0;
    return Capture(-1);
}

// A hidden image is captured only with the right to show hidden images.
bool CV2DUICapture::MayCaptureCell(CV2DView* view)
{
    CV2DParamSet* set = view->Geometry().GetRelatedParamSet();
    if (set == nullptr || v2duicapture::ParamOf(set, corbant::kImage2DHide, view->Geometry().GetCellImageIndex()) == 0)
        return true;
    if (view->CheckViewPrivilege(corbant::kPrivilegeShowHidden) != 0)
        return true;
    CXMsgBox(CV2DMLSupport::GetString(v2duicapture::kTextHiddenCapture), 2, nullptr).DoModal();
    return false;
}

int CV2DUICapture::Capture(int mode)
{
    using namespace v2duicapture;
    if (mode == -1)
        mode = m_nCaptureMode;
    m_lastMode = mode;
    ++m_captures;
    const bool cellCapture = mode == kImagesAlone || mode == kAsShown || mode == kPresentationAsShown;
    if (!cellCapture && !IsListOnly(mode) && !IsLayoutArea(mode) && !IsPresentationArea(mode))
        return 0;
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    if (view == nullptr || (cellCapture && !MayCaptureCell(view)))
        return 0;
    const CString studyUID = BaseStudyUID(view);
    IVLayoutManager* layout = CaptureLayout();
    if (studyUID.IsEmpty())
        return 0;
    if (mode == kImagesAlone)
        CaptureSelectedImages();
    else if (mode == kAsShown || mode == kPresentationAsShown)
        CaptureAsShown(mode == kPresentationAsShown ? 1 : 0);
    CString key = IsPresentationArea(mode) || mode == kPresentationAsShown ? CString(kPresentationSet) : studyUID;
    if (IsLayoutArea(mode) || IsPresentationArea(mode)) {
        // The set the layout manager captures into must be there: the study's is made current,
        // the presentation's is found or made.
        IXCaptureManager* captures = CaptureManager();
        if (captures == nullptr || layout == nullptr)
            return 0;
        if (IsPresentationArea(mode) ? captures->FindCaptureSet(key) < 0 : captures->SelectCaptureSet(key) == 0)
            return 0;
        int area = mode;
        layout->DoCommand(kCaptureArea, &area, &key, nullptr);
        if (IsPresentationArea(mode))
            TieNewestToStudy(view);
        return 2;
    }
    if (layout != nullptr) {
        int one = 1;
        layout->DoCommand(kCapturesChanged, &one, &key, nullptr);
    }
    return 2;
}

int CV2DUICapture::CaptureSelectedImages()
{
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    CV2DParamSet* set = view != nullptr ? view->Geometry().GetRelatedParamSet() : nullptr;
    if (v2duicapture::CaptureManager() == nullptr || set == nullptr || view->Geometry().GetRelatedDataUnit() == nullptr)
        return 0;
    const CXWaitCursor wait;
    CString unitName;
    view->GetFUName(unitName);
    int result = 0;
    for (int i = 0; i < set->GetImageCount(); ++i) {
        CV2DParam* image = set->GetImage(i);
        if (image == nullptr || v2duicapture::ParamOf(set, corbant::kImage2DSelected, i) == 0 ||
            v2duicapture::ParamOf(set, corbant::kImage2DHide, i) != 0)
            continue;
        result = image->CaptureImageOnly(unitName, 0);
    }
    return result;
}

int CV2DUICapture::CaptureAsShown(int presentation)
{
    using namespace v2duicapture;
    IXCaptureManager* captures = CaptureManager();
    auto* view = dynamic_cast<CV2DView*>(GetParent());
    auto* root = dynamic_cast<CV2DView*>(GetRoot());
    CV2DParamSet* set = view != nullptr ? view->Geometry().GetRelatedParamSet() : nullptr;
    CVDataUnit* unit = view != nullptr ? view->Geometry().GetRelatedDataUnit() : nullptr;
    const CString studyUID = BaseStudyUID(view);
    if (captures == nullptr || root == nullptr || set == nullptr || unit == nullptr || studyUID.IsEmpty())
        return 0;
    const CXWaitCursor wait;
    IXCaptureSet* target = captures->GetCaptureSet(presentation != 0 ? CString(kPresentationSet) : studyUID);
    if (target == nullptr)
        return 0;
    CVDataFrameInfo* frame = view->Geometry().GetImageFrame(view->Geometry().GetCellImageIndex());
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    const HeldImage decoded(instance);
    if (decoded.Get() == nullptr || decoded.Get()->GetFrameDataCount() <= 0)
        return 0;
    CVDib shown;
    view->GetCaptureImage(kAsShown, &shown);
    _FRAME_INFO description;
    std::vector<unsigned char> pixels;
    if (!CVCapturePixels::Convert(shown, description, pixels))
        return 0;
    CString unitName;
    view->GetFUName(unitName);
    CString name;
    name.Format(L"%s(As shown)", unitName.GetString());
    if (target->AddCapturedImage(name, decoded.Get()->GetDcmObject(), nullptr, &description, pixels.data(), 1, 0, -1,
                                 -1, 0, 1) == 0)
        return 0;
    if (presentation != 0)
        TieNewestToStudy(view);
    return 1;
}

// The newest presentation capture keeps a detached copy of the view's first image, so that
// it stays with its study when the view closes.
void CV2DUICapture::TieNewestToStudy(CV2DView* view)
{
    IXCaptureManager* captures = v2duicapture::CaptureManager();
    auto* data = static_cast<IVDataManager*>(GetHostViewerObject(corbant::kViewerDataManager));
    CVDataUnit* unit = view->Geometry().GetRelatedDataUnit();
    IXCaptureSet* presentation =
        captures != nullptr ? captures->GetCaptureSet(v2duicapture::kPresentationSet) : nullptr;
    CVDataFrameInfo* first = unit != nullptr ? unit->GetFrameInfo(0u) : nullptr;
    CVDataInstanceInfo* instance = first != nullptr ? first->GetParentInstance() : nullptr;
    if (presentation == nullptr || data == nullptr || instance == nullptr || presentation->GetImageCount() <= 0)
        return;
    CVDataUnit* detached = data->CreateCaptureDataUnit(instance, 1);
    presentation->SetImageValues(presentation->GetImageCount() - 1, detached, 0);
    captures->GetCaptureSet(v2duicapture::BaseStudyUID(view));
}
