/*
 * Ties a window, a view and a parameter set into one relation and carries frames from the loader
 * to the set. RequestFrame asks for a frame under the window's key, and Deliver handles the
 * immediate answer. A frame that is not at hand arrives later through TransferData, which ends in
 * the same kind of parameter, kNewImage or kNoImage. CancelLoading uses that same key to withdraw
 * an order. Deliveries, resets of the set and error queries share one recursive lock.
 */
#include "viewer/viewmodel/VSimpleViewContainerCore.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/study/CallerID.h"
#include "ui/Wnd.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleParamSet.h"
#include "viewer/viewmodel/VSimpleViewBase.h"

#include <exception>

namespace simpleviewcontainer {

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

IVLoader* Loader()
{
    return GetViewerObject<IVLoader>(corbant::kViewerLoader);
}

constexpr int kCancelCallerLoads = 4;

} // namespace simpleviewcontainer

CVSimpleViewContainerCore::CVSimpleViewContainerCore(CWnd* parent, int index, std::unique_ptr<CVSimpleViewBase> view,
                                                     std::unique_ptr<CVSimpleParamSet> set)
    : m_view(std::move(view)), m_set(std::move(set)), m_index(index), m_host(parent),
      m_window(std::make_unique<CVWnd>())
{
    // Created with an empty rectangle; PlaceWindow gives it a size later. The container's index
    // serves as the child window's id.
    m_window->Create(nullptr, L"SimpleView", kWindowStyle, CRect(), parent, static_cast<UINT>(index), nullptr);
    if (IVRelationManager* relations = simpleviewcontainer::Relations())
        relations->CreateRelation(m_window.get(), m_view.get(), nullptr, m_set.get(), this, nullptr);
    m_set->Reset(-1);
}

// Takes the relation apart piece by piece: each part is detached before it is deleted, so the
// relation does not keep a pointer to a dead object. The derived part is already gone here, so
// nothing called from this destructor may reach Fit or OrderInstance.
CVSimpleViewContainerCore::~CVSimpleViewContainerCore()
{
    try {
        IVRelationManager* relations = simpleviewcontainer::Relations();
        // Read first, because the id is still needed after the window object is deleted.
        const int id = m_window->GetRelationID();
        if (relations != nullptr) {
            relations->SetParamSet(id, nullptr, 0);
            m_set.reset();
            relations->SetView(id, nullptr, 0);
            m_view.reset();
            relations->SetWnd(id, nullptr, 0);
        }
        if (m_window->GetSafeHwnd() != nullptr && ::IsWindow(m_window->GetSafeHwnd()))
            m_window->DestroyWindow();
        m_window.reset();
        if (relations != nullptr) {
            relations->SetData(id, nullptr, 0);
            relations->DeleteRelation(id);
        }
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[CVSimpleViewContainer] the window could not be taken down\n");
    }
}

// Detaches this container as data from the relations it belongs to but leaves the relations
// themselves in place. Id 0 counts as valid; a negative id ends the walk.
int CVSimpleViewContainerCore::CleanUp()
{
    IVRelationManager* relations = simpleviewcontainer::Relations();
    if (relations == nullptr)
        return 2;
    for (int id = relations->GetFirstRelationID(this); id >= 0; id = relations->GetNextRelationID(this))
        relations->SetData(id, nullptr, 0);
    return 2;
}

CString CVSimpleViewContainerCore::GetWindowKey()
{
    CString key;
    key.Format(L"%d/%d/%d/%d/%d/%d", 0, 0, m_window->GetRelationID(), 0, 0, 0);
    return key;
}

// Reads frame 0 of the order instance; the text is empty when there is no instance or no frame.
CString CVSimpleViewContainerCore::GetLoaderErrorMsg()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CVDataInstanceInfo* instance = OrderInstance();
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    return frame != nullptr ? frame->GetLoaderErrorMsg() : CString();
}

// A null image means the load failed or brought nothing, and is passed on as kNoImage. The image
// index goes both into the parameter id and into the first extra value: index 3 without an image
// gives a kNoImage id for 3 with extra {3, 0}. The set's own answer is dropped.
int CVSimpleViewContainerCore::TransferData(const _CALLERID& caller, void* image, unsigned int, int, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::uint64_t id = CVParamIDGen::GenID(CString(), image != nullptr ? simpleview::kNewImage : simpleview::kNoImage,
                                           caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    int extra[2] = {caller.imageIndex, 0};
    m_set->SetParam(id, image, extra);
    return 2;
}

int CVSimpleViewContainerCore::SetViewOption(int mode)
{
    m_view->SetViewOption(mode);
    return 2;
}

int CVSimpleViewContainerCore::ResetParam()
{
    // The lock TransferData takes, so a reset cannot fall into the middle of a delivery.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_set->Reset(0);
    return 2;
}

// Names the order by the instance held at the time of the call, so cancel before replacing that
// instance. The loader gets addresses of locals, valid only during the call.
int CVSimpleViewContainerCore::CancelLoading()
{
    if (IVLoader* loader = simpleviewcontainer::Loader()) {
        CString key = GetWindowKey();
        CVDataInstanceInfo* instance = OrderInstance();
        loader->CancelOrders(simpleviewcontainer::kCancelCallerLoads, &instance, &key, nullptr);
    }
    return 2;
}

CVParameter* CVSimpleViewContainerCore::RelationSet()
{
    IVRelationManager* relations = simpleviewcontainer::Relations();
    return relations != nullptr ? relations->GetParamSet(m_window->GetRelationID(), 0) : nullptr;
}

void CVSimpleViewContainerCore::PlaceWindow(int left, int top, int right, int bottom)
{
    if (m_window->GetSafeHwnd() != nullptr)
        m_window->MoveWindow(left, top, right - left, bottom - top, TRUE);
    // Without a window handle the client area is worked out from the arguments: 100, 50, 500, 350
    // gives a rectangle of 400 by 300 at the origin.
    CRect client;
    if (m_window->GetSafeHwnd() != nullptr)
        m_window->GetClientRect(&client);
    else
        client = CRect(0, 0, right - left, bottom - top);
    m_view->Reset();
    RECT place = client;
    m_view->SetPosition(&place);
    m_view->SetViewLayout(1, 1, 1);
}

int CVSimpleViewContainerCore::RequestFrame(CVDataInstanceInfo* instance, CLImage*& image)
{
    // Cleared first, so the caller sees null on the early return as well. That return gives 0,
    // which Deliver treats like a failed load.
    image = nullptr;
    IVLoader* loader = simpleviewcontainer::Loader();
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    if (loader == nullptr || frame == nullptr)
        return 0;
    CString key = GetWindowKey();
    CString frameText = L"0";
    void* out = nullptr;
    const int answer = loader->Request(LTT_TEMP_IMAGE, frame, key, frameText, &out, 0, 0, 1);
    image = static_cast<CLImage*>(out);
    return answer;
}

// An image at hand wins whatever the answer is. Without one, 0 brings up the no-image state, and
// any other answer changes nothing, since the frame is still to come through TransferData.
int CVSimpleViewContainerCore::Deliver(CVDataInstanceInfo* instance, int answer, CLImage* image, bool fit, int percent)
{
    CVParameter* set = RelationSet();
    if (set == nullptr)
        return 2;
    int extra[2] = {0, 0};
    if (image != nullptr) {
        std::uint64_t id = CVParamIDGen::GenID(CString(), simpleview::kNewImage, 0);
        CVParamIDGen::SetViewID(id, 0);
        const int result = set->SetParam(id, image, extra);
        // Only after the set has the image, so that the fit applies to the new picture; without an
        // image no fit is made here.
        if (fit)
            Fit(percent);
        return result;
    }
    if (answer == 0) {
        m_view->SetMovieFlag(instance != nullptr && instance->IsMPEG2DICOM() != 0 ? 1 : 0);
        std::uint64_t id = CVParamIDGen::GenID(CString(), simpleview::kNoImage, 0);
        CVParamIDGen::SetViewID(id, 0);
        set->SetParam(id, nullptr, extra);
    }
    return 2;
}
