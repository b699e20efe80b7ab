// The report manager's document: the converted report with the page that shows it, and the
// entries of the report list the report came from. Opening a report turns its DICOM object
// into XML, that into the report's own XML form ("JqDCMSR.xsl") and that into the page
// ("SRReader.xsl"), all written into a folder of this run's own, removed when the document
// goes.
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

    BOOL OnOpenDocument(LPCWSTR path) override;
    // The title "name (id)" from the converted report's patient.
    void SetPatientTitle();
    BOOL SaveConvertedXml(const CString& path) const;
    // The folder of the run's files (mode 0700, with a trailing "/"), made when first asked;
    // empty when it cannot be made.
    const CString& GetRunFolder();

    // Appends one record per "srinfo" entry of the list file; the first non-empty file path
    // among them, or empty when the list does not load.
    CString ReadReportList(const CString& listPath);

    BOOL HasConvertedReport() const { return m_convertedReport != nullptr; }
    const CString& GetPagePath() const { return m_pagePath; }
    const CString& GetReportPath() const { return m_reportPath; }
    const CString& GetXmlPath() const { return m_xmlPath; }
    IXMLDOMDocumentPtr GetConvertedReport() const { return m_convertedReport; }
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
    // Reads the report as a DICOM file, else as a bare data set in implicit VR little
    // endian, and exports it; an empty handle when it is neither, with the reason.
    IXMLDOMDocumentPtr ExportReport(CString& reason) const;
    // Style sheets, page and pictures; a step that fails leaves the later ones undone.
    void WriteConversion(const IXMLDOMDocumentPtr& exported);

    IXMLDOMDocumentPtr m_convertedReport;
    CString m_reportPath;
    CString m_xmlPath;
    CString m_pagePath;
    CString m_runFolder;
    CString m_listPath;
    std::vector<std::unique_ptr<TorvelReportRecord>> m_records;
    BOOL m_bKeepList = FALSE;
};
