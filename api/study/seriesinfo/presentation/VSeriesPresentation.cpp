/*
 * Serves a series' thumbnail and its presentation-state data to callers outside the panes. A
 * thumbnail request picks the middle frame of the middle instance, asks the loader for it and
 * passes the outcome on through the caller's parameter set, not as a return value. Releasing works
 * out the same frame and the same caller text again, so both have to be derived alike in the two
 * methods. The presentation-state methods work on the series' instances while holding its lock.
 */
#include "api/study/seriesinfo/presentation/VSeriesPresentation.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <mutex>

namespace seriespresentation {

constexpr unsigned int kParamImage = 10412;
constexpr unsigned int kParamNoImage = 10424;

// Tells the caller's parameter of a thumbnail image, or of none.
void DeliverThumbnail(const _CALLERID& caller, void* image, int frameIndex)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* parameter = relations != nullptr ? relations->GetParamSet(caller.relationId, 0) : nullptr;
    if (parameter == nullptr)
        return;
    // The id itself tells the receiver whether there is an image, so a null image is reported too
    // and does not just go missing.
    std::uint64_t id =
        CVParamIDGen::GenID(CString(), 0, image != nullptr ? kParamImage : kParamNoImage, caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    int extra[2] = {caller.imageIndex, frameIndex};
    parameter->SetParam(id, image, extra);
}

} // namespace seriespresentation

CVDataInstanceInfo* CVSeriesPresentation::ThumbnailInstance()
{
    // Of 5 instances this takes index 2, of 4 also index 2, of 1 index 0. An empty series asks for
    // index 0, which is out of range and gives null.
    return m_series.GetInstanceInfo(m_series.GetInstanceCount() / 2);
}

CString CVSeriesPresentation::ThumbnailCallerText(const _CALLERID& caller, int frame) const
{
    const CVDataStudyInfo* study = m_series.GetParentStudy();
    const unsigned int dataUID = study != nullptr ? study->GetDataUID() : 0;
    CString text;
    // The text names the request to the loader, so the release has to rebuild it exactly: data UID
    // 12, view 3, relation 7, image 4, middle instance 5 and frame 0 give "12/3/7/4/5/0". The
    // study part is 0 without a parent study.
    text.Format(L"%d/%d/%d/%d/%d/%d", static_cast<int>(dataUID), caller.viewId, caller.relationId, caller.imageIndex,
                m_series.GetInstanceCount() / 2, frame);
    return text;
}

void* CVSeriesPresentation::GetThumbnail(const _CALLERID& caller)
{
    CVDataInstanceInfo* instance = ThumbnailInstance();
    if (instance == nullptr)
        return nullptr;
    const int frameIndex = instance->GetFrameCount() / 2;
    CVDataFrameInfo* frame = instance->GetFrameInfo(frameIndex);
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (frame == nullptr || loader == nullptr)
        return nullptr;
    CString callerText = ThumbnailCallerText(caller, frameIndex);
    CString mode = L"1";
    void* image = nullptr;
    const int answer = loader->Request(corbant::kLoaderRequestFrame, frame, callerText, mode, &image, 0, 0, 0);
    // An answer of 0 without an image is delivered as "no image"; any other answer without one
    // delivers nothing.
    if (image != nullptr || answer == 0)
        seriespresentation::DeliverThumbnail(caller, image, frameIndex);
    return nullptr;
}

int CVSeriesPresentation::ReleaseThumbnail(const _CALLERID& caller)
{
    CVDataInstanceInfo* instance = ThumbnailInstance();
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (instance == nullptr || loader == nullptr)
        return 2;
    // The frame and caller text that GetThumbnail asked for.
    const int frameIndex = instance->GetFrameCount() / 2;
    CVDataFrameInfo* frame = instance->GetFrameInfo(frameIndex);
    if (frame == nullptr)
        return 2;
    void* frames[1] = {frame};
    CString texts[1] = {ThumbnailCallerText(caller, frameIndex)};
    loader->ReleaseRequest(corbant::kLoaderReleaseFrames, frames, texts, 1);
    return 2;
}

int CVSeriesPresentation::PutGSPSLink(const CString& sopInstanceUID, int first, int second)
{
    CVSeriesInstances& instances = m_series.Instances();
    std::lock_guard<std::recursive_mutex> lock(instances.Mutex());
    // An unknown UID gives position -1, which the lookup turns into null, so the result is 0. The
    // lock spans both calls, because a sort between them would make the position point at another
    // instance.
    if (CVDataInstanceInfo* instance = instances.GetInstanceInfo(instances.FindSOPIndex(sopInstanceUID)))
        return instance->ViewState().PutGSPSLink(first, second) == 2 ? 2 : 0;
    return 0;
}

int CVSeriesPresentation::WritePSInfo(IXMLDOMNodePtr parent)
{
    CVSeriesInstances& instances = m_series.Instances();
    std::lock_guard<std::recursive_mutex> lock(instances.Mutex());
    IXMLDOMNodePtr series = AppendChildElement(parent, L"series", L"", 0);
    AppendChildElement(series, L"series_key", m_series.GetSeriesKey(), 0);
    // The element and its key are written even when nothing changed; only the instances' records
    // depend on the flag.
    if (m_series.State().IsPSUpdated() != 0 && series) {
        for (int i = 0; i < instances.GetInstanceCount(); ++i) {
            if (CVDataInstanceInfo* instance = instances.GetInstanceInfo(i))
                instance->Readers().WritePSInfo(series);
        }
    }
    return 2;
}
