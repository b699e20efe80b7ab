// What the viewer keeps of an opened study beside its texts: the users' count, the selection
// and bookmark, the data UID that callers name it by, the layouts' words, the scout image and
// the ordinals of the 3D demo folder.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVStudyRecord;

class CORBANT_EXPORT CVStudyViewState {
public:
    // The bookmark is filed under the record's group id and study UID.
    explicit CVStudyViewState(const CVStudyRecord& record);
    CVStudyViewState(const CVStudyViewState&) = delete;
    CVStudyViewState& operator=(const CVStudyViewState&) = delete;

    // Hands the bookmark to the data manager's store and keeps it as the local one.
    void SetBookmark(int bookmark);
    // 1 when the store holds the study or the local bookmark is set.
    int GetBookmark() const;

    void IncrementRefrenceCount() { ++m_nRefCount; }
    void DecrementRefrenceCount() { --m_nRefCount; }
    int GetRefrenceCount() const { return m_nRefCount; }
    int GetLocalBookmark() const { return m_nLocalBookmark; }
    unsigned int GetDataUID() const { return m_nDataUID; }
    // For a record that stands for one a caller names by its data UID (a test's study).
    void SetDataUID(unsigned int uid) { m_nDataUID = uid; }
    int GetSelectedFlag() const { return m_nSelected; }
    void SetSelectedFlag(int flag) { m_nSelected = flag; }
    int GetCurrent3DSeriesIndex() const { return m_nCurrent3DSeriesIndex; }
    void SetCurrent3DSeriesIndex(int index) { m_nCurrent3DSeriesIndex = index; }
    CString GetExternalOpenType() const { return m_strExternalOpenType; }
    void SetExternalOpenType(CString type) { m_strExternalOpenType = type; }
    int GetHSMStatus() const { return m_nHSMStatus; }
    void SetHSMStatus(int status) { m_nHSMStatus = status; }
    void SetScoutImage(CString sopInstanceUID, CString seriesUID);
    void GetScoutImage(CString& sopInstanceUID, CString& seriesUID) const;
    int GetDemoOrdinal() const { return m_nDemoOrdinal; }
    void SetDemoOrdinal(int ordinal) { m_nDemoOrdinal = ordinal; }
    int GetDemoOrdinalCount() const { return m_nDemoOrdinalCount; }
    void SetDemoOrdinalCount(int count) { m_nDemoOrdinalCount = count; }
    // Whether a layout shows the study (0: not shown), and its state (3 and 4: the study's
    // files are reachable where they lie).
    int GetDisplayWord() const { return m_nDisplayWord; }
    void SetDisplayWord(int word) { m_nDisplayWord = word; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }
    // The state a record built from a worklist answer starts in.
    void Reset();

private:
    const CVStudyRecord& m_record;
    int m_nRefCount = 0;
    int m_nLocalBookmark = 0;
    unsigned int m_nDataUID = 0;
    int m_nSelected = 0;
    int m_nCurrent3DSeriesIndex = -1;
    CString m_strExternalOpenType;
    int m_nHSMStatus = 0;
    CString m_strScoutSOPInstanceUID;
    CString m_strScoutSeriesUID;
    int m_nDemoOrdinal = 0;
    int m_nDemoOrdinalCount = 0;
    int m_nDisplayWord = 0;
    int m_nState = 0;
};
