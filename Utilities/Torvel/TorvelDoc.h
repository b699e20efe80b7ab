// The report manager's document: the converted report with the page that shows it, and the
// entries of the report list the report came from.
#pragma once

#include "Torvel/TorvelReportRecord.h"

#include "ui/Document.h"
#include "xml/XMLDOMDocument.h"

#include <memory>
#include <vector>

class CTorvelDoc : public CDocument {
    DECLARE_DYNCREATE(CTorvelDoc)
public:
    CTorvelDoc();
    ~CTorvelDoc() override;

    // Appends one record per "srinfo" entry of the list file; the first non-empty file path
    // among them, or empty when the list does not load.
    CString ReadReportList(const CString& listPath);

    BOOL HasConvertedReport() const { return m_convertedReport != nullptr; }
    const CString& GetPagePath() const { return m_pagePath; }
    const CString& GetListPath() const { return m_listPath; }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }
    const TorvelReportRecord& GetRecord(int i) const { return *m_records[static_cast<size_t>(i)]; }
    // Set while the view opens another report of the list it shows.
    BOOL IsKeepList() const { return m_bKeepList; }
    void SetKeepList(BOOL keep) { m_bKeepList = keep; }

    void SetConvertedReport(IXMLDOMDocumentPtr report) { m_convertedReport = std::move(report); }
    void SetPagePath(const CString& path) { m_pagePath = path; }
    void SetListPath(const CString& path) { m_listPath = path; }
    void DropRecords() { m_records.clear(); }

private:
    IXMLDOMDocumentPtr m_convertedReport;
    CString m_pagePath;
    CString m_listPath;
    std::vector<std::unique_ptr<TorvelReportRecord>> m_records;
    BOOL m_bKeepList = FALSE;
};
