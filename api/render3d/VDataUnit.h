// What one view shows: the frames of a series, a sequence, a study or its thumbnails arranged
// in rows (one frame a row, or the frames of an instance or concatenation folded into one),
// ordered by one of the sort types. Views ask it for a row's decoded frame under their caller
// key; it keeps the key images selected in it, its saved state and scout-sync offsets.
#pragma once

#include "Keldra/KIObject.h"
#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "api/study/IVData.h"
#include "api/study/SequenceInfo.h"
#include "api/study/VDataUnitRow.h"
#include "base/CString.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDcmObject;
class CLImage;
class CLVolume;
class CVDataFrameInfo;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVKOManager;
class CVParameter;
class CVPresentationStateAgent;
class CVVolumeData;
class CVVolumeObject;
struct InstanceRowKey;
template <typename T>
struct CVPoint3D;

class CORBANT_EXPORT CVDataUnit : public IVData, public CVSubject {
public:
    static constexpr int kSubjectType = 13;
    // Told to the unit's observers as it goes, so that none keeps it to detach from later.
    static constexpr std::uint64_t kNoticeGoing = 13001;
    // Element tags of the unit's presentation-state blocks.
    enum : unsigned short {
        kTagParamBlock = 5847,
        kTagVolumeBlock = 5848,
        kTagSortType = 5849,
        kTagSequenceUID = 5850,
        kTagLaterality = 5851,
    };

    // One row: the middle frame of the instance.
    explicit CVDataUnit(CVDataInstanceInfo* instance);
    // Empty, filled by combining selected series.
    CVDataUnit();
    // Thumbnails of a study.
    CVDataUnit(CVDataStudyInfo* study, unsigned int volumeId, int thumbnail, int single);
    // A series (or, when no series has the UID, the whole study), sorted, of one laterality
    // when laterality is 0 or 1.
    CVDataUnit(CVDataStudyInfo* study, CString seriesUID, CString sequenceUID, unsigned int volumeId, int sortType,
               int laterality);
    // The same with sort type, sequence and laterality read from a presentation state.
    CVDataUnit(CVDataStudyInfo* study, CString seriesUID, unsigned int volumeId, CVPresentationStateAgent* agent);
    // The same with sort type, fold mode and laterality from a demo folder's "DataUnitInfo".
    CVDataUnit(CVDataStudyInfo* study, CString seriesUID, CString sequenceUID, unsigned int volumeId, void* node);
    CVDataUnit(const CVDataUnit&) = delete;
    CVDataUnit& operator=(const CVDataUnit&) = delete;
    ~CVDataUnit() override;

    // IVData.
    int ProcessRelation(unsigned int type, void* data) override;
    int CleanUp() override;
    int TransferData(const _CALLERID& caller, void* image, unsigned int imageType, int instanceIndex,
                     int frameIndex) override;
    CString GetType() override { return m_strType; }
    CString GetLoaderErrorMsg() override { return CString(); }
    int Attach(IVObserver* observer) override { return CVSubject::Attach(observer); }
    int Detach(IVObserver* observer) override { return CVSubject::Detach(observer); }

    // Frames and instances of the rows; null outside them or for a null row.
    CVDataFrameInfo* GetFrameInfo(unsigned int index);
    CVDataFrameInfo* GetFrameInfo(int row, int column);
    CVDataInstanceInfo* GetInstanceInfo(unsigned int index);
    CVDataInstanceInfo* GetInstanceInfo(CString seriesUID, CString sopInstanceUID);
    // Frames of the row; 0 for a row that does not exist.
    int GetNumOfFrame(int row);
    int ChangeSortingOrder(int sortType);
    int ApplyFrameMode(int folded);
    int UpdateOrdinal();
    int SortMammoDataUnit();
    int IsDedicatedCVA();
    int IsDedicatedColon();
    void AddMammoSeriesUIDArray(CString uid, int mgType);
    void RemoveMammoSeriesUIDArray();
    // CInvalidArgException outside the lists.
    CString GetMammoSeriesUID(int index) const;
    unsigned int GetMammoMGType(int index) const;
    int GetSizeMammoSeriesUIDArray() const { return static_cast<int>(m_mammoSeriesUIDs.size()); }
    void SetGlobalCaptureData(int owns) { m_nOwnsStudy = owns; }

    // The comparator of a sort type over two rows' first frames (null for a null row, which
    // sorts last): negative when a goes first, positive when b does, 0 when equal; 0 for a
    // type without comparator.
    static int CompareRows(int sortType, CVDataFrameInfo* a, CVDataFrameInfo* b);
    // "L" 0, "R" 1, "B" 2, anything else 255 (trailing blanks and case ignored).
    static int LateralityCode(const CString& text);

    // Decoded frames by caller (the loader answers at once or later through TransferData).
    static CString GetCallerIDString(unsigned int volumeId, const _CALLERID& caller, int instanceIndex,
                                     int frameIndex);
    CLImage* GetRawImage(int row, _CALLERID caller, int mode, bool notify, bool flag);
    CLImage* GetRawImage(int row, int column, _CALLERID caller, int mode);
    int ReleaseRawImage(const _CALLERID* callers, int count);
    int ReleaseRawImage(int row, _CALLERID caller);
    int ReleaseRawImage(int row, int column, _CALLERID caller);
    int SetRawImage(_CALLERID caller, CLImage* image, int instanceIndex, int frameIndex);
    int SetErrorImage(_CALLERID caller, int instanceIndex, int frameIndex);
    int RequestPreLoading(int start, int count);
    // The row nearest to the volume's slice, within half the slice gap; -1 when none is.
    int GetFrameIndexFromVolumeIndex(unsigned int slice);
    int SetRawVolume(unsigned int width, unsigned int height, unsigned int depth, CLVolume* volume, int flag);
    int ResetVolumeObject(unsigned int id);
    int ResetParameters(int id);
    // The overlay text of an attribute of the frame at (row, column); 0 when there is none.
    int GetDICOMInfo(unsigned int tag, int fromHeader, CString* text, int* row, int* column, CString* format);

    // Key images, saved state and scout synchronisation.
    int AddToKOSelectList(int row, int column);
    int DeleteFromKOSelectList(int row, int column);
    int LoadKOSelectList();
    int GetNumOfSelectedKO() const;
    // The marked key images as the document will reference them (none without a manager).
    std::vector<KIObject> GetSelectedKO() const;
    // 2 when stored; 0 when the save failed (the selection is kept) or the unit has no
    // key-object manager.
    int SaveCurrentKO(CString title, CString subTitle, CString description, CDcmObject* source);
    int SetGSPSObjectTag(CDcmObject* gsps);
    int ResetGSPSObjectTag();
    CString GetGSPSObjectTag(int index) const;
    int GetGSPSLink(int row, int frameKey, CDcmObject** objects, int& count);
    int SaveParam(CVPresentationStateAgent* agent);
    int LoadParam(CVPresentationStateAgent* agent);
    int SavePS(CVPresentationStateAgent* agent);
    int LoadPS(CVPresentationStateAgent* agent);
    int SaveParam(void* node);
    int LoadParam(void* node);
    void SaveDataUnitFromDamoFolder(void* node);
    int RegisterScoutSyncInfo(int row, CVDataFrameInfo* other);
    CVPoint3D<double>* GetScoutSyncInfo(CString seriesUID);
    int UnRegisterScoutSyncInfo();
    int DeleteScoutSyncInfo();

    CVDataStudyInfo* GetBaseStudy() const { return m_pStudy; }
    CVDataSeriesInfo* GetVolumeSeriesInfo() const { return m_pSeries; }
    CVVolumeData* GetVolumeData() const { return m_pVolumeData.get(); }
    CVVolumeObject* GetVolumeObject() const { return m_pVolumeObject.get(); }
    CVParameter* GetRootParameter() const { return m_pRootParam.get(); }
    CVKOManager* GetKOManager() const { return m_pKOManager.get(); }
    unsigned int GetVolumeID() const { return m_nVolumeID; }
    // Numbers a unit made empty before it is filled; the volume it makes later takes the number.
    void SetVolumeID(unsigned int id) { m_nVolumeID = id; }
    int IsDataMultiFrame() const { return m_nMultiFrame; }
    int IsFolded() const { return m_nFolded; }
    int GetNumOfInstance() const { return m_nRows; }
    int GetNumOfTotalFrames() const { return m_nTotalFrames; }
    int GetDataSortType() const { return m_nSortType; }
    int GetAppliedSortType() const { return m_nAppliedSortType; }
    int GetLateralityFilter() const { return m_nLaterality; }
    CString GetSequenceUID() const { return m_strSequenceUID; }
    int GetNumOfDimension() const { return m_nDimensions; }
    int GetCurDimensionIndex() const { return m_nDimensionIndex; }
    CString GetDimensionUID() const { return m_strDimensionUID; }
    int IsCombinedSelectedSeries() const { return m_nCombinedSelected; }

protected:
    using Row = CVDataUnitRow;
    using Lock = std::lock_guard<std::recursive_mutex>;

    void InitCommon(const CString& type);
    // The series constructors: plain, from a presentation state, from a demo folder.
    enum { kFormSeries, kFormState, kFormDemo };
    void BuildSeriesUnit(const CString& seriesUID, int sortType, int foldMode, int form);
    std::vector<CVDataInstanceInfo*> CollectLaterality(int laterality) const;
    void BuildThumbnailRows(int single);

    int DeleteFrameArray();
    int MakeFoldedFrameArray(CString sequenceUID);
    int MakeUnfoldedFrameArray(CString sequenceUID);
    // MakeFoldedFrameArray of the whole series and SortInstance(sortType) at once, reading only
    // the series' row keys; false (nothing done) where that does not apply.
    bool MakeFoldedFrameArrayByNumber(int sortType);
    int MakeFoldedFrameArray(const std::vector<CVDataInstanceInfo*>* list);
    int MakeUnfoldedFrameArray(const std::vector<CVDataInstanceInfo*>* list);
    int MakeCombineFoldedFrameArray();
    int MakeCombineUnFoldedFrameArray();
    int ArrangeFoldedFrameArray();
    int ArrangeUnFoldedFrameArray();
    int ArrangeCombineFoldedFrameArray();
    int ArrangeCombineUnFoldedFrameArray();
    int SortInstance(int sortType);
    // The frames of one instance, in frame order.
    static void AppendFrames(CVDataInstanceInfo* instance, Row& row);
    // The same from the instance's row key, which reads the instance only when the key says so.
    static void AppendFrames(const InstanceRowKey& key, Row& row);
    void AppendFrameRows(CVDataInstanceInfo* instance);
    void SetRows(std::vector<Row> rows);
    // The same for rows made one by one (a null row stands for a missing one).
    void SetRows(std::vector<std::unique_ptr<Row>> rows);
    CVDataFrameInfo* FrameAt(int row, int column);
    // The caller's parameter of its relation; null when there is none.
    static class IVParameter* CallerParameter(const _CALLERID& caller);
    static void Notify(const _CALLERID& caller, unsigned int paramId, void* image, int instanceIndex, int frameIndex);
    CLImage* Request(CVDataFrameInfo* frame, const _CALLERID& caller, int kind, int flag, int* accepted);
    int ReleaseOne(CVDataFrameInfo* frame, const _CALLERID& caller);
    void AddKOReference(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);

    CVDataStudyInfo* m_pStudy = nullptr;
    CVDataSeriesInfo* m_pSeries = nullptr;
    std::unique_ptr<CVDataSeriesInfo> m_pCombinedSeries;
    // Held by value, so that thousands of rows take no block each; an empty row is a missing one.
    std::vector<Row> m_rows;
    std::unique_ptr<CVVolumeData> m_pVolumeData;
    std::unique_ptr<CVVolumeObject> m_pVolumeObject;
    std::unique_ptr<CVParameter> m_pRootParam;
    std::unique_ptr<CVKOManager> m_pKOManager;
    unsigned int m_nVolumeID = 0;
    int m_nMultiFrame = 0;
    int m_nFolded = 0;
    int m_nRows = 0;
    int m_nTotalFrames = 0;
    std::vector<int> m_rowFrameCounts;
    int m_nNoSequence = 0;
    CString m_strSequenceUID;
    int m_nSortType = 0;
    int m_nAppliedSortType = 0;
    // Set by the constructor between building the rows and sorting them, so that the sort
    // takes the numbers the rows kept instead of reading every instance again.
    bool m_bRowsJustBuilt = false;
    std::map<std::wstring, std::unique_ptr<CVPoint3D<double>>> m_scoutSync;
    mutable std::recursive_mutex m_lock;
    CString m_strType;
    int m_nDimensions = 0;
    int m_nDimensionIndex = 0;
    CString m_strDimensionUID;
    int m_nCombinedSelected = 0;
    std::vector<CString> m_selectedSeriesUIDs;
    std::vector<CString> m_mammoSeriesUIDs;
    std::vector<unsigned int> m_mammoMGTypes;
    int m_nLaterality = -1;
    int m_nOwnsStudy = 0;
    CString m_gspsTags[5];
    bool m_holdsStudy = false;

public:
    // Shows one sequence (or, with an empty text, every image) of the unit's series or of its
    // combined selection; nothing without a study.
    int ChangeSequence(CString sequenceUID);
    // One row per frame of the dimension's instances, in dimension index order; 2.
    int ChangeDimension(CString dimensionUID);
    // The rows of the study's series of those UIDs, in that order (UIDs the study does not
    // hold are passed over); 0 without a study or UIDs. The unit's study becomes study.
    int MakeCombineSelectedSeries(CVDataStudyInfo* study, const std::vector<CString>* seriesUIDs);
    // "key|" per selected series the study still holds, in selection order.
    CString GenerateSelecteCombineUID();
    // One row per frame listed, with the dimension's UID and counts; 0 without a study or
    // frames (the rows stay as they were).
    int CreateDimension(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames, CString dimensionUID,
                        int dimensions, int currentDimension);
    int CreateDimensionThumbnail(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames,
                                 CString dimensionUID);

    // Sequences (passes) and C-sequences (positions across the passes): the series' own while
    // the unit shows one series, else those the unit found in its combined selection.
    int GetSequenceCount();
    int IsCSequence();
    // 1 after switching between the two lists; 0 without a current list.
    int ChangeSequenceMode();
    // Empty outside the current list.
    CString GetSequenceUID(int index);
    // -1 for an empty UID or no match; letter case ignored.
    int GetSequenceIndex(CString uid);
    // The members of a record of the current list (exact UID); null and 0 without one. The
    // arrays stay valid while the unit lives.
    CString* GetSequenceRefArr(CString uid, int& count);
    CString* GetSequenceRefSeriesArr(CString uid, int& count);
    // The C-sequence numbered 1000 + index.
    CString* GetCSequenceRefArrBySequencIndex(int index, int& count);
    CString* GetCSequenceRefSeriesArrBySequencIndex(int index, int& count);
    // The C-sequence that holds the row's instance; -1 without one.
    int GetCSequenceIndex(int row);
    // The record of the other list that holds the instance and its place there; empty and -1
    // without a current list.
    CString FindAlternateSequenceWithInstance(CString instanceUID, int* position);

protected:
    int SortDimension();
    // Negative when a's dimension index values come first, positive when b's, else 0.
    static int OrderingByDimension(CVDataFrameInfo* a, CVDataFrameInfo* b);
    void AppendSelectedSeriesRows();
    // The unit shows study from here and keeps it from closing while it does.
    void HoldStudy(CVDataStudyInfo* study);
    bool ShowsOneSeries() const { return m_pSeries != nullptr && m_nCombinedSelected == 0; }
    int AddSequenceInfo(std::vector<_SEQUENCE_INFO>* list, CString sequenceUID, CString instanceUID,
                        CString seriesUID, CVPoint3D<double> position, double spacing);
    void RemoveSequenceInfo();
    void RemoveCSequenceInfo();
    void MakeSequenceData();
    int MakeCSequenceDataFromSequenceData(std::vector<_SEQUENCE_INFO>* sequences,
                                          std::vector<_SEQUENCE_INFO>* cSequences);
    const _SEQUENCE_INFO* FindCurrentSequence(const CString& uid) const;
    const _SEQUENCE_INFO* FindCSequenceByIndex(int index) const;

    std::vector<_SEQUENCE_INFO> m_sequences;
    std::vector<_SEQUENCE_INFO> m_cSequences;
    std::vector<_SEQUENCE_INFO>* m_pCurrentSequenceSet = nullptr;
    // Lists given up by RemoveSequenceInfo: callers may still read their arrays.
    std::vector<std::vector<_SEQUENCE_INFO>> m_retiredSequenceSets;
    int MakeFrameRows(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames, const CString& uid);
};
