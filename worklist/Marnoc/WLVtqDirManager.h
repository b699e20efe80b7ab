// The working part of the DICOMDIR component: keeps the folder of the medium that the
// connection named, reads the DICOMDIR anew for every request (the first after a connection
// takes the connection's read while the file's bytes are unchanged) and answers the worklist
// searches and the viewer's listings from its records.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "Marnoc/WLInsideMedium.h"
#include "base/CString.h"

#include <memory>
#include <string>
#include <vector>

class CDcmApp;
class CDcmDir;
class CDcmDirRecord;
class CDcmObjectCommon;
class CWLVtqDcmDir;
class IXMLDOMNodePtr;
class IXMLDOMDocumentPtr;
class IXMLDOMNodeListPtr;

class MARNOC_EXPORT CWLVtqDirManager {
public:
    // The number of fields a search can select, in the order of the field names.
    static constexpr int kFieldCount = 16;
    enum Field {
        FieldPatientName,
        FieldPatientId,
        FieldPatientSex,
        FieldPatientBirth,
        FieldStudyDate,
        FieldAccessNo,
        FieldStudyDesc,
        FieldStudyUid,
        FieldStudyId,
        FieldModality,
        FieldSeriesNo,
        FieldSeriesUid,
        FieldSeriesDesc,
        FieldFileId,
        FieldSopInstanceUid,
        FieldImageNo
    };

    explicit CWLVtqDirManager(CWLVtqDcmDir* owner);
    virtual ~CWLVtqDirManager();
    CWLVtqDirManager(const CWLVtqDirManager&) = delete;
    CWLVtqDirManager& operator=(const CWLVtqDirManager&) = delete;

    // 0 connected (or disconnected), 2 when the DICOMDIR cannot be read.
    int HandleConnection(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response);
    // 0 answered, 1 cancelled, 2 failed; DOM errors and a request without request element
    // raise _com_error.
    int Dispatch(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response);

    bool OpenDicomdir();
    void CloseDicomdir();
    // The path of the DICOMDIR for the drive text.
    CString DicomdirPath() const;
    CString ReadValueFromReferencedFile(CDcmDirRecord& record, unsigned long tag);
    // The drive text, "/" and the record's Referenced File ID values joined by "/"; empty when
    // the id could name a file outside the medium, and then `refusal` says so
    // ("IMG1: its file ID ..\x\IMG1 leads outside the medium (/media/disc/DICOMDIR)").
    CString FileLocation(CDcmDirRecord& record, CString* refusal = nullptr) const;
    // file_location, and file_problem when the file was refused.
    void AppendFileLocation(CDcmDirRecord& record, const IXMLDOMNodePtr& element) const;

    int ReadFetchOptions(const IXMLDOMNodePtr& request);
    bool IsTypeAll(const IXMLDOMNodePtr& request) const;
    void ReadFieldSelection(const IXMLDOMNodePtr& request);
    void ReadConditions(const IXMLDOMNodePtr& request);
    CString ReadConditionText(const IXMLDOMNodePtr& node, const CString& name) const;
    void CollectConditionTexts(const IXMLDOMNodePtr& node, const CString& xpath);
    void FlushBatch(const IXMLDOMNodePtr& answer);

    int SearchPatients(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response);
    void SearchLevel(CDcmDirRecord& parent, const IXMLDOMNodePtr& answer);
    void ListStudiesOfPatient(CDcmDirRecord& patient, const IXMLDOMNodePtr& element);
    void ListSeriesOfStudy(CDcmDirRecord& study, const IXMLDOMNodePtr& element);
    void ListInstancesOfSeries(CDcmDirRecord& series, const IXMLDOMNodePtr& element);
    int ListStudiesForViewer(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response);
    int ListFilesForViewer(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response);

    const CString& GetDrive() const { return m_strDrive; }
    int GetFetchCount() const { return m_nFetchCount; }
    int GetEventCount() const { return m_nEventCount; }
    bool IsEventCountGiven() const { return m_bEventCount; }
    bool IsNewSearch() const { return m_bNewSearch; }
    bool IsFieldSelected(int field) const { return field >= 0 && field < kFieldCount && m_bFields[field]; }
    const CString& GetPatientIdCondition() const { return m_strPatientId; }
    const CString& GetPatientNameCondition() const { return m_strPatientName; }
    const std::vector<CString>& GetStudyUidList() const { return m_studyUids; }

private:
    // With keep, a read of a file whose bytes stayed the same while it was read is kept open
    // for the next open.
    bool OpenDicomdir(bool keep);
    // True when the kept read is of that path and the file still holds its bytes (it stays
    // kept with keep); a kept read of other bytes is closed.
    bool TakeKeptDicomdir(const CString& path, bool keep);
    // Opens the DICOMDIR and reads it a second time, as every answer starts.
    bool StartAnswer();
    IXMLDOMNodePtr CreateResponseElement(const IXMLDOMDocumentPtr& response);
    void CheckBatch(int& sinceBatch, const IXMLDOMNodePtr& answer);
    void CountRecord();
    CString StudyUid(CDcmDirRecord& study);
    // The Referenced File ID as a path below the medium, or false when it has none usable.
    bool ReferencedPath(CDcmDirRecord& record, int maxValues, CString& relative) const;
    // The Referenced File ID's values, trimmed, at most maxValues; false when it has none.
    bool FileIdComponents(CDcmDirRecord& record, int maxValues, std::vector<CString>& components) const;
    bool StaysInsideMedium(const CString& path) const;

    void AppendPatient(CDcmDirRecord& record, const IXMLDOMNodePtr& response);
    void AppendFlatStudy(CDcmDirRecord& record, const IXMLDOMNodePtr& answer);
    void AppendFlatSeries(CDcmDirRecord& record, const IXMLDOMNodePtr& answer);
    void AppendFlatInstance(CDcmDirRecord& record, const IXMLDOMNodePtr& answer);
    void AppendFileFields(CDcmDirRecord& record, const IXMLDOMNodePtr& element);
    void ListViewerStudy(CDcmDirRecord& patient, CDcmDirRecord& study, const IXMLDOMNodePtr& studyEntry,
                         const IXMLDOMNodePtr& response);
    void ListViewerFiles(CDcmDirRecord& patient, const IXMLDOMNodePtr& patientEntry, const IXMLDOMNodePtr& response);

    CDcmApp* m_pApp = nullptr;
    std::unique_ptr<CDcmDir> m_pDir;
    // Set while the open DICOMDIR has been read: an answer starts on it without a second read.
    bool m_bDirRead = false;
    // Why the last read of the DICOMDIR failed, in the study list's words; empty after a read.
    CString m_strReadRefusal;
    // The bytes of the connection's read, kept open for the next answer; empty when none is.
    std::string m_keptDicomdir;
    CString m_strKeptPath;
    CWLVtqDcmDir* m_pOwner = nullptr;

    CString m_strPatientId;
    CString m_strPatientName;
    CString m_strStudyUid;
    CString m_strSeriesUid;
    CString m_strInstanceUid;
    CString m_strPatientSex;
    CString m_strBirthDate;
    std::vector<CString> m_studyUids;
    bool m_bFields[kFieldCount] = {};

    int m_nFetchCount = 0;
    int m_nEventCount = 0;
    bool m_bEventCount = false;
    bool m_bNewSearch = true;
    CString m_strObject;

    CString m_strDrive;
    // Answers for the files of the request being answered (asked from the const readers).
    mutable CWLInsideMedium m_inside;
    CString m_strUserId;
    CString m_strComponentId;
    CString m_strName;

    int m_nPatients = 0;
    int m_nPatientsSinceBatch = 0;
    int m_nRecords = 0;
    int m_nRecordsSinceBatch = 0;
};
