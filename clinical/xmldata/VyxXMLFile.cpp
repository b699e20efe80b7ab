/*
 * Loads, shows and saves a document by keeping one DOM, m_xmlOrg, in step with the record members.
 * Opening checks the root, reads the document info and the list of changes, replays the changes,
 * and only then reads the other records. Saving writes the records into the DOM, moves it back to
 * its original state, stores it and returns it to where it stood. m_nHistory says which state the
 * DOM shows, -1 being the original, so code that moves the DOM has to keep it right.
 */
#include "xmldata/VyxXMLFile.h"

#include "xmldata/FeyrunLibrary.h"
#include "xmldata/VyxXMLFields.h"
#include "xmldata/VyxXMLModification.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include "base/CodePage.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileSystem.h"
#include "base/NewFile.h"
#include "ui/CustomResource.h"

#include <string>

namespace vyxxmlfile {

// The owner alone reads and writes the file.
constexpr DWORD kOwnerReadWrite = 0600;

const wchar_t* const kRoot = L"TESSARIN_VYX";
const wchar_t* const kSource = L"VyxXMLFile";

// An element of the document by path, or null without logging a missing position.
IXMLDOMNodePtr FindNode(VyxXml& xml, const wchar_t* path)
{
    return xml.GetNodeCount2(nullptr, path) > 0 ? xml.GetNode2(path, 0) : IXMLDOMNodePtr();
}

// Used by the section writers, which may meet a DOM without their section; the readers use
// FindNode, so reading never adds elements.
IXMLDOMNodePtr FindOrAddNode(VyxXml& xml, const wchar_t* path)
{
    IXMLDOMNodePtr node = FindNode(xml, path);
    return node ? node : xml.AddNode2(path, nullptr, 0);
}

CString RandomPart()
{
    return VyxGF::RandomString(L"1234567890abcdefghijklmnopqrstuvwxyz", 16);
}

// A hidden name beside the target for the template it is built from.
CString TemplatePathBeside(LPCTSTR target)
{
    CString dir = VyxGF::ExtractDir(target);
    // A bare file name has no directory part; "." then keeps the template in the current
    // directory.
    if (dir.IsEmpty())
        dir = L".";
    VyxGF::AddPathSep(dir);
    return dir + L"." + VyxGF::ExtractName(target, 1) + L"." + RandomPart() + L".tmpl";
}

} // namespace vyxxmlfile

VyxXMLFile::VyxXMLFile(VyxLog* parent, int inheritPrefix, LPCTSTR prefix)
    : Sorvel(parent, inheritPrefix, prefix), m_xmlOrg(nullptr, 1, nullptr), m_xmlClone(nullptr, 1, nullptr)
{
    m_xmlOrg.InheritanceLog(this, 1, L"OrgXML");
    m_xmlClone.InheritanceLog(this, 1, L"CloneXML");
    // Must come before Clear, which copies m_DefaultDocInfo into m_DocInfo.
    SetDefaultDocInfo(L"UNKNOWN", L"NA", L"0.0.0.0", L"TESSARIN Co.,Ltd.", L"TESSARIN VYX", 1);
    // Named with its class because a constructor or destructor does not reach a derived override
    // anyway.
    VyxXMLFile::Clear();
}

VyxXMLFile::~VyxXMLFile()
{
    m_xmlOrg.Close();
    CancelModify();
    VyxXMLFile::Clear();
}

void VyxXMLFile::LogFailure(int type, int code, LPCTSTR text, LPCTSTR detail, LPCTSTR function, int line)
{
    // Without a text of its own, a failure is logged with the standard message for its code.
    const CString message = text ? CString(text) : VyxResult::GetResultString(code);
    SetLog(type, Vyx_LOGCAT_APP, code, message, detail, vyxxmlfile::kSource, function, line, 1);
}

void VyxXMLFile::Clear()
{
    // Only the members are reset, not the DOM. A caller whose DOM stands at another position must
    // set m_nHistory again afterwards, as SetHistory does.
    m_nHistory = -1;
    m_DocInfo = m_DefaultDocInfo;
    m_PatientInfo.Clear();
    m_OrderInfo.Clear();
    m_History.Clear();
    m_StudyInfo.Clear();
}

int VyxXMLFile::GetValue(unsigned code, _bstr_t& out)
{
    // The first record that knows the code answers and the rest are not asked. For a code unknown
    // to all four, out is emptied and the result is 0.
    if (m_DocInfo.GetValue(code, out) || m_PatientInfo.GetValue(code, out) || m_OrderInfo.GetValue(code, out) ||
        m_StudyInfo.GetValue(code, out))
        return 1;
    out = _bstr_t(L"");
    return 0;
}

int VyxXMLFile::GetValueEx(unsigned code, int index, _bstr_t& out)
{
    if (m_DocInfo.GetValueEx(code, index, out) || m_PatientInfo.GetValueEx(code, index, out) ||
        m_OrderInfo.GetValueEx(code, index, out) || m_StudyInfo.GetValueEx(code, index, out))
        return 1;
    out = _bstr_t(L"");
    return 0;
}

void VyxXMLFile::SetDocInfo(const _bstr_t& author, const _bstr_t& application, int override)
{
    // Changes the defaults only. The current m_DocInfo gets them at the next Clear, or on opening
    // a file when override is nonzero.
    m_DefaultDocInfo.Author = author;
    m_DefaultDocInfo.Application = application;
    m_bOverrideDocInfo = override;
}

void VyxXMLFile::SetDefaultDocInfo(const _bstr_t& id, const _bstr_t& type, const _bstr_t& version,
                                   const _bstr_t& author, const _bstr_t& application, int override)
{
    m_DefaultDocInfo.Clear();
    m_DefaultDocInfo.ID = id;
    m_DefaultDocInfo.Type = type;
    m_DefaultDocInfo.Version = version;
    m_DefaultDocInfo.Author = author;
    m_DefaultDocInfo.Application = application;
    m_bOverrideDocInfo = override;
}

int VyxXMLFile::GetHistoryCount() const
{
    return m_History.GetCount();
}

void VyxXMLFile::Update()
{
    SetModify(0);
    _WriteToXML(m_xmlOrg);
}

// Opening and closing.

void VyxXMLFile::OnFileClose()
{
    m_xmlOrg.Close();
    CancelModify();
    Clear();
    m_nHistory = -1;
}

int VyxXMLFile::OnFileNew()
{
    Close();
    return m_xmlOrg.New();
}

int VyxXMLFile::OnFileOpen(LPCTSTR path)
{
    // A modification prepared on the document held before belongs to no other.
    CancelModify();
    if (!m_xmlOrg.Open(path)) {
        LogFailure(Vyx_LOG_ERROR, -202, nullptr, path, L"VyxXMLFile::OnFileOpen", __LINE__);
        return 0;
    }
    // A document without the expected root is offered to OnOpenCompatible, whose answer becomes
    // the result. The base version refuses, so a derived class that accepts such files has to fill
    // the records itself.
    if (!vyxxmlfile::FindNode(m_xmlOrg, vyxxmlfile::kRoot)) {
        const int accepted = OnOpenCompatible(m_xmlOrg);
        if (!accepted)
            LogFailure(Vyx_LOG_ERROR, -202, nullptr, L"Unknown XML file", L"VyxXMLFile::OnFileOpen", __LINE__);
        return accepted;
    }
    if (!_ReadFromXML(m_xmlOrg, 1))
        return 0;
    // Has to follow the reading, which fills m_DocInfo from the file and would overwrite these
    // values.
    if (m_bOverrideDocInfo) {
        m_DocInfo.Author = m_DefaultDocInfo.Author;
        m_DocInfo.Application = m_DefaultDocInfo.Application;
    }
    return 1;
}

// Same course as OnFileOpen, but from a copy of another DOM; the author and application stay as
// the source has them.
int VyxXMLFile::OpenFromXML(VyxXml& source)
{
    CancelModify();
    if (!m_xmlOrg.Copy(source)) {
        LogFailure(Vyx_LOG_ERROR, -202, nullptr, L"Copy XML", L"VyxXMLFile::OpenFromXML", __LINE__);
        return 0;
    }
    if (!vyxxmlfile::FindNode(m_xmlOrg, vyxxmlfile::kRoot)) {
        const int accepted = OnOpenCompatible(m_xmlOrg);
        if (!accepted)
            LogFailure(Vyx_LOG_ERROR, -202, nullptr, L"Unknown XML file", L"VyxXMLFile::OpenFromXML", __LINE__);
        return accepted;
    }
    return _ReadFromXML(m_xmlOrg, 1);
}

// Reading and writing the sections.

int VyxXMLFile::_ReadFromXML(VyxXml& xml, int replay)
{
    // Also puts m_nHistory at -1, the position the replay below starts from.
    Clear();
    const wchar_t* failed = nullptr;
    if (!vyxxmlfile::FindNode(xml, vyxxmlfile::kRoot))
        failed = L"Unknown XML file";
    else if (!OnReadDocumentInfo(xml))
        failed = L"VyxXMLDocumentInfo";
    else if (!OnReadModification(xml))
        failed = L"VyxXMLModification";
    // The modifications must be known before the replay, and the replay must precede the remaining
    // sections so that they read the latest values. With three changes the DOM moves from -1 to 2;
    // with none the target is -1 and nothing moves.
    if (!failed && replay)
        _SetHistory(xml, GetHistoryCount() - 1);
    // Left empty on purpose: an earlier failure skips the remaining sections and keeps its own
    // name for the log.
    if (failed) {
    } else if (!OnReadPatientInfo(xml)) {
        failed = L"VyxXMLPatientInfo";
    } else if (!OnReadOrderInfo(xml)) {
        failed = L"VyxXMLOrderInfo";
    } else if (!OnReadStudyInfo(xml)) {
        failed = L"VyxXMLStudyInfo";
    } else if (!OnReadNonStandard(xml)) {
        failed = L"VyxXMLNonStandard";
    }
    if (!failed)
        return 1;
    LogFailure(Vyx_LOG_ERROR, -207, nullptr, failed, L"VyxXMLFile::_ReadFromXML", __LINE__);
    return 0;
}

int VyxXMLFile::_WriteToXML(VyxXml& xml)
{
    // Names the first section that could not be written; the chain stops there, and sections
    // before it are already in the DOM.
    const wchar_t* failed = nullptr;
    if (!OnWriteDocumentInfo(xml))
        failed = L"VyxXMLDocumentInfo";
    else if (!OnWritePatientInfo(xml))
        failed = L"VyxXMLPatientInfo";
    else if (!OnWriteOrderInfo(xml))
        failed = L"VyxXMLOrderInfo";
    else if (!OnWriteStudyInfo(xml))
        failed = L"VyxXMLStudyInfo";
    else if (!OnWriteModification(xml))
        failed = L"VyxXMLModification";
    else if (!OnWriteNonStandard(xml))
        failed = L"VyxXMLNonStandard";
    if (!failed)
        return 1;
    LogFailure(Vyx_LOG_ERROR, -208, nullptr, failed, L"VyxXMLFile::_WriteToXML", __LINE__);
    return 0;
}

int VyxXMLFile::OnOpenCompatible(VyxXml&)
{
    return 0;
}

void VyxXMLFile::OnHistoryChanged() {}

int VyxXMLFile::OnReadDocumentInfo(VyxXml& xml)
{
    // This section is required: a missing one gives a null node, which ReadFromXML answers with 0.
    return m_DocInfo.ReadFromXML(xml, vyxxmlfile::FindNode(xml, L"TESSARIN_VYX/DocumentInfo"));
}

int VyxXMLFile::OnReadPatientInfo(VyxXml& xml)
{
    return m_PatientInfo.ReadFromXML(xml, vyxxmlfile::FindNode(xml, L"TESSARIN_VYX/PatientInfo"));
}

int VyxXMLFile::OnReadOrderInfo(VyxXml& xml)
{
    return m_OrderInfo.ReadFromXML(xml, vyxxmlfile::FindNode(xml, L"TESSARIN_VYX/OrderInfo"));
}

int VyxXMLFile::OnReadStudyInfo(VyxXml& xml)
{
    return m_StudyInfo.ReadFromXML(xml, vyxxmlfile::FindNode(xml, L"TESSARIN_VYX/StudyInfo"));
}

int VyxXMLFile::OnReadModification(VyxXml& xml)
{
    IXMLDOMNodePtr section = vyxxmlfile::FindNode(xml, L"TESSARIN_VYX/Modifications");
    // A document that was never modified has no such section, and that counts as success.
    return section ? m_History.ReadFromXML(xml, section) : 1;
}

int VyxXMLFile::OnReadNonStandard(VyxXml&)
{
    return 1;
}

int VyxXMLFile::OnCopyXMLTemplate(LPCTSTR)
{
    // 0 means there is no template; OnFileSave then starts from a bare root element.
    return 0;
}

int VyxXMLFile::OnWriteDocumentInfo(VyxXml& xml)
{
    // The ID and version written are those of the defaults, whatever the file had; the type,
    // author and application are kept. Once the ID is stamped, NeedsFreshDocument no longer sees a
    // difference.
    m_DocInfo.ID = m_DefaultDocInfo.ID;
    m_DocInfo.Version = m_DefaultDocInfo.Version;
    return m_DocInfo.WriteToXML(xml, vyxxmlfile::FindOrAddNode(xml, L"TESSARIN_VYX/DocumentInfo"));
}

int VyxXMLFile::OnWritePatientInfo(VyxXml& xml)
{
    return m_PatientInfo.WriteToXML(xml, vyxxmlfile::FindOrAddNode(xml, L"TESSARIN_VYX/PatientInfo"));
}

int VyxXMLFile::OnWriteOrderInfo(VyxXml& xml)
{
    return m_OrderInfo.WriteToXML(xml, vyxxmlfile::FindOrAddNode(xml, L"TESSARIN_VYX/OrderInfo"));
}

int VyxXMLFile::OnWriteStudyInfo(VyxXml& xml)
{
    return m_StudyInfo.WriteToXML(xml, vyxxmlfile::FindOrAddNode(xml, L"TESSARIN_VYX/StudyInfo"));
}

int VyxXMLFile::OnWriteModification(VyxXml& xml)
{
    // No empty section is created for a document without changes.
    if (GetHistoryCount() == 0)
        return 1;
    return m_History.WriteToXML(xml, vyxxmlfile::FindOrAddNode(xml, L"TESSARIN_VYX/Modifications"));
}

int VyxXMLFile::OnWriteNonStandard(VyxXml&)
{
    return 1;
}

// Saving.

int VyxXMLFile::NeedsFreshDocument()
{
    if (!vyxxmlfile::FindNode(m_xmlOrg, vyxxmlfile::kRoot))
        return 1;
    // A differing ID marks a document of another kind, such as one accepted by OnOpenCompatible,
    // whose DOM should not be reused. Str makes a null and an empty ID compare equal.
    return vyxxmlfields::Str(m_DocInfo.ID) != vyxxmlfields::Str(m_DefaultDocInfo.ID) ? 1 : 0;
}

int VyxXMLFile::StoreDocument(LPCTSTR path)
{
    // BeginModify sets the flag around its own save. The text is then written as UTF-8 through
    // WriteNewFile with owner-only rights; an ordinary save leaves the writing to the wrapper.
    if (!m_bPrivateSave)
        return m_xmlOrg.SaveAs(path);
    CString text;
    if (!m_xmlOrg.GetXML(text))
        return 0;
    const std::string bytes = base::ToNarrow(text.GetString(), CP_UTF8);
    return WriteNewFile(path, bytes.data(), bytes.size(), vyxxmlfile::kOwnerReadWrite) ? 1 : 0;
}

int VyxXMLFile::OnFileSave(LPCTSTR path)
{
    // The template is written beside the target, never over it: the document there stays whole
    // until the new one has been saved.
    if (NeedsFreshDocument()) {
        const CString templatePath = vyxxmlfile::TemplatePathBeside(path);
        int built = 0;
        // The file is made empty with owner-only rights before OnCopyXMLTemplate fills it.
        if (WriteNewFile(templatePath, "", 0, vyxxmlfile::kOwnerReadWrite)) {
            built = OnCopyXMLTemplate(templatePath);
            if (built) {
                // Once opened, the template lives in the DOM, so its file can go at once, whether
                // or not opening worked.
                const int opened = m_xmlOrg.Open(templatePath);
                ::DeleteFile(templatePath);
                if (!opened) {
                    LogFailure(Vyx_LOG_ERROR, -203, nullptr, L"Open Template", L"VyxXMLFile::OnFileSave", __LINE__);
                    return 0;
                }
            } else {
                ::DeleteFile(templatePath);
            }
        }
        // Reached without a usable template: a new DOM with just the root takes its place.
        if (!built && (!m_xmlOrg.New() || !m_xmlOrg.CreateRoot(_bstr_t(vyxxmlfile::kRoot)))) {
            LogFailure(Vyx_LOG_ERROR, -202, nullptr, L"Create Template", L"VyxXMLFile::OnFileSave", __LINE__);
            return 0;
        }
        if (!_WriteToXML(m_xmlOrg))
            return 0;
    }
    // Kept because the save moves the DOM to its original state. Standing at 2, the position goes
    // to -1 for storing and back to 2.
    const int position = m_nHistory;
    // As Update, but a record that cannot be written fails the save: the file on disc stays.
    SetModify(0);
    if (!_WriteToXML(m_xmlOrg))
        return 0;
    // The file has to hold the first values plus the list of changes, because opening replays that
    // list. The records are written before this step, since moving reloads them from the DOM.
    SetHistoryToOriginal();
    const int saved = StoreDocument(path);
    if (!saved)
        LogFailure(Vyx_LOG_ERROR, -203, nullptr, path, L"VyxXMLFile::OnFileSave", __LINE__);
    // Done after a failed store too, so the caller still sees the state it had.
    SetHistory(position);
    return saved;
}

int VyxXMLFile::CopyXMLTemplate(HINSTANCE module, UINT id, LPCTSTR path)
{
    // The resource is found before the file is touched: a missing one changes nothing.
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"XML");
    if (!resource)
        return 0;
    const DWORD size = SizeofResource(module, resource);
    const void* bytes = LockResource(LoadResource(module, resource));
    // A null pointer is acceptable only for an empty resource.
    if (!bytes && size > 0)
        return 0;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return 0;
    try {
        file.Write(bytes, size);
        file.Close();
        return 1;
    } catch (const CFileException&) {
        // Abort closes the file without throwing, unlike Close.
        file.Abort();
        return 0;
    }
}

// Moving in the history.

int VyxXMLFile::_SetHistory(VyxXml& xml, int position)
{
    // Valid positions run from -1, the original, to count - 1, the latest: with three changes, -1
    // to 2.
    if (position < -1 || position >= GetHistoryCount())
        return 0;
    const int current = m_nHistory < 0 ? -1 : m_nHistory;
    if (position == current)
        return 1;
    if (!m_History.ApplyModifications(xml, vyxxmlfile::kRoot, current, position))
        return 0;
    // Moved only after the changes were applied, so a refused move keeps the old position.
    m_nHistory = position;
    return 1;
}

// Moves the DOM and then reloads the records from it. Values set in the records but not yet
// written by Update are lost when the position really changes.
int VyxXMLFile::SetHistory(int position)
{
    if (position < -1 || position >= GetHistoryCount())
        return 0;
    const int current = m_nHistory < 0 ? -1 : m_nHistory;
    if (position == current)
        return 1;
    if (!_SetHistory(m_xmlOrg, position))
        return 0;
    // No replay here, as the DOM already stands at the wanted state.
    if (!_ReadFromXML(m_xmlOrg, 0)) {
        LogFailure(Vyx_LOG_ERROR, -202, nullptr, L"SetHistory::ReadFromXML", L"VyxXMLFile::SetHistory", __LINE__);
        return 0;
    }
    // Set again because the reading went through Clear, which put it at -1.
    m_nHistory = position;
    OnHistoryChanged();
    return 1;
}
