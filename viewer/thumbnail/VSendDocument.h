// The worklist document that hands images to the study list's DICOM send dialog (module
// message 1603): worklist/response(component)/study with the study's fields, its reports and
// one series of instances, each naming its file.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class CVDataInstanceInfo;
class CVDataStudyInfo;

class HALVEX_EXPORT CVSendDocument {
public:
    // The study's fields as the document lists them.
    struct StudyFields {
        CString uid;
        CString patientId;
        CString patientName;
        CString modality;
        CString date;
    };

    explicit CVSendDocument(const CString& component);

    IXMLDOMNodePtr GetStudy() const { return m_study; }
    IXMLDOMNodePtr GetSeries() const { return m_series; }
    void AddStudyFields(const StudyFields& fields);
    // access_no and study_key of the study record.
    void AddStudyKeys(const CVDataStudyInfo& study);
    // The series element that the instances go into.
    IXMLDOMNodePtr AddSeries();
    // Sends the document to the study list with the study's server data; 0 without a study list.
    int Send(void* serverData) const;

    // When the study was not opened from the main database: the timed viewer text 1331, true.
    static bool RefuseOutsideMainDatabase(const CVDataStudyInfo& study);

private:
    IXMLDOMNodePtr m_root;
    IXMLDOMNodePtr m_study;
    IXMLDOMNodePtr m_series;
};
