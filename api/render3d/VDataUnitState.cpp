// What a data unit keeps beyond its frames: the key images selected in it, the tags of the
// presentation state applied to it, its saved state (presentation states and the demo
// folder's XML) and the offsets that synchronise its scout position with other studies.
#include "Ambrel/DcmObject.h"
#include "Keldra/KIObject.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKOManager.h"

#include <cmath>

namespace dataunitstate {

// DICOM attributes of a presentation state: content label, content description, creation date,
// creation time and content creator's name. m_gspsTags and the index of GetGSPSObjectTag follow
// this order, so reordering them changes what callers get.
constexpr unsigned long kGSPSTags[5] = {0x00700080, 0x00700081, 0x00700082, 0x00700083, 0x00700084};
constexpr std::uint64_t kVolumeLoaded = 30132;
// Planes whose normals are within about 20 degrees count as parallel.
constexpr double kParallelCosine = 0.939;

// A frame of a single-frame image is named by no number: DICOM counts frames from 1 and names
// them only in multi-frame images (a "0" made every document of such images invalid).
CString FrameNumberText(const CVDataInstanceInfo* instance, const CVDataFrameInfo* frame)
{
    // The text stays empty without a frame. Without an instance the frame count is unknown, and
    // the frame's number is written.
    CString text;
    if (frame != nullptr && (instance == nullptr || instance->GetFrameCount() > 1))
        text.Format(L"%u", frame->GetFrameNo());
    return text;
}

// node must point to a smart pointer, not be the interface pointer itself. The returned copy holds
// its own reference, and null gives an empty pointer that the callers test for.
IXMLDOMNodePtr NodeOf(void* node)
{
    return node != nullptr ? *static_cast<IXMLDOMNodePtr*>(node) : IXMLDOMNodePtr();
}

} // namespace dataunitstate

// Adds one image or frame under the pair of SOP instance UID and frame text.
// DeleteFromKOSelectList names the entry by the same pair, so both have to take the text from
// FrameNumberText. A null frame is allowed and gives an empty text.
void CVDataUnit::AddKOReference(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    if (m_pKOManager == nullptr || instance == nullptr)
        return;
    CVDataSeriesInfo* series = instance->GetParentSeries();
    const CString studyUID = m_pStudy != nullptr ? m_pStudy->GetStudyUID() : CString();
    const CString seriesUID = series != nullptr ? series->GetSeriesUID(1, -1) : CString();
    const CString sopClass = instance->Identity().GetSOPClassUID();
    const CString sopInstance = instance->GetSOPInstanceUID();
    const CString number = dataunitstate::FrameNumberText(instance, frame);
    const KIObject reference(studyUID.GetString(), seriesUID.GetString(), sopClass.GetString(), sopInstance.GetString(),
                             number.GetString(), nullptr, nullptr, nullptr);
    m_pKOManager->AddToSelectList(sopInstance, number, reference);
}

int CVDataUnit::AddToKOSelectList(int row, int column)
{
    CVDataFrameInfo* frame = GetFrameInfo(row, column);
    // A cell without a frame falls back to the row's instance, which is then selected with no
    // frame number.
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : GetInstanceInfo(static_cast<unsigned>(row));
    AddKOReference(instance, frame);
    return 2;
}

int CVDataUnit::DeleteFromKOSelectList(int row, int column)
{
    CVDataInstanceInfo* instance = GetInstanceInfo(static_cast<unsigned int>(row));
    if (m_pKOManager != nullptr && instance != nullptr)
        m_pKOManager->DeleteFromSelectList(instance->GetSOPInstanceUID(),
                                           dataunitstate::FrameNumberText(instance, GetFrameInfo(row, column)));
    return 2;
}

// Adds to the selection what is already marked in the whole study, not just in the unit's rows. A
// single-frame image is judged by the state of its instance, a multi-frame image by the state of
// each frame. The list is not emptied first, so the entries join those already there.
int CVDataUnit::LoadKOSelectList()
{
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            const auto marked = [](int state) { return state == 1 || state == 5; };
            if (instance->GetFrameCount() < 2) {
                CVDataFrameInfo* frame = instance->GetFrameInfo(0);
                if (frame != nullptr && marked(instance->GetKOState()))
                    AddKOReference(instance, frame);
                continue;
            }
            for (int f = 0; f < instance->GetFrameCount(); ++f) {
                CVDataFrameInfo* frame = instance->GetFrameInfo(f);
                if (frame != nullptr && marked(frame->GetKOState()))
                    AddKOReference(instance, frame);
            }
        }
    }
    return 2;
}

int CVDataUnit::GetNumOfSelectedKO() const
{
    return m_pKOManager != nullptr ? m_pKOManager->GetSelectCount() : 0;
}

std::vector<KIObject> CVDataUnit::GetSelectedKO() const
{
    return m_pKOManager != nullptr ? m_pKOManager->GetSelection() : std::vector<KIObject>();
}

int CVDataUnit::SaveCurrentKO(CString title, CString subTitle, CString description, CDcmObject* source)
{
    // The key-object manager keeps the selection unless the document was stored.
    if (m_pKOManager == nullptr)
        return 0;
    return m_pKOManager->SaveKO(title, subTitle, description, m_pStudy, source) == -1 ? 0 : 2;
}

int CVDataUnit::SetGSPSObjectTag(CDcmObject* gsps)
{
    if (gsps == nullptr)
        return 0;
    for (int i = 0; i < 5; ++i) {
        // A fresh text for each tag keeps one tag's value from passing to the next if GetValue
        // writes nothing.
        CString text;
        gsps->GetValue(dataunitstate::kGSPSTags[i], text);
        m_gspsTags[i] = text;
    }
    return 1;
}

int CVDataUnit::ResetGSPSObjectTag()
{
    for (CString& tag : m_gspsTags)
        tag.Empty();
    return 1;
}

CString CVDataUnit::GetGSPSObjectTag(int index) const
{
    return index >= 0 && index < 5 ? m_gspsTags[index] : CString();
}

int CVDataUnit::GetGSPSLink(int row, int frameKey, CDcmObject** objects, int& count)
{
    CVDataInstanceInfo* instance = GetInstanceInfo(static_cast<unsigned int>(row));
    if (instance == nullptr) {
        // Set so that a caller looping up to count touches no objects, even if it ignores the
        // result.
        count = 0;
        return 0;
    }
    return instance->ViewState().GetGSPSLink(frameKey, objects, count);
}

// Each block opens with an empty element that carries only its tag. The parameter block has to
// come first, because LoadParam looks for its tag only at the start.
int CVDataUnit::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 2;
    if (m_pRootParam != nullptr) {
        agent->SaveElement(kTagParamBlock, 0, nullptr);
        m_pRootParam->SaveParam(agent);
    }
    if (m_pVolumeObject != nullptr) {
        agent->SaveElement(kTagVolumeBlock, 0, nullptr);
        m_pVolumeObject->SaveParam(agent);
    }
    return 2;
}

int CVDataUnit::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    int tag = agent->GetNextTag();
    if (tag == kTagParamBlock) {
        if (m_pRootParam != nullptr)
            m_pRootParam->LoadParam(agent);
        tag = agent->GetNextTag();
    }
    if (m_pVolumeObject != nullptr) {
        m_pVolumeObject->LoadParam(agent);
        // Comes after the volume object's LoadParam, so the 0 replaces whatever value the load
        // left under this id.
        int zero = 0;
        m_pVolumeObject->SetParam(dataunitstate::kVolumeLoaded, &zero, nullptr);
    }
    return tag;
}

// The order is the one LoadPS reads in: sort type, sequence UID, laterality. LoadPS tests for each
// tag once and only goes forward, so an element out of turn would not be taken.
int CVDataUnit::SavePS(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 2;
    const int sortType = m_nSortType;
    agent->SaveElement(kTagSortType, sizeof(sortType), reinterpret_cast<const unsigned char*>(&sortType));
    agent->SaveText(kTagSequenceUID, m_strSequenceUID);
    const int laterality = m_nLaterality;
    agent->SaveElement(kTagLaterality, sizeof(laterality), reinterpret_cast<const unsigned char*>(&laterality));
    return 2;
}

// Reads one tag ahead. Each element is optional: a tag that does not fit is kept for the next
// test, and the last one not used goes back to the caller. With only laterality saved, the first
// two tests fail and the third takes it.
int CVDataUnit::LoadPS(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    int tag = agent->GetNextTag();
    if (tag == kTagSortType) {
        agent->LoadElement(m_nSortType);
        tag = agent->GetNextTag();
    }
    if (tag == kTagSequenceUID) {
        agent->LoadText(m_strSequenceUID);
        tag = agent->GetNextTag();
    } else {
        // A state without a sequence UID clears the present one, whereas a missing sort type or
        // laterality leaves the present value.
        m_strSequenceUID.Empty();
    }
    if (tag == kTagLaterality) {
        agent->LoadElement(m_nLaterality);
        tag = agent->GetNextTag();
    }
    // Sorting waits until all three values are read and is skipped when this sort type is the one
    // already applied.
    if (m_nSortType != m_nAppliedSortType)
        SortInstance(m_nSortType);
    return tag;
}

int CVDataUnit::SaveParam(void* node)
{
    IXMLDOMNodePtr parent = dataunitstate::NodeOf(node);
    if (!parent)
        return 0;
    IXMLDOMNodePtr volume = AppendChildElement(parent, L"_VolumeData", L"", 0);
    if (m_pRootParam != nullptr) {
        IXMLDOMNodePtr param = AppendChildElement(volume, L"_VolumeParam", L"", 0);
        m_pRootParam->SaveParam(&param);
    }
    if (m_pVolumeObject != nullptr) {
        IXMLDOMNodePtr object = AppendChildElement(volume, L"_VolumeObject", L"", 0);
        m_pVolumeObject->SaveParam(&object);
    }
    return 2;
}

// Missing elements are no error: the root parameter and the volume object are still called, with
// null in place of their node, and the result is 2. Only a missing parent gives 0.
int CVDataUnit::LoadParam(void* node)
{
    IXMLDOMNodePtr parent = dataunitstate::NodeOf(node);
    if (!parent)
        return 0;
    IXMLDOMNodePtr volume = SelectSingleNode(parent, L"_VolumeData");
    IXMLDOMNodePtr param = volume ? SelectSingleNode(volume, L"_VolumeParam") : IXMLDOMNodePtr();
    IXMLDOMNodePtr object = volume ? SelectSingleNode(volume, L"_VolumeObject") : IXMLDOMNodePtr();
    if (m_pRootParam != nullptr)
        m_pRootParam->LoadParam(param ? static_cast<void*>(&param) : nullptr);
    if (m_pVolumeObject != nullptr)
        m_pVolumeObject->LoadParam(object ? static_cast<void*>(&object) : nullptr);
    return 2;
}

void CVDataUnit::SaveDataUnitFromDamoFolder(void* node)
{
    IXMLDOMNodePtr parent = dataunitstate::NodeOf(node);
    if (!parent)
        return;
    IXMLDOMNodePtr info = AppendChildElement(parent, L"DataUnitInfo", L"", 0);
    if (!info)
        return;
    CString text;
    text.Format(L"%d", m_nSortType);
    SetAttribute(info, L"SortType", text);
    text.Format(L"%d", m_nFolded);
    SetAttribute(info, L"Folded", text);
    text.Format(L"%d", m_nLaterality);
    SetAttribute(info, L"IMGLATSort", text);
}

// Records how far this unit's image centre lies from that of a frame in another study, so that
// positions in the two can be matched. Frames of the same study are refused, and so are planes
// that are not parallel. The result is 2 both for a new offset and for one already recorded.
int CVDataUnit::RegisterScoutSyncInfo(int row, CVDataFrameInfo* other)
{
    CVDataFrameInfo* own = GetFrameInfo(static_cast<unsigned int>(row));
    if (own == nullptr || other == nullptr || m_pSeries == nullptr)
        return 0;
    const auto studyOf = [](CVDataFrameInfo* frame) {
        CVDataSeriesInfo* series = frame->GetParentSeries();
        return series != nullptr ? series->GetParentStudy() : nullptr;
    };
    if (studyOf(own) == studyOf(other))
        return 0;
    const CVVect4D a = own->GetCrossProduct();
    const CVVect4D b = other->GetCrossProduct();
    const double magnitudes = std::sqrt(a.DotProduct(a)) * std::sqrt(b.DotProduct(b));
    // The dot product over both lengths is the cosine of the angle between the normals: 10 degrees
    // give about 0.985 and pass, 30 degrees give 0.866 and fail. fabs lets opposite normals pass
    // too. A zero-length normal is refused before the division.
    if (magnitudes <= 0.0 || std::fabs(a.DotProduct(b)) / magnitudes < dataunitstate::kParallelCosine)
        return 0;
    CVDataSeriesInfo* otherSeries = other->GetParentSeries();
    const CString key = otherSeries != nullptr ? otherSeries->GetSeriesUID(0, -1) : CString();
    // The first offset recorded for a series stays until DeleteScoutSyncInfo. It is own minus
    // other: centres at z 50 and z 20 give 30, which added to a position in the other study gives
    // the one here.
    if (m_scoutSync.find(key.str()) == m_scoutSync.end()) {
        const CVVect4D offset = own->CalcImageCenter() - other->CalcImageCenter();
        m_scoutSync[key.str()] = std::make_unique<CVPoint3D<double>>(offset.x, offset.y, offset.z);
    }
    return 2;
}

// The map owns the point, so the caller must not delete it, and the pointer is dead once
// DeleteScoutSyncInfo has cleared the map. Null means that nothing is registered for the series.
CVPoint3D<double>* CVDataUnit::GetScoutSyncInfo(CString seriesUID)
{
    const auto found = m_scoutSync.find(seriesUID.str());
    return found != m_scoutSync.end() ? found->second.get() : nullptr;
}

int CVDataUnit::UnRegisterScoutSyncInfo()
{
    return DeleteScoutSyncInfo();
}

int CVDataUnit::DeleteScoutSyncInfo()
{
    m_scoutSync.clear();
    return 2;
}
