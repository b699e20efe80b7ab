// A request document of the viewer to the worklist side: root "worklist" with one "request"
// element whose attributes come in the order given (object, action, then the further ones)
// and whose children come in the fixed order folder_lock, demo_folder_key, study.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMDocument.h"

#include <utility>
#include <vector>

class CVDataStudyInfo;
class IXCommonModule;

namespace corbant {
constexpr int kMsgWorklistSearch = 1509;
constexpr int kMsgWorklistStateChange = 1756;
} // namespace corbant

class HALVEX_EXPORT CVWorklistRequest {
public:
    CVWorklistRequest(CString object, CString action);

    // The request for a study's related exams: "VIEWER" with id, related_open and, when the
    // study already lists related exams, skip_related.
    static CVWorklistRequest RelatedExams(const CVDataStudyInfo& study, CString action);
    // The state-change document: study_key and study_stat "210" directly under worklist.
    static IXMLDOMDocumentPtr StateChange(CString studyKey);

    void AddAttribute(CString name, CString value) { m_attributes.emplace_back(name, value); }
    void SetAction(CString action) { m_attributes[1].second = action; }
    // Empty texts leave the element out.
    void SetFolder(CString folderName) { m_strFolder = folderName; }
    void SetDemoFolderKey(CString key) { m_strDemoFolderKey = key; }
    // The study element: its key and, for a study of an outside system, its CS code and name;
    // pelidor_related "1" asks for the related studies on the medium.
    void SetStudy(CString studyKey, CString csCode, CString csName, bool relatedOnMedium, CString studyUID);
    void SetStudy(const CVDataStudyInfo& study, bool relatedOnMedium);

    // A new document with the declaration; empty when the document cannot be made.
    IXMLDOMDocumentPtr Build() const;
    // Sends the document with a new empty answer; the target's result, 0 without a target.
    int Send(IXCommonModule* target, UINT id, void* context);
    IXMLDOMDocumentPtr GetAnswer() const { return m_answer; }

private:
    std::vector<std::pair<CString, CString>> m_attributes;
    CString m_strFolder;
    CString m_strDemoFolderKey;
    bool m_hasStudy = false;
    CString m_strStudyKey;
    CString m_strCSCode;
    CString m_strCSName;
    bool m_relatedOnMedium = false;
    CString m_strStudyUID;
    IXMLDOMDocumentPtr m_answer;
};
