// The record of one series of a study: its attributes, its instances in display order under a
// re-entrant lock, the index from SOP instance UID to list position, and the two groupings of
// repeated passes over the same slice positions (sequences and C-sequences).
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VPoint3D.h"
#include "api/study/SequenceInfo.h"
#include "api/study/SopIndexMap.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CDcmObject;
class CVDataInstanceInfo;
class CVDataStudyInfo;
class CVSeriesRowKeys;
struct InstanceRowKey;
struct _CALLERID;
template <typename T>
class CVAVLTree;

class CORBANT_EXPORT CVDataSeriesInfo {
public:
    CVDataSeriesInfo();
    // From a worklist "series" element.
    CVDataSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study, int openMode, CString onlyInstanceUID,
                     int skipMultiFrameInstances);
    // From Part 10 files; files that cannot be read as DICOM are left out.
    CVDataSeriesInfo(CString* filePaths, int fileCount, CVDataStudyInfo* study);
    CVDataSeriesInfo(const CVDataSeriesInfo&) = delete;
    CVDataSeriesInfo& operator=(const CVDataSeriesInfo&) = delete;
    virtual ~CVDataSeriesInfo();

    virtual CString GetSeriesUID(int original, int index);
    virtual CString GetRealModality() { return m_strModality; }

    // Building and refreshing.
    int CreateInstance(IXMLDOMNodePtr seriesNode, int openMode);
    int ParseSeriesInfo(IXMLDOMNodePtr seriesInfoNode);
    int ParseSeriesFilter(IXMLDOMNodePtr filterNode);
    int ParseSeriesDICOMDIRInfo(CDcmObject* record);
    void RefreshSeriesInfo(IXMLDOMNodePtr seriesNode);

    // Instances.
    CVDataInstanceInfo* GetInstanceInfo(int index);
    // GetInstanceInfo of every index below GetInstanceCount, taken under one lock.
    std::vector<CVDataInstanceInfo*> GetInstanceInfos();
    CVDataInstanceInfo* GetInstanceInfo(CString sopInstanceUID);
    CVDataInstanceInfo* GetInstanceInfoByKey(CString instanceKey);
    int GetInstanceCount() const { return m_nInstanceCount; }
    int GetConcateImageCount() const { return m_nConcateImageCount; }
    int GetShownImageCount() const { return m_nShownImageCount; }
    int GetViewedFrameCount();
    // The row keys of the listed instances, in list order; valid while lock (taken here on
    // the series) is held.
    const std::vector<InstanceRowKey>& LockInstanceRowKeys(std::unique_lock<std::recursive_mutex>& lock);
    // Called by an instance of this series whenever its number or frames change.
    void InstanceKeysChanged() { m_keysRevision.fetch_add(1, std::memory_order_release); }
    // Lists the instance; it is owned here only when its parent series is this one.
    void AddInstance(CVDataInstanceInfo* instance);
    void RemoveMultiFrameInstanceInfo();
    void RemoveInstanceInfoExpectParam(CVDataInstanceInfo* keep);
    void RemoveInstanceInfoAll();
    int UnloadInstanceMemory();
    void CalcConcateImageCount();
    // Position of the SOP index entry of a UID; -1 when it has none.
    int FindSOPIndex(const CString& sopInstanceUID);

    // Combined series: ownership passes to this series.
    void AddSeries(CVDataSeriesInfo* series);
    // A combined series that another series owns: listed here, never deleted here.
    void AddSeriesReference(CVDataSeriesInfo* series);
    int GetCombineSeriesCount() const { return static_cast<int>(m_combinedSeries.size()); }
    CVDataSeriesInfo* GetCombinedSeriesInfo(int index);

    // Attributes.
    CVDataStudyInfo* GetParentStudy() const { return m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_pParentStudy = study; }
    const CString& GetStudyUID() const { return m_strStudyUID; }
    void AddInstanceUID(CString text) { m_strSeriesUID += text; }
    CString GetSeriesNO() const { return m_strSeriesNo; }
    const CString& GetModality() const { return m_strModality; }
    void SetModality(CString modality) { m_strModality = modality; }
    CString GetSeriesDate() const { return m_strSeriesDate; }
    CString GetSeriesKey() const { return m_strSeriesKey; }
    CString GetSeriesDescription() const { return m_strSeriesDescription; }
    CString GetBodyPart() const { return m_strBodyPart; }
    void SetBodyPart(CString bodyPart) { m_strBodyPart = bodyPart; }
    CString GetAccessionNum() const { return m_strAccessionNumber; }
    CString GetManufacturer() const { return m_strManufacturer; }
    CString GetStationName() const { return m_strStationName; }
    CString GetModelName() const { return m_strModelName; }
    CString GetReferringPhysician() const { return m_strReferringPhysician; }
    CString GetSpatialResolution() const { return m_strSpatialResolution; }
    CString GetPatientPosition() const { return m_strPatientPosition; }
    CString GetSeriesInfoExSize() const { return m_strSeriesInfoExSize; }
    CString GetSeriesLaterality() const { return m_strLaterality; }
    CString GetSeriesViewPos() const { return m_strViewPosition; }
    CString GetSeriesProtocolName() const { return m_strProtocolName; }
    CString GetVerifyTime() const { return m_strVerifyTime; }
    int GetStatus() const { return m_nStatus; }
    int ModifyStatus(int clearBits, int setBits);
    int IsOpenedSeries() const { return m_nOpened; }
    int IsKOSeries() const { return m_nKeyObject; }
    int IsMultiFrameSeries() const { return m_nMultiFrame; }
    void SetMultiFrameFlag(int flag) { m_nMultiFrame = flag; }
    int GetKOInfo(CString& title, CString& modifier, CString& observer, CString& description,
                  CString& observationTime) const;
    int GetSeriesSortOrder() const { return m_nSortOrder; }
    void SetSereisSortOrder(int order) { m_nSortOrder = order; }
    int GetSereisFoldMode() const { return m_nFoldMode; }
    void SetSeriesFoldMode(int mode) { m_nFoldMode = mode; }
    int IsPSUpdated() const { return m_nPSUpdated; }
    void SetPSUpdatedFlag(int updated) { m_nPSUpdated = updated; }
    int IsOrdinalUpdated() const { return m_nOrdinalUpdated; }
    void SetOrdinalUpdatedFlag(int updated);
    CString GetMagneticFieldStrength();
    void SetMagneticFieldStrength(CString value) { m_strMagneticFieldStrength = value; }
    void SetFMXType(int type) { m_nFMXType = type; }
    int IsFMXType() const { return m_nFMXType; }
    void Set3BiteWing(int flag) { m_n3BiteWing = flag; }
    int Get3BiteWing() const { return m_n3BiteWing; }
    // The four bite-wing slide slots (1 to 4) of a dental template and how many are filled.
    // 1 when the slot was newly marked.
    int MarkBiteWingSlot(int slot)
    {
        if (slot < 1 || slot > 4 || m_biteWingSlots[slot - 1] != 0)
            return 0;
        m_biteWingSlots[slot - 1] = 1;
        ++m_nBiteWingSlotCount;
        return 1;
    }
    int IsBiteWingSlotMarked(int slot) const { return slot >= 1 && slot <= 4 ? m_biteWingSlots[slot - 1] : 0; }
    int GetBiteWingSlotCount() const { return m_nBiteWingSlotCount; }
    void SetFrameOfReferenceUID(CString uid);
    CString GetFrameOfReferenceUID();
    CString LoadFrameOfReferenceUID(CVDataInstanceInfo* instance);
    int GetMinOrdinal() const { return m_nMinOrdinal; }
    int SetMinOrdinal();
    int IsFilterUpdated() const { return m_nFilterUpdated; }
    void SetFilterUpdatedFlag(int updated) { m_nFilterUpdated = updated; }
    CString GetFMXTemplateType() const { return m_strFMXTemplateType; }
    void SetFMXTemplateType(CString type) { m_strFMXTemplateType = type; }
    int GetFilterType() const { return m_nFilterType; }
    void SetFilterType(int type) { m_nFilterType = type; }
    int GetFilterStrength() const { return m_nFilterStrength; }
    void SetFilterStrength(int strength) { m_nFilterStrength = strength; }
    int GetOriginalFilterType() const { return m_nOriginalFilterType; }
    int GetOriginalFilterStrength() const { return m_nOriginalFilterStrength; }
    int GetSeriesIndex(int original);
    CString GetDICOMSavePath();
    int IsNonImageSeries();
    int Is3DPossible();
    int CopyStringData(CVDataSeriesInfo* target);

    // Sequences.
    int GetSequenceCount();
    CString GetSequenceUID(int index);
    int GetSequenceIndex(CString uid);
    // The arrays stay readable for as long as the series lives, also after the sequences
    // are rebuilt.
    CString* GetSequenceRefArr(CString uid, int& count);
    CString* GetSequenceRefSeriesArr(CString uid, int& count);
    CString* GetCSequenceRefArrBySequencIndex(int index, int& count);
    CString* GetCSequenceRefSeriesArrBySequencIndex(int index, int& count);
    int GetCSequenceIndex(CVDataInstanceInfo* instance);
    CString FindAlternateSequenceWithInstance(CString instanceUID, int* position);
    int ChangeSequenceMode();
    int IsCSequence() const;
    int SortInstanceByImageNo();
    int SortInstanceByOrdinal();
    int FindSliceGap(std::vector<CVDataInstanceInfo*>& instances, double* gap);

    // Thumbnails and presentation states.
    void* GetThumbnail(const _CALLERID& caller);
    int ReleaseThumbnail(const _CALLERID& caller);
    int PutGSPSLink(const CString& sopInstanceUID, int first, int second);
    int WritePSInfo(IXMLDOMNodePtr parent);

protected:
    friend class CVDataStudyInfo;
    using SequenceSet = std::vector<_SEQUENCE_INFO>;
    using Lock = std::lock_guard<std::recursive_mutex>;

    int ReadDICOMAsRaw(const CString& path, unsigned char*& data, unsigned long& length);
    void MakeSequenceData();
    int ReflashSequenceData();
    void RemoveSequenceInfo();
    void RemoveCSequenceInfo();
    int AddSequenceInfo(SequenceSet* set, CString sequenceUID, CString instanceUID, CVPoint3D<double> position,
                        double spacing);
    // False for passes that do not line up with the first; the C-sequences are then empty.
    bool MakeCSequenceDataFromSequenceData(SequenceSet* sequences, SequenceSet* cSequences);

    void SetDefaults();
    void NewSOPIndex();
    void ReadWorklistSeries(const IXMLDOMNodePtr& seriesNode, int openMode, const CString& onlyInstanceUID,
                            int skipMultiFrameInstances, int* presentationStates);
    // The open flag, the study's UID and the series' own worklist elements; whether the
    // series' UID was among them.
    bool ReadSeriesElements(const IXMLDOMNodePtr& seriesNode);
    void ReadPlainInstances(const IXMLDOMNodeListPtr& nodes, int openMode, const CString& onlyInstanceUID,
                            int skipMultiFrameInstances, int* presentationStates);
    void ReadHeaderInstances(const IXMLDOMNodeListPtr& nodes, int openMode);
    void ReadFirstFileAttributes(CDcmObject* object);
    std::unique_ptr<CVDataInstanceInfo> ReadInstanceFile(int index, const CString& path, int* presentationStates);
    std::unique_ptr<CVDataInstanceInfo> NewWorklistInstance(int index, const IXMLDOMNodePtr& node, int openMode);
    CDcmObject* RequestHeader(CVDataInstanceInfo* instance, int code);
    void ParseOphthalmicHeader(CVDataInstanceInfo* instance, const CString& sopClass);
    void FixSeriesUID();
    void BuildSOPIndexFrom(int first);
    void UpdateSOPIndexPositions();
    // Appends an instance this series made; the series owns it from then on.
    void ListOwn(std::unique_ptr<CVDataInstanceInfo> instance);
    template <typename Keep>
    void RemoveInstances(Keep keep, bool multiFrameOnly);
    void AfterRemoval();
    template <typename Key>
    void SortInstances(Key key);
    void CollectCandidates(std::vector<CVDataInstanceInfo*>& candidates, bool* multiFrame);
    const SequenceSet* AlternateSet() const;
    const _SEQUENCE_INFO* FindCurrentEntry(const CString& uid) const;
    const _SEQUENCE_INFO* FindCSequenceByIndex(int index) const;
    CVDataInstanceInfo* ThumbnailInstance();
    CString ThumbnailCallerText(const _CALLERID& caller, int frame) const;

    CVDataStudyInfo* m_pParentStudy = nullptr;
    CString m_strStudyUID;
    CString m_strSeriesUID;
    CString m_strOriginalSeriesUID;
    CString m_strSeriesNo;
    CString m_strModality;
    CString m_strSeriesDate;
    CString m_strSeriesKey;
    CString m_strSeriesDescription;
    CString m_strBodyPart;
    CString m_strAccessionNumber;
    std::vector<CVDataInstanceInfo*> m_instances;  // in list order: this series' and other series'
    std::vector<std::unique_ptr<CVDataInstanceInfo>> m_ownInstances;  // those whose parent is this
    std::unique_ptr<CVAVLTree<_SOPINDEXMAP>> m_pSOPIndex;
    std::unique_ptr<CVSeriesRowKeys> m_pRowKeys;  // made on first use
    std::atomic<unsigned> m_keysRevision{0};
    int m_nInstanceCount = 0;
    int m_nConcateImageCount = 0;
    int m_nShownImageCount = 0;
    int m_nStatus = 0;
    int m_nOpened = 1;
    int m_nKeyObject = 0;
    int m_nMultiFrame = 0;
    CString m_strKOTitle;
    CString m_strKOModifier;
    CString m_strKOObserver;
    CString m_strKODescription;
    CString m_strKOObservationTime;
    int m_nSortOrder = 10;
    int m_nFoldMode = 1;
    int m_nPSUpdated = 0;
    int m_nOrdinalUpdated = 0;
    std::recursive_mutex m_lock;
    CString m_strManufacturer;
    CString m_strStationName;
    CString m_strModelName;
    CString m_strReferringPhysician;
    CString m_strSpatialResolution;
    CString m_strPatientPosition;
    CString m_strSeriesInfoExSize;
    SequenceSet* m_pCurrentSequenceSet = nullptr;
    SequenceSet m_sequences;
    SequenceSet m_cSequences;
    // Sets discarded by RemoveSequenceInfo: callers may still hold their arrays.
    std::vector<SequenceSet> m_retiredSequenceSets;
    CString m_strMagneticFieldStrength;
    int m_nFMXType = 0;
    int m_n3BiteWing = 0;
    int m_biteWingSlots[4] = {0, 0, 0, 0};
    int m_nBiteWingSlotCount = 0;
    CString m_strFrameOfReferenceUID;
    int m_nMinOrdinal = 1;
    int m_nFilterUpdated = 0;
    std::vector<CVDataSeriesInfo*> m_combinedSeries;  // owned ones and references, in the order added
    std::vector<std::unique_ptr<CVDataSeriesInfo>> m_ownedCombined;
    CString m_strLaterality;
    CString m_strViewPosition;
    CString m_strProtocolName;
    CString m_strVerifyTime;
    CString m_strFMXTemplateType;
    int m_nFilterType = 5;
    int m_nFilterStrength = 0;
    int m_nOriginalFilterType = 5;
    int m_nOriginalFilterStrength = 0;
};

// One of the seven SOP classes that never show as images (spectroscopy, structured reports,
// key object selection).
CORBANT_EXPORT bool IsNonImageSOPClass(const CString& sopClassUID);
