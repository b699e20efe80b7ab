// The study list's reader of one study's report node: the demographic fields, each report's
// fields, the reading and conclusion and the full saved report with its addenda, as display
// text. It reads only the node it is given; missing nodes read as empty text.
#pragma once

#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

namespace marnoc {

class CWLReportImplBase {
public:
    CWLReportImplBase();
    virtual ~CWLReportImplBase();
    CWLReportImplBase(const CWLReportImplBase&) = delete;
    CWLReportImplBase& operator=(const CWLReportImplBase&) = delete;

    // An empty key means the default: the last-listed key for the saved report and the
    // report fields, the first-listed one for the reading and the conclusion.
    virtual CString GetSavedReport(LPCWSTR key = nullptr);
    virtual CString GetReading(LPCWSTR key = nullptr);
    virtual CString GetConclusion(LPCWSTR key = nullptr, int unused = 0);
    // Asks the study-list module for the study's reports; it answers none, so the node is
    // emptied and the result is 0.
    virtual int LoadReport(LPCWSTR studyKey);

    CString GetPatientID() const;
    CString GetPatientName() const;
    CString GetPatientSex() const;
    CString GetPatientAge() const;
    CString GetStudyDttm() const;
    CString GetAccessionNo() const;
    CString GetStudyComment() const;
    CString GetUserComment() const;
    CString GetStudyStat() const;

    CString GetDictatorName(LPCWSTR key = nullptr) const;
    CString GetTranscriberName(LPCWSTR key = nullptr) const;
    CString GetCreatorName(LPCWSTR key = nullptr) const;
    CString GetCreationDttm(LPCWSTR key = nullptr) const;
    CString GetReviserName(LPCWSTR key = nullptr) const;
    CString GetApproverName(LPCWSTR key = nullptr) const;
    CString GetApprovalDttm(LPCWSTR key = nullptr) const;
    CString GetReportType(LPCWSTR key = nullptr) const;

    // The key list from "lookup_report", in its order.
    void LoadReportKey();
    // Every report from the last-listed key to the first, later ones with their addendum line.
    CString LoadSavedReport();
    static CString GetCRLF() { return L"\r\n"; }

    void SetReportNode(const IXMLDOMNodePtr& node) { m_pReportNode = node; }
    const IXMLDOMNodePtr& GetReportNode() const { return m_pReportNode; }
    const std::vector<CString>& GetReportKeys() const { return m_keys; }
    int GetTildeFlag() const { return m_nTilde; }
    int GetReportMode() const { return m_nReportMode; }

private:
    enum class TextKind { Unsupported, Plain, Document, Other, Empty };
    CString FirstKey() const;
    CString LastKey() const;
    IXMLDOMNodePtr ReportInfo(const CString& key) const;
    CString StudyField(LPCWSTR child) const;
    CString ReportField(LPCWSTR key, LPCWSTR child, bool last) const;
    TextKind KindOf(const CString& key) const;
    int StudyStatus() const;
    void ReadCountry();
    void FinishText(CString& text, bool trimLeadingDots) const;

    IXMLDOMNodePtr m_pReportNode;
    std::vector<CString> m_keys;
    int m_nTilde = 1;
    int m_nReportMode = 0;
};

} // namespace marnoc
