#include "Torvel/TorvelDoc.h"

#include "Torvel/TorvelApp.h"
#include "Torvel/TorvelReportSize.h"

#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "ui/User.h"
#include "xml/XSLTransform.h"

#include <filesystem>
#include <fstream>
#include <system_error>

IMPLEMENT_DYNCREATE(CTorvelDoc, CDocument)

namespace torvel_doc {

// Numbers the files of the run; it only grows.
int g_convertedCount = 0;

namespace fs = std::filesystem;

fs::path NarrowPath(const CString& path)
{
    return fs::path(base::ToNarrow(path.GetString(), CP_UTF8));
}

// Copies a file of the current (program) folder into the folder; a failure only leaves the
// page without it.
void CopyBesidePage(const fs::path& file, const CString& folder)
{
    std::error_code ignored;
    fs::copy_file(file, NarrowPath(folder) / file.filename(), fs::copy_options::overwrite_existing, ignored);
}

// The page: the report's HTML, made by "SRReader.xsl" from the converted report, inside the
// "result" division. It holds no script; the style sheet writes ASCII with character
// references, so the page reads the same in any single-byte code page.
std::string PageText(const CString& result)
{
    const std::string body = base::ToNarrow(result.GetString(), CP_ACP);
    return "<html>\r\n<head>\r\n<title>Tessarin SR Viewer</title>\r\n</head>\r\n<body bgcolor='#FFFFFF'>\r\n"
           "<div id='result'>" + body + "</div>\r\n</body>\r\n</html>\r\n";
}

constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kValueType = 0x0040A040;
constexpr unsigned long kContentSequence = 0x0040A730;

// An object that is no report (an ECG, an image) would show its header over an empty body.
bool HoldsReportContent(CDcmObject& object, CString& reason)
{
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    if (object.GetAttributeInfo(kValueType, &vr, &count) == DCM_SUCCESS ||
        object.GetAttributeInfo(kContentSequence, &vr, &count) == DCM_SUCCESS)
        return true;
    CString modality, sopClass;
    object.GetValue(kModality, modality);
    object.GetValue(kSOPClassUID, sopClass);
    reason.Format(L"it is no structured report: it holds no report content (modality \"%s\", SOP class %s)",
                  modality.GetString(), sopClass.IsEmpty() ? L"none" : sopClass.GetString());
    return false;
}

} // namespace torvel_doc

CTorvelDoc::CTorvelDoc() = default;

CTorvelDoc::~CTorvelDoc()
{
    if (!m_runFolder.IsEmpty()) {
        std::error_code ignored;
        std::filesystem::remove_all(torvel_doc::NarrowPath(m_runFolder), ignored);
    }
}

const CString& CTorvelDoc::GetRunFolder()
{
    if (m_runFolder.IsEmpty()) {
        const CString parent = UserTempFolder();
        if (!parent.IsEmpty())
            m_runFolder = CreatePrivateFolder(parent, L"torvel-");
    }
    return m_runFolder;
}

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

IXMLDOMDocumentPtr CTorvelDoc::ExportReport(CString& reason) const
{
    CDcmObject object;
    if (m_reportPath.IsEmpty()) {
        reason = L"the report list names no report file";
        return nullptr;
    }
    std::error_code sizeError;
    if (std::filesystem::file_size(torvel_doc::NarrowPath(m_reportPath), sizeError) == 0 && !sizeError) {
        // The bare read takes an empty file for an empty data set: a blank page.
        reason = L"the file is empty";
        return nullptr;
    }
    if (object.Open(m_reportPath) != DCM_SUCCESS || object.ReadFile(CTorvelApp::DcmApp()) != DCM_SUCCESS) {
        // The first read's reason: the bare read fails on nearly anything that is no DICOM file.
        reason = object.GetErrorMessage();
        const bool tooDeep = object.GetStatus() == MC_NESTING_TOO_DEEP;
        object.Close();
        if (tooDeep)
            return nullptr;
        unsigned long failingTag = 0;
        if (object.Create() != DCM_SUCCESS ||
            object.ReadStreamFile(0x00080000, 0xFFFCFFFC, IMPLICIT_LITTLE_ENDIAN, &failingTag, m_reportPath) !=
                DCM_SUCCESS) {
            if (reason.IsEmpty())
                reason = L"it is neither a DICOM file nor a data set";
            return nullptr;
        }
    }
    if (!torvel_doc::HoldsReportContent(object, reason)) {
        object.Close();
        return nullptr;
    }
    // The export and the style sheets take time and memory with every element: a file far
    // larger than any report is refused before them.
    if (CTorvelReportSize::CountElements(object) > CTorvelReportSize::kMaxElements) {
        reason.Format(L"it holds more than %lu elements, more than any report holds",
                      CTorvelReportSize::kMaxElements);
        object.Close();
        return nullptr;
    }
    IXMLDOMDocumentPtr exported = IXMLDOMDocumentPtr::Create();
    const CDcmXMLDOMDocument converter(1);
    converter.Export(&object, exported, L"utf-8");
    object.Close();
    return exported;
}

BOOL CTorvelDoc::OnOpenDocument(LPCWSTR path)
{
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    CTorvelApp::SetWorkingFolder();
    const CString file(path);
    if (file.Find(L".dat") <= 0) {
        if (!m_bKeepList)
            DropRecords();
        m_reportPath = file;
    } else {
        if (!m_listPath.IsEmpty() && m_listPath.CompareNoCase(file) != 0)
            DropRecords();
        m_reportPath = ReadReportList(file);
        m_listPath = file;
    }
    CString reason;
    const IXMLDOMDocumentPtr exported = ExportReport(reason);
    if (exported == nullptr) {
        // The box's own text first, then which file and why.
        CString text;
        text.Format(L"File open failed\n\n%s\n%s", m_reportPath.IsEmpty() ? file.GetString() : m_reportPath.GetString(),
                    reason.GetString());
        MessageBoxW(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr, text, L"Torvel", MB_OK);
        return FALSE;
    }
    m_convertedReport = IXMLDOMDocumentPtr::Create();
    const CString folder = GetRunFolder();
    ++torvel_doc::g_convertedCount;
    m_xmlPath.Format(L"%s~T%d.xml", folder.GetString(), torvel_doc::g_convertedCount);
    m_pagePath.Format(L"%s~T%d.htm", folder.GetString(), torvel_doc::g_convertedCount);
    WriteConversion(exported);
    SetPatientTitle();
    return TRUE;
}

void CTorvelDoc::WriteConversion(const IXMLDOMDocumentPtr& exported)
{
    namespace fs = std::filesystem;
    const CString folder = GetRunFolder();
    try {
        IXMLDOMDocumentPtr style = IXMLDOMDocumentPtr::Create();
        if (!style->load(L"JqDCMSR.xsl"))
            return;
        transformNodeToObject(exported, style, m_convertedReport);
        if (!SaveConvertedXml(m_xmlPath))
            return;
        torvel_doc::CopyBesidePage("SRReader.xsl", folder);
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path(), error))
            if (entry.path().extension() == ".gif")
                torvel_doc::CopyBesidePage(entry.path().filename(), folder);
        torvel_doc::CopyBesidePage("Company.jpg", folder);
        IXMLDOMDocumentPtr reader = IXMLDOMDocumentPtr::Create();
        if (!reader->load(L"SRReader.xsl"))
            return;
        const CString html = transformNode(m_convertedReport, reader);
        std::ofstream page(torvel_doc::NarrowPath(m_pagePath), std::ios::binary | std::ios::trunc);
        page << torvel_doc::PageText(html);
    } catch (const _com_error&) {
        // A style sheet that is missing or does not apply leaves the page unwritten; the
        // report still counts as opened.
    }
}

BOOL CTorvelDoc::SaveConvertedXml(const CString& path) const
{
    return m_convertedReport != nullptr && SaveXMLFile(m_convertedReport, path);
}

void CTorvelDoc::SetPatientTitle()
{
    CString name, id;
    const IXMLDOMNodePtr patient =
        m_convertedReport != nullptr ? SelectSingleNode(m_convertedReport, L"/SR/Patient") : IXMLDOMNodePtr();
    if (patient == nullptr || !GetAttribute(patient, L"N", name)) {
        // No patient named: the report's file name stands for it.
        SetTitle(std::filesystem::path(m_reportPath.GetString()).filename().wstring().c_str());
        return;
    }
    GetAttribute(patient, L"I", id);
    CString title;
    title.Format(L"%s (%s)", name.GetString(), id.GetString());
    SetTitle(title);
}
