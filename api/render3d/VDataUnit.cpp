/*
 * Arranges the frames of a study, a series or a single instance into rows for display, and keeps
 * the volume data and parameters that belong to them. The constructors choose which frames go in;
 * later calls sort, fold or unfold the rows. A folded row can hold several frames, while an
 * unfolded one is read at column 0 alone. Row lookups end in FrameAt, which takes m_lock itself
 * and is also called by methods already holding it, so the lock must be re-entrant. A unit that
 * counted itself as a user of its study gives that reference back in the destructor.
 */
#include "api/render3d/VDataUnit.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/VParam3DMPR.h"
#include "api/framework/VParamColon.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVMemoryManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VParamBatch.h"
#include "api/render3d/IVEngine.h"
#include "api/render3d/VParamAnnotate3D.h"
#include "api/render3d/VParamCrop.h"
#include "api/render3d/VParamPath.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKOManager.h"
#include "base/Exception.h"

namespace dataunit {

// Showing instances whose hide flag is set.
constexpr int kPrivilegeShowHidden = 302;
// The default-layout option that makes thumbnails show the first image.
constexpr int kOptionThumbnailFirstImage = 7;

using corbant::ToInt;

} // namespace dataunit

void CVDataUnit::InitCommon(const CString& type)
{
    m_subjectType = kSubjectType;
    m_strType = type;
}

// Makes a unit of one row with one frame, the middle one of the instance: index 5 of 10 frames. If
// that frame is missing the first is tried, and if both are, the row stays empty but is still
// there.
CVDataUnit::CVDataUnit(CVDataInstanceInfo* instance)
{
    Lock lock(m_lock);
    InitCommon(L"DATA_UNIT");
    m_nSortType = m_nAppliedSortType = 10;
    m_nNoSequence = 1;
    if (instance == nullptr)
        return;
    m_pSeries = instance->GetParentSeries();
    m_pStudy = m_pSeries != nullptr ? m_pSeries->GetParentStudy() : nullptr;
    if (m_pStudy != nullptr) {
        // m_holdsStudy records that the count was raised, so that the destructor lowers it exactly
        // when this unit raised it.
        m_pStudy->ViewState().IncrementRefrenceCount();
        m_holdsStudy = true;
    }
    Row row;
    if (CVDataFrameInfo* frame = instance->GetFrameInfo(instance->GetFrameCount() / 2))
        row.push_back(frame);
    else if (CVDataFrameInfo* first = instance->GetFrameInfo(0))
        row.push_back(first);
    std::vector<Row> rows;
    rows.push_back(std::move(row));
    SetRows(std::move(rows));
    m_nTotalFrames = 1;
}

CVDataUnit::CVDataUnit() : m_pKOManager(std::make_unique<CVKOManager>())
{
    Lock lock(m_lock);
    InitCommon(L"DATA_UNIT");
    m_nSortType = 12;
    m_nAppliedSortType = 10;
}

// With thumbnail 0 the unit covers the frames of the whole study; otherwise it holds
// representative pictures chosen by BuildThumbnailRows.
CVDataUnit::CVDataUnit(CVDataStudyInfo* study, unsigned int volumeId, int thumbnail, int single)
    : m_pStudy(study), m_nVolumeID(volumeId)
{
    Lock lock(m_lock);
    InitCommon(L"DATA_THUMBNAIL");
    m_nSortType = m_nAppliedSortType = 10;
    if (m_pStudy == nullptr)
        return;
    m_pStudy->ViewState().IncrementRefrenceCount();
    m_holdsStudy = true;
    if (thumbnail == 0) {
        MakeCombineFoldedFrameArray();
        // The flag is cleared after the rows are built, so GetFrameInfo with a row and a column
        // answers for column 0 alone.
        m_nFolded = 0;
        m_nMultiFrame = 0;
        if (m_pStudy->GetOpenType() == 2) {
            m_nSortType = 9;
            SortInstance(9);
        }
        return;
    }
    BuildThumbnailRows(single);
}

// Gives one row for each series, in series order, or a single row for the whole study when single
// is set. A series without a usable picture still gets an empty row, so that a row's index stays
// equal to its series' index.
void CVDataUnit::BuildThumbnailRows(int single)
{
    std::vector<Row> rows;
    const auto frameRow = [](CVDataFrameInfo* frame) { return frame != nullptr ? Row(1, frame) : Row(); };
    if (single != 0) {
        // The middle is taken at each step: the middle series, its middle instance and that
        // instance's middle frame. A gap at any step leaves the single row empty.
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(m_pStudy->GetSeriesCount() / 2);
        CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(series->GetInstanceCount() / 2) : nullptr;
        rows.push_back(frameRow(instance != nullptr ? instance->GetFrameInfo(instance->GetFrameCount() / 2) : nullptr));
        SetRows(std::move(rows));
        m_nTotalFrames = 0;
        return;
    }
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    const bool showHidden = CheckPrivilege(dataunit::kPrivilegeShowHidden) != 0;
    for (int s = 0; s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        if (series == nullptr || series->GetInstanceInfo(0) == nullptr) {
            rows.emplace_back();
            continue;
        }
        bool useFirst = false;
        if (layout != nullptr) {
            CString value;
            // The option is looked up by modality followed by a bar, so the choice of first or
            // middle picture can differ between the series of one study.
            layout->GetDefaultLayoutOption(value, series->GetModality() + L"|", dataunit::kOptionThumbnailFirstImage);
            useFirst = value == L"1";
        }
        std::vector<int> visible;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance != nullptr && (instance->GetOldHide() == 0 || showHidden))
                visible.push_back(i);
        }
        // With some instances hidden, the choice is made among the visible ones: for visible = {1,
        // 4, 6} the middle is 4 and the first is 1. If none is visible the index stays 0, and the
        // series is represented by its first instance all the same.
        int index = 0;
        if (static_cast<int>(visible.size()) == series->GetInstanceCount())
            index = useFirst ? 0 : series->GetInstanceCount() / 2;
        else if (!visible.empty())
            index = visible[useFirst ? 0 : visible.size() / 2];
        CVDataInstanceInfo* instance = series->GetInstanceInfo(index);
        CVDataFrameInfo* frame = nullptr;
        if (instance != nullptr)
            frame = instance->GetFrameInfo(useFirst ? 0 : instance->GetFrameCount() / 2);
        rows.push_back(frameRow(frame));
    }
    SetRows(std::move(rows));
    m_nTotalFrames = 0;
}

// Builds a unit for one series, or for the whole study when the series UID is not found in it. An
// empty sequence UID marks the unit as having no sequence, which is what lets UpdateOrdinal
// renumber it.
CVDataUnit::CVDataUnit(CVDataStudyInfo* study, CString seriesUID, CString sequenceUID, unsigned int volumeId,
                       int sortType, int laterality)
    : m_pStudy(study), m_nVolumeID(volumeId)
{
    Lock lock(m_lock);
    InitCommon(L"DATA_UNIT");
    m_strSequenceUID = sequenceUID;
    m_nNoSequence = sequenceUID.IsEmpty() ? 1 : 0;
    m_nSortType = sortType;
    m_nLaterality = laterality;
    BuildSeriesUnit(seriesUID, sortType, -1, kFormSeries);
    // The laterality serves the build alone here, where CollectLaterality is given it; the two
    // constructors below leave their value in place.
    m_nLaterality = -1;
}

CVDataUnit::CVDataUnit(CVDataStudyInfo* study, CString seriesUID, unsigned int volumeId, CVPresentationStateAgent* agent)
    : m_pStudy(study), m_nVolumeID(volumeId)
{
    Lock lock(m_lock);
    InitCommon(L"DATA_UNIT");
    if (agent != nullptr) {
        // Each element is optional, but they are expected in this order: sort type, sequence UID,
        // laterality. The next tag is fetched only after a match, so a state that begins with the
        // sequence UID skips the first test and keeps the default sort type.
        int tag = agent->GetNextTag();
        if (tag == kTagSortType) {
            agent->LoadElement(m_nSortType);
            tag = agent->GetNextTag();
        }
        if (tag == kTagSequenceUID) {
            agent->LoadText(m_strSequenceUID);
            tag = agent->GetNextTag();
        }
        if (tag == kTagLaterality)
            agent->LoadElement(m_nLaterality);
    }
    m_nNoSequence = m_strSequenceUID.IsEmpty() ? 1 : 0;
    BuildSeriesUnit(seriesUID, m_nSortType, -1, kFormState);
}

CVDataUnit::CVDataUnit(CVDataStudyInfo* study, CString seriesUID, CString sequenceUID, unsigned int volumeId, void* node)
    : m_nVolumeID(volumeId)
{
    Lock lock(m_lock);
    InitCommon(L"DATA_UNIT");
    // Without a DataUnitInfo node the constructor stops before m_pStudy is set, leaving a unit
    // with no study and no rows.
    IXMLDOMNodePtr info =
        node != nullptr ? SelectSingleNode(*static_cast<IXMLDOMNodePtr*>(node), L"DataUnitInfo") : IXMLDOMNodePtr();
    if (!info)
        return;
    m_pStudy = study;
    CString text;
    m_nSortType = GetAttribute(info, L"SortType", text) ? dataunit::ToInt(text) : 0;
    // A missing attribute gives -1, which BuildSeriesUnit takes as leave to use the series' own
    // fold mode.
    const int foldMode = GetAttribute(info, L"Folded", text) ? dataunit::ToInt(text) : -1;
    m_nLaterality = GetAttribute(info, L"IMGLATSort", text) && !text.IsEmpty() ? dataunit::ToInt(text) : -1;
    m_strSequenceUID = sequenceUID;
    m_nNoSequence = sequenceUID.IsEmpty() ? 1 : 0;
    BuildSeriesUnit(seriesUID, m_nSortType, foldMode, kFormDemo);
}

// Gathers the instances marked left (0) or right (1), from the unit's series if it has one and
// otherwise from every series of the study. Any other code, such as the -1 for no choice, gives an
// empty list, and BuildSeriesUnit then goes on to its ordinary path.
std::vector<CVDataInstanceInfo*> CVDataUnit::CollectLaterality(int laterality) const
{
    std::vector<CVDataInstanceInfo*> collected;
    if (laterality != 0 && laterality != 1)
        return collected;
    const auto take = [&](CVDataSeriesInfo* series) {
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            if (instance != nullptr && !instance->GetImageLaterality().IsEmpty() &&
                LateralityCode(instance->GetImageLaterality()) == laterality)
                collected.push_back(instance);
        }
    };
    if (m_pSeries != nullptr) {
        take(m_pSeries);
    } else if (m_pStudy != nullptr) {
        for (int s = 0; s < m_pStudy->GetSeriesCount(); ++s)
            take(m_pStudy->GetSeriesInfo(s));
    }
    return collected;
}

// Takes one of three ways: rows of a chosen laterality, rows of the series found by its UID, or
// the combined rows of the whole study. The form tells who is building, which decides the sort
// order and the use of the sequence UID. Without a study it returns at once, and the parameters
// are not created.
void CVDataUnit::BuildSeriesUnit(const CString& seriesUID, int sortType, int foldMode, int form)
{
    const bool stateForm = form != kFormSeries;
    if (m_pStudy == nullptr)
        return;
    m_pStudy->ViewState().IncrementRefrenceCount();
    m_holdsStudy = true;
    m_pSeries = m_pStudy->GetSeriesInfo(seriesUID, 0);
    m_pKOManager = std::make_unique<CVKOManager>();
    m_pRootParam = std::make_unique<CVParameter>();
    // The parameters that receive this get a unit whose rows are not built yet, so their
    // constructors cannot count on any frames.
    CVParameter* addOns[] = {new CVParamCrop(this),    new CVParamAnnotate3D(),      new CVParamPath(this),
                             new CVParam3DMPR(),       new CVParamWindowingPreset(), new CVParamBatch(),
                             new CVParamColon()};
    for (CVParameter* addOn : addOns)
        m_pRootParam->AddComponent(addOn);
    m_pRootParam->Reset(0);
    const bool openType2 = m_pStudy->GetOpenType() == 2;
    const std::vector<CVDataInstanceInfo*> collected = CollectLaterality(m_nLaterality);
    if (!collected.empty()) {
        // The state forms show one picture per collected instance, its first frame. An instance
        // without one leaves an empty row.
        if (stateForm) {
            std::vector<Row> rows;
            for (CVDataInstanceInfo* instance : collected) {
                CVDataFrameInfo* frame = instance->GetFrameInfo(0);
                rows.push_back(frame != nullptr ? Row(1, frame) : Row());
            }
            SetRows(std::move(rows));
            m_nTotalFrames = m_nRows;
            m_nFolded = m_nMultiFrame = 0;
            SortInstance(m_nSortType);
        } else if (m_pSeries != nullptr) {
            m_nFolded = m_pSeries->State().GetSereisFoldMode();
            m_nMultiFrame = m_pSeries->IsMultiFrameSeries();
            if (m_nFolded != 0) {
                MakeFoldedFrameArray(&collected);
                m_bRowsJustBuilt = true;
                SortInstance(openType2 ? 9 : sortType);
            } else {
                MakeUnfoldedFrameArray(&collected);
            }
        } else {
            m_nMultiFrame = 0;
            MakeFoldedFrameArray(&collected);
            if (openType2) {
                m_nSortType = 9;
                SortInstance(9);
            }
        }
        // A laterality unit ends here, with parameters but without volume data or a volume object,
        // so m_pVolumeData may be null even in a unit that has a series.
        return;
    }
    if (m_pSeries != nullptr) {
        const int folded = foldMode >= 0 ? foldMode : m_pSeries->State().GetSereisFoldMode();
        m_nMultiFrame = m_pSeries->IsMultiFrameSeries();
        // Open type 2 forces order 9 for the plain series form only; a restored state or a demo
        // layout keeps the order it asked for.
        const int order = !stateForm && openType2 ? 9 : sortType;
        // For folded rows the build by number is tried first, and the build and sort below run
        // only if it reports failure. The second test of folded is needed because this condition
        // is also false after that build succeeds.
        if (folded != 0 && !MakeFoldedFrameArrayByNumber(order)) {
            MakeFoldedFrameArray(m_strSequenceUID);
            m_bRowsJustBuilt = true;
            SortInstance(order);
        } else if (folded == 0) {
            MakeUnfoldedFrameArray(form == kFormState ? CString() : m_strSequenceUID);
        }
        // Comes after the rows are built, because the image and frame counts handed over are taken
        // from them.
        m_pVolumeData = std::make_unique<CVVolumeData>(this, m_pSeries, m_nVolumeID);
        m_pVolumeData->SetImageCount(m_nRows);
        m_pVolumeData->SetFrameCount(m_nTotalFrames);
        m_pVolumeObject = std::make_unique<CVVolumeObject>(this);
        return;
    }
    m_nMultiFrame = 0;
    MakeCombineFoldedFrameArray();
    if (openType2) {
        m_nSortType = 9;
        SortInstance(9);
    }
    // No single series stands behind these rows, so an empty one is made for the volume data to
    // refer to. ApplyFrameMode also recognises a combined unit by this pointer.
    m_pCombinedSeries = std::make_unique<CVDataSeriesInfo>();
    m_pVolumeData = std::make_unique<CVVolumeData>(this, m_pCombinedSeries.get(), m_nVolumeID);
}

// The order of the teardown matters: observers are told while the unit is still whole, frames are
// released while the rows and the volume data can still name them, and the rows themselves go
// last.
CVDataUnit::~CVDataUnit()
{
    CVSubject::Notify(kNoticeGoing);
    if (m_pSeries != nullptr) {
        m_pSeries->State().SetSereisSortOrder(m_nSortType);
        m_pSeries->SetSeriesFoldMode(m_nFolded);
    }
    m_rowFrameCounts.clear();
    m_pKOManager.reset();
    m_pRootParam.reset();
    // Only a loaded volume has its frames released here. GetInstanceIndex turns each image number
    // into a row, so both the volume data and m_rows must still exist.
    if (m_pVolumeData != nullptr && m_pSeries != nullptr && m_pVolumeData->IsVolumeLoaded() != 0) {
        if (auto* memory = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager)) {
            for (int i = 0; i < m_pVolumeData->GetImageCount(); ++i) {
                const int row = m_pVolumeData->GetInstanceIndex(i);
                if (CVDataFrameInfo* frame = FrameAt(row, 0))
                    memory->ReleaseFrame(frame, 0);
            }
        }
    }
    // Goes before m_pCombinedSeries, whose address it was given when it was built.
    m_pVolumeData.reset();
    m_pVolumeObject.reset();
    m_pCombinedSeries.reset();
    CVDataStudyInfo* study = m_pStudy;
    // This unit's own reference is dropped first, so that a count of 0 in the next test means
    // nobody else is left.
    if (m_holdsStudy && study != nullptr)
        study->ViewState().DecrementRefrenceCount();
    // The study goes with its last user: another unit may still show it.
    if (m_nOwnsStudy != 0 && study != nullptr && study->ViewState().GetRefrenceCount() <= 0) {
        // Found through the rows, which is why DeleteFrameArray waits until the end.
        CVDataInstanceInfo* first = GetInstanceInfo(0u);
        if (first != nullptr && first->GetParentSeries() != nullptr)
            study->RemoveSeries(first->GetParentSeries());
        delete study;
    }
    DeleteScoutSyncInfo();
    DeleteFrameArray();
}

// Type 1 attaches an observer, type 2 detaches it and type 3 writes the root parameter's address
// to where data points; other types do nothing, and the answer is 1 in every case. For types 1 and
// 2 data must have been an IVObserver pointer when it became void*, because the cast back makes no
// adjustment for another base class.
int CVDataUnit::ProcessRelation(unsigned int type, void* data)
{
    if (type == 3) {
        // The caller's storage for the volume parameter, not an engine.
        if (data != nullptr)
            *static_cast<CVParameter**>(data) = m_pRootParam.get();
        return 1;
    }
    if (type != 1 && type != 2)
        return 1;
    // The relation manager hands over the engine's observer base.
    auto* observer = static_cast<IVObserver*>(data);
    if (type == 1)
        CVSubject::Attach(observer);
    else
        CVSubject::Detach(observer);
    return 1;
}

// Takes this unit out of every relation the manager lists for it, by setting the relation's data
// to null. An id of -1 ends the walk.
int CVDataUnit::CleanUp()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return 2;
    IVData* self = this;
    for (int relation = relations->GetFirstRelationID(self); relation != -1;
         relation = relations->GetNextRelationID(self))
        relations->SetData(relation, nullptr, 0);
    return 2;
}

// Gives null for a row or column out of range, so callers can pass an unchecked index. The lock
// covers the lookup, not the later use of the frame returned.
CVDataFrameInfo* CVDataUnit::FrameAt(int row, int column)
{
    Lock lock(m_lock);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    const Row& frames = m_rows[static_cast<size_t>(row)];
    return column >= 0 && column < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(column)] : nullptr;
}

CVDataFrameInfo* CVDataUnit::GetFrameInfo(unsigned int index)
{
    // Larger values would not fit the signed row index that FrameAt takes.
    return index > 0x7fffffffu ? nullptr : FrameAt(static_cast<int>(index), 0);
}

CVDataFrameInfo* CVDataUnit::GetFrameInfo(int row, int column)
{
    if (m_nFolded == 0 && column != 0)
        return nullptr;
    return FrameAt(row, column);
}

CVDataInstanceInfo* CVDataUnit::GetInstanceInfo(unsigned int index)
{
    CVDataFrameInfo* frame = GetFrameInfo(index);
    return frame != nullptr ? frame->GetParentInstance() : nullptr;
}

// Searches the study's series rather than the rows, so it also finds an instance that the unit
// does not show.
CVDataInstanceInfo* CVDataUnit::GetInstanceInfo(CString seriesUID, CString sopInstanceUID)
{
    CVDataSeriesInfo* series = m_pStudy != nullptr ? m_pStudy->GetSeriesInfo(seriesUID, 0) : nullptr;
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance != nullptr && instance->GetSOPInstanceUID() == sopInstanceUID)
            return instance;
    }
    return nullptr;
}

// For folded rows with counts this is the length of the row, and a row out of range throws.
// Otherwise it is the frame count of the instance behind the row, and a row out of range gives 0.
int CVDataUnit::GetNumOfFrame(int row)
{
    Lock lock(m_lock);
    if (m_nFolded != 0 && !m_rowFrameCounts.empty()) {
        if (row < 0 || row >= static_cast<int>(m_rowFrameCounts.size()))
            throw CInvalidArgException();
        // The row's own length: sorting moves rows, not their counts.
        return row < static_cast<int>(m_rows.size()) ? static_cast<int>(m_rows[static_cast<size_t>(row)].size()) : 0;
    }
    CVDataFrameInfo* frame = FrameAt(row, 0);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    return instance != nullptr ? instance->GetFrameCount() : 0;
}

// The order is also stored, because the destructor hands m_nSortType back to the series.
int CVDataUnit::ChangeSortingOrder(int sortType)
{
    m_nSortType = sortType;
    SortInstance(sortType);
    return 2;
}

// Answers 0 without touching the rows when the mode is already set or the unit is not multi-frame,
// and 2 otherwise. The rows are rebuilt from the series, or from the whole study for a combined
// unit.
int CVDataUnit::ApplyFrameMode(int folded)
{
    if (folded == m_nFolded || m_nMultiFrame == 0)
        return 0;
    Lock lock(m_lock);
    if (m_pSeries != nullptr) {
        if (folded != 0)
            MakeFoldedFrameArray(CString());
        else
            MakeUnfoldedFrameArray(CString());
    } else if (m_pCombinedSeries != nullptr) {
        if (folded != 0)
            MakeCombineFoldedFrameArray();
        else
            MakeCombineUnFoldedFrameArray();
    }
    return 2;
}

// Numbers the instances from 1 in row order. Rows without an instance use up no number: A, empty,
// B become 1 and 2. Where an instance fills several unfolded rows its last row counts, so three
// rows of A followed by one of B leave A with 3 and B with 4. A unit made for a sequence is left
// alone.
int CVDataUnit::UpdateOrdinal()
{
    if (m_nNoSequence == 0)
        return 2;
    Lock lock(m_lock);
    // Capped by the rows really present, since m_nTotalFrames may count more than the table holds.
    const int count = std::min<int>(m_nFolded != 0 ? m_nRows : m_nTotalFrames, static_cast<int>(m_rows.size()));
    int number = 1;
    for (int i = 0; i < count; ++i) {
        CVDataFrameInfo* frame = FrameAt(i, 0);
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        if (instance != nullptr)
            instance->Identity().SetOrdinal(number++);
    }
    return 2;
}

// Rebuilds the table with one frame per row, the instances of type 1 after all others and the
// existing order kept within each group. Folded rows T (type 1, two frames) and A (one frame)
// become A, T1, T2, with a total of 3. Empty rows and rows without an instance are dropped.
int CVDataUnit::SortMammoDataUnit()
{
    ZeltoTraceEx(L"CVMammoFunctionUnit:SortMammoDataUnit S\n");
    {
        Lock lock(m_lock);
        std::vector<CVDataFrameInfo*> others;
        std::vector<CVDataFrameInfo*> tomosynthesis;
        for (const Row& row : m_rows) {
            if (row.empty())
                continue;
            CVDataInstanceInfo* instance = row.front()->GetParentInstance();
            if (instance == nullptr)
                continue;
            std::vector<CVDataFrameInfo*>& target = instance->GetMammoMGType() == 1 ? tomosynthesis : others;
            // A folded row is expanded from its instance, while an unfolded one already stands for
            // a single frame.
            if (m_nFolded != 0) {
                Row frames;
                AppendFrames(instance, frames);
                target.insert(target.end(), frames.begin(), frames.end());
            } else {
                target.push_back(row.front());
            }
        }
        others.insert(others.end(), tomosynthesis.begin(), tomosynthesis.end());
        std::vector<Row> rows;
        rows.reserve(others.size());
        for (CVDataFrameInfo* frame : others)
            rows.emplace_back(1, frame);
        SetRows(std::move(rows));
        m_nTotalFrames = m_nRows;
        m_nFolded = 0;
        // The counts described the folded rows that have just been replaced.
        m_rowFrameCounts.clear();
    }
    ZeltoTraceEx(L"CVMammoFunctionUnit:SortMammoDataUnit E\n");
    return 2;
}

namespace dataunit {

// It is not enough for a function unit to be found for the data: it must also be showing. Without
// a layout manager the answer is 0.
int IsAnyShown(CVDataUnit* unit, std::initializer_list<const wchar_t*> names)
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return 0;
    for (const wchar_t* name : names) {
        CVFunctionUnit* shown = layout->FindFUOfData(unit, name);
        if (shown != nullptr && shown->IsShowFU() != 0)
            return 1;
    }
    return 0;
}

} // namespace dataunit

int CVDataUnit::IsDedicatedCVA()
{
    return dataunit::IsAnyShown(this, {L"CVA Graph", L"CVA Unfold", L"CVA Perpend"});
}

int CVDataUnit::IsDedicatedColon()
{
    return dataunit::IsAnyShown(this, {L"Colon", L"Mark"});
}

// The two arrays grow and are cleared together, so that one index names the UID and the type of
// the same series.
void CVDataUnit::AddMammoSeriesUIDArray(CString uid, int mgType)
{
    m_mammoSeriesUIDs.push_back(uid);
    m_mammoMGTypes.push_back(static_cast<unsigned int>(mgType));
}

void CVDataUnit::RemoveMammoSeriesUIDArray()
{
    if (m_mammoSeriesUIDs.empty())
        return;
    m_mammoSeriesUIDs.clear();
    m_mammoMGTypes.clear();
}

// An index out of range throws instead of giving an empty UID, and GetMammoMGType does the same.
CString CVDataUnit::GetMammoSeriesUID(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_mammoSeriesUIDs.size()))
        throw CInvalidArgException();
    return m_mammoSeriesUIDs[static_cast<size_t>(index)];
}

unsigned int CVDataUnit::GetMammoMGType(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_mammoMGTypes.size()))
        throw CInvalidArgException();
    return m_mammoMGTypes[static_cast<size_t>(index)];
}

// Ignores case and trailing blanks, but not leading ones: "r " gives 1 and " L" gives 255.
// CollectLaterality asks for 0 or 1 only, so an instance marked B (2) or with unknown text (255)
// is never collected.
int CVDataUnit::LateralityCode(const CString& text)
{
    CString trimmed = text;
    trimmed.TrimRight();
    if (trimmed.CompareNoCase(L"L") == 0)
        return 0;
    if (trimmed.CompareNoCase(L"R") == 0)
        return 1;
    if (trimmed.CompareNoCase(L"B") == 0)
        return 2;
    return 255;
}
