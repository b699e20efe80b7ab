#include "Torvel/TorvelDoc.h"

#include "api/xmlhelpers/XmlHelpers.h"

IMPLEMENT_DYNCREATE(CTorvelDoc, CDocument)

CTorvelDoc::CTorvelDoc() = default;
CTorvelDoc::~CTorvelDoc() = default;

CString CTorvelDoc::ReadReportList(const CString& listPath)
{
    CString first;
    IXMLDOMDocumentPtr list = CreateEmptyXMLDocument(FALSE);
    if (list == nullptr || !LoadXMLFile(list, listPath))
        return first;
    IXMLDOMNodeListPtr entries = SelectNodes(list, L"//srinfo");
    const long count = entries != nullptr ? entries->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr entry = entries->Getitem(i);
        auto record = std::make_unique<TorvelReportRecord>();
        GetAttribute(entry, L"index", record->index);
        GetNodeTextByXPath(entry, L"report_dttm", record->reportDttm);
        GetNodeTextByXPath(entry, L"complete_stat", record->completeStat);
        GetNodeTextByXPath(entry, L"verify_stat", record->verifyStat);
        GetNodeTextByXPath(entry, L"title_codes", record->titleCodes);
        GetNodeTextByXPath(entry, L"file_path", record->filePath);
        if (first.IsEmpty())
            first = record->filePath;
        m_records.push_back(std::move(record));
    }
    return first;
}
