/*
 * Ties one connection to the DICOMDIR of a medium, opens and closes that file, resolves the files
 * its records name, and reads the options and conditions of a request. A connection stores the
 * drive and tries the DICOMDIR; when the bytes held still during the read, they are kept so that
 * the next answer can reuse the parsed records. An answer runs OpenDicomdir, ReadFetchOptions,
 * StartAnswer, then ReadConditions and ReadFieldSelection, and ends with CloseDicomdir. The open
 * directory, the conditions and the batch counters are members, so an instance works on one
 * request at a time.
 */
#include "Marnoc/WLVtqDirManager.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/WLAnswerXml.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLTrace.h"
#include "Marnoc/WLVtqDcmDir.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"
#include "Morrin/FileSetPaths.h"
#include "base/CodePage.h"
#include "base/CurrentDirectory.h"
#include "base/Library.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileSystem.h"
#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

#include <climits>
#include <filesystem>

namespace wlvtqdirmanager {

// The DICOM tag (0004,1500), group in the high 16 bits and element in the low ones.
constexpr unsigned long kReferencedFileId = 0x00041500;
// The most values taken from one file ID; a tenth value is never fetched.
constexpr int kFileIdValues = 9;
// Used when the request has no fetch_count text. A text that is no number reads as 0 instead and
// does not fall back to this.
constexpr int kDefaultFetchCount = 65000;

// ReadFieldSelection stores the answer for name i in m_bFields[i], which the searches read through
// the Field enumeration, so both must keep the same order: index 7 is study_instance_uid here and
// FieldStudyUid there.
const wchar_t* const kFieldNames[CWLVtqDirManager::kFieldCount] = {
    L"patient_name", L"patient_id", L"patient_sex",      L"patient_birth_dttm",
    L"study_dttm",   L"access_no",  L"study_desc",       L"study_instance_uid",
    L"study_id",     L"modality",   L"series_no",        L"series_instance_uid",
    L"series_desc",  L"file_id",    L"sop_instance_uid", L"image_no"};

// The run time's _wtoi: blanks, an optional sign and digits; anything else reads as 0.
int ToInt(const CString& text)
{
    const wchar_t* p = text.GetString();
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        // Holding the value at 2147483648 keeps a long run of digits from overflowing. The one
        // above INT_MAX is needed for the negative side: "-2147483648" comes out exact, while
        // "2147483648" is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// The text of an option element; elements with empty text count as absent.
bool OptionText(const IXMLDOMNodePtr& node, const CString& xpath, CString& text)
{
    IXMLDOMNodePtr option = node->selectSingleNode(xpath);
    text = option ? option->Gettext() : CString();
    return !text.IsEmpty();
}

// The first match in document order; empty text stands for a missing element as well as for an
// empty one.
CString FirstText(const IXMLDOMDocumentPtr& document, const wchar_t* xpath)
{
    IXMLDOMNodePtr node = document->selectSingleNode(xpath);
    return node ? node->Gettext() : CString();
}

bool EndsWithSlash(const CString& drive)
{
    // The search for a slash also rules out an empty text, for which the index of the last
    // character would be -1.
    return drive.Find(L'/') >= 0 && drive.GetAt(drive.GetLength() - 1) == L'/';
}

// The whole file's bytes; false when it cannot be read to its end.
bool ReadBytes(const CString& path, std::string& bytes)
{
    bytes.clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    const ULONGLONG length = file.GetLength();
    // The limit keeps the length within the UINT that Read takes.
    if (length > 0x7FFFFFFFull)
        return false;
    try {
        bytes.resize(static_cast<size_t>(length));
        const UINT read = length > 0 ? file.Read(bytes.data(), static_cast<UINT>(length)) : 0;
        // One byte more is asked for: a file that grew after its length was taken delivers it and
        // is refused, just as one that shrank fails the length comparison. An empty file succeeds
        // with no bytes.
        char more = 0;
        return read == length && file.Read(&more, 1) == 0;
    } catch (const CFileException&) {
        bytes.clear();
        return false;
    }
}

// Empties the bytes and gives their memory back: clear() would keep a DICOMDIR's worth of
// capacity for the life of the study list.
void Forget(std::string& bytes)
{
    std::string().swap(bytes);
}


// Why the toolkit did not read the DICOMDIR at path: a file missing or empty, nested too deep,
// or the toolkit's own words for one cut short or no DICOM file at all.
CString ReadRefusal(CDcmDir& dir, const CString& path)
{
    // The file system is asked first, so that a missing or empty file gets a plain reason; the
    // toolkit's status and message serve only for a file that is there and has content.
    std::error_code error;
    const std::filesystem::path file(base::ToNarrow(path.str(), CP_UTF8));
    if (!std::filesystem::is_regular_file(file, error))
        return L"there is no such file";
    if (std::filesystem::file_size(file, error) == 0 && !error)
        return L"the file is empty";
    if (dir.GetStatus() == MC_NESTING_TOO_DEEP)
        return L"its sequences nest deeper than 200 levels";
    CString message = dir.GetErrorMessage();
    // The message continues a sentence inside parentheses, hence the small first letter; an empty
    // one has no character to change.
    if (!message.IsEmpty())
        message.SetAt(0, static_cast<wchar_t>(towlower(message[0])));
    return L"it is not a readable DICOMDIR (" + message + L")";
}
} // namespace wlvtqdirmanager

// The toolkit application is borrowed from the global objects and may be null, which the methods
// that read files check for. The directory object belongs to this instance and is reused from one
// open to the next.
CWLVtqDirManager::CWLVtqDirManager(CWLVtqDcmDir* owner)
    : m_pApp(static_cast<CDcmApp*>(GetWLGlobalObject(corbant::kGlobalDcmApp))), m_pDir(std::make_unique<CDcmDir>()),
      m_pOwner(owner), m_strComponentId(L"4")
{
}

// Defined here, where CDcmDir is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CWLVtqDirManager::~CWLVtqDirManager() = default;

// Any action other than DISCONNECTION counts as a connection and replaces the name, drive and
// user. The DICOMDIR is read at once, so that an unreadable medium is reported now and not at the
// first search.
int CWLVtqDirManager::HandleConnection(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response)
{
    if (wlanswer::AttributeNoCase(request, L"action").CompareNoCase(L"DISCONNECTION") == 0) {
        // Without kept bytes there is nothing left open by the connection, and the disconnection
        // succeeds all the same.
        if (!m_keptDicomdir.empty())
            CloseDicomdir();
        return 0;
    }
    IXMLDOMDocumentPtr document = request->GetownerDocument();
    m_strName = wlvtqdirmanager::FirstText(document, L"//name");
    m_strDrive = wlvtqdirmanager::FirstText(document, L"//drive");
    m_strUserId = wlvtqdirmanager::FirstText(document, L"//user_id");
    if (!OpenDicomdir(true)) {
        // A DICOMDIR the toolkit refused: the connection's answer says which file and why.
        if (!m_strReadRefusal.IsEmpty())
            wlanswer::AppendElement(CreateResponseElement(response), L"reason",
                                    DicomdirPath() + L": " + m_strReadRefusal);
        return 2;
    }
    // The read stays for the answer that follows, which takes it when the file is unchanged.
    m_bDirRead = false;
    // No kept bytes means the file could not be read twice with the same result, so no later open
    // could take this read over and the directory is closed now.
    if (m_keptDicomdir.empty())
        CloseDicomdir();
    return 0;
}

// The action matters only for the object VIEWER; any other object, or none, goes to
// SearchPatients, which looks at the object again to choose its level.
int CWLVtqDirManager::Dispatch(const IXMLDOMNodePtr& request, const IXMLDOMDocumentPtr& response)
{
    const CString object = wlanswer::AttributeNoCase(request, L"object");
    const CString action = wlanswer::AttributeNoCase(request, L"action");
    if (object.CompareNoCase(L"VIEWER") != 0)
        return SearchPatients(request, response);
    if (action.CompareNoCase(L"FILE_INFO") == 0)
        return ListFilesForViewer(request, response);
    return ListStudiesForViewer(request, response);
}

// "/media/disc" and "/media/disc/" both give "/media/disc/DICOMDIR"; an empty drive gives
// "/DICOMDIR".
CString CWLVtqDirManager::DicomdirPath() const
{
    CString path;
    if (wlvtqdirmanager::EndsWithSlash(m_strDrive))
        path.Format(L"%sDICOMDIR", m_strDrive.GetString());
    else
        path.Format(L"%s/DICOMDIR", m_strDrive.GetString());
    return path;
}

bool CWLVtqDirManager::OpenDicomdir()
{
    return OpenDicomdir(false);
}

bool CWLVtqDirManager::OpenDicomdir(bool keep)
{
    // The current directory is set to the program's folder, so a relative drive text is resolved
    // from there whatever the directory was before. This changes it for the whole process. A
    // program directly below the root leaves it as it is.
    wchar_t program[260] = L"";
    if (GetModuleFileNameW(nullptr, program, 260) > 0) {
        CString folder(program);
        const int slash = folder.ReverseFind(L'/');
        if (slash > 0)
            SetCurrentDirectoryW(folder.Left(slash));
    }
    const CString path = DicomdirPath();
    WLTrace(L"dirmanager : filename = %s\n", path.GetString());
    // The path is passed through the thread's ANSI code page and back, and this form is the one
    // opened and remembered. Comparing the kept path with the unconverted one could fail for
    // characters the code page lacks.
    const CString ansiPath(base::ToWide(base::ToNarrow(path.str(), CP_THREAD_ACP), CP_THREAD_ACP));
    if (TakeKeptDicomdir(ansiPath, keep))
        return true;
    m_bDirRead = false;
    // Bytes read before and after the toolkit's read, alike, are the bytes it parsed.
    std::string before;
    if (keep)
        wlvtqdirmanager::ReadBytes(ansiPath, before);
    // Emptied before the open, so that a missing application or a failed Open leaves no reason
    // from an earlier read; callers add a reason element only when there is text.
    m_strReadRefusal.Empty();
    if (m_pApp == nullptr || m_pDir->Open(ansiPath) != DCM_SUCCESS)
        return false;
    if (m_pDir->ReadFile(*m_pApp) != DCM_SUCCESS) {
        // Taken before Close, because the reason is asked from the same directory object that just
        // failed.
        m_strReadRefusal = wlvtqdirmanager::ReadRefusal(*m_pDir, path);
        m_pDir->Close();
        return false;
    }
    m_bDirRead = true;
    std::string after;
    // Empty bytes are not kept: an empty m_keptDicomdir is the mark for "nothing kept", and
    // `before` is also empty when its read failed.
    if (keep && !before.empty() && wlvtqdirmanager::ReadBytes(ansiPath, after) && after == before) {
        m_keptDicomdir = std::move(after);
        m_strKeptPath = ansiPath;
    }
    return true;
}

bool CWLVtqDirManager::TakeKeptDicomdir(const CString& path, bool keep)
{
    if (m_keptDicomdir.empty())
        return false;
    std::string now;
    // The path is compared first, so the file is read again only when it is the one that was kept.
    const bool same = path == m_strKeptPath && wlvtqdirmanager::ReadBytes(path, now) && now == m_keptDicomdir;
    if (!same) {
        CloseDicomdir();
        return false;
    }
    // An answer uses the kept read up: the records stay parsed in m_pDir, but without the bytes
    // the following request has to read the file anew.
    if (!keep) {
        wlvtqdirmanager::Forget(m_keptDicomdir);
        m_strKeptPath.Empty();
    }
    m_bDirRead = true;
    return true;
}

// Resets everything an open sets up. The bytes must go together with the directory: if they
// stayed, TakeKeptDicomdir would match them and report a closed directory as read.
void CWLVtqDirManager::CloseDicomdir()
{
    m_bDirRead = false;
    wlvtqdirmanager::Forget(m_keptDicomdir);
    m_strKeptPath.Empty();
    m_pDir->Close();
    // The folder answers hold the listing of a series' folder, an entry an image; the next
    // answer starts anew anyway.
    m_inside = CWLInsideMedium();
}

bool CWLVtqDirManager::StartAnswer()
{
    // The file was read when it was opened; reading it again would parse every record twice.
    if (m_bDirRead || (m_pApp != nullptr && m_pDir->ReadFile(*m_pApp) == DCM_SUCCESS)) {
        m_bDirRead = true;
        // An empty drive stands for the root here and in StaysInsideMedium; the two must agree, or
        // that method would start the check over.
        m_inside.Start(m_strDrive.IsEmpty() ? CString(L"/") : m_strDrive);
        return true;
    }
    m_pDir->GetStatus();
    m_pDir->Close();
    return false;
}

// Builds worklist/response and returns the inner element, to which the records are added. An XML
// document has one root, so this is called once for an answer, on the failure path or on the
// normal one.
IXMLDOMNodePtr CWLVtqDirManager::CreateResponseElement(const IXMLDOMDocumentPtr& response)
{
    IXMLDOMDocumentPtr document = response;
    IXMLDOMElementPtr worklist = document->createElement(L"worklist");
    IXMLDOMElementPtr answer = document->createElement(L"response");
    worklist->appendChild(answer);
    document->appendChild(worklist);
    return answer;
}

bool CWLVtqDirManager::FileIdComponents(CDcmDirRecord& record, int maxValues, std::vector<CString>& components) const
{
    CString value;
    if (record.GetValue(wlvtqdirmanager::kReferencedFileId, value, -1) != DCM_SUCCESS)
        return false;
    // The first value is taken whatever maxValues says, so success always means at least one
    // component; FileLocation relies on that for back().
    components.push_back(value);
    while (static_cast<int>(components.size()) < maxValues &&
           record.GetNextValue(wlvtqdirmanager::kReferencedFileId, value, -1) == DCM_SUCCESS)
        components.push_back(value);
    // DICOM pads such values with blanks to an even length; "IMG" stored as "IMG " must become
    // "IMG" to match the file's name.
    for (CString& component : components)
        component.Trim(L' ');
    return true;
}

bool CWLVtqDirManager::ReferencedPath(CDcmDirRecord& record, int maxValues, CString& relative) const
{
    std::vector<CString> components;
    return FileIdComponents(record, maxValues, components) && morrin::RelativePathFromFileID(components, relative);
}

bool CWLVtqDirManager::StaysInsideMedium(const CString& path) const
{
    // A file that is not there cannot be read; one that is must lie inside the medium,
    // links followed.
    const CString medium = m_strDrive.IsEmpty() ? CString(L"/") : m_strDrive;
    // Start is needed again when CloseDicomdir has reset the check or the drive has changed;
    // otherwise the answers found so far are reused.
    if (m_inside.Medium() != medium)
        m_inside.Start(medium);
    return m_inside.Holds(path);
}

// Three outcomes: without a file ID the medium's folder, for instance "/media/disc/"; with a
// usable one the full path; with a refused one empty text, plus the reason if the caller asked for
// it.
CString CWLVtqDirManager::FileLocation(CDcmDirRecord& record, CString* refusal) const
{
    CString location;
    location.Format(L"%s/", m_strDrive.GetString());
    // The values are fetched once: a record without them still names the medium's folder.
    std::vector<CString> components;
    if (!FileIdComponents(record, wlvtqdirmanager::kFileIdValues, components))
        return location;
    CString relative;
    if (morrin::RelativePathFromFileID(components, relative) && StaysInsideMedium(location + relative))
        return location + relative;
    if (refusal != nullptr) {
        CString id;
        // The values are joined by a backslash, as DICOM writes them, so the message shows the ID
        // as stored and not as a path.
        for (const CString& component : components)
            id += (id.IsEmpty() ? L"" : L"\\") + component;
        refusal->Format(L"%s: its file ID %s leads outside the medium (%s)", components.back().GetString(),
                        id.GetString(), DicomdirPath().GetString());
    }
    return CString();
}

void CWLVtqDirManager::AppendFileLocation(CDcmDirRecord& record, const IXMLDOMNodePtr& element) const
{
    CString refusal;
    // The element is written even when the location is empty; file_problem then tells a refused
    // file from others.
    wlanswer::AppendElement(element, L"file_location", FileLocation(record, &refusal));
    if (!refusal.IsEmpty())
        wlanswer::AppendElement(element, L"file_problem", refusal);
}

CString CWLVtqDirManager::ReadValueFromReferencedFile(CDcmDirRecord& record, unsigned long tag)
{
    CString relative;
    CString value;
    // GetValue only asks whether there is a file ID. An unusable one ends here; a missing one
    // leaves `relative` empty and ends at the check below.
    if (record.GetValue(wlvtqdirmanager::kReferencedFileId, value, -1) == DCM_SUCCESS &&
        !ReferencedPath(record, wlvtqdirmanager::kFileIdValues, relative))
        return CString();
    CString path;
    if (wlvtqdirmanager::EndsWithSlash(m_strDrive))
        path.Format(L"%s%s", m_strDrive.GetString(), relative.GetString());
    else
        path.Format(L"%s/%s", m_strDrive.GetString(), relative.GetString());
    // An empty relative path would name the medium's folder itself. The file must exist and lie
    // inside the medium before the toolkit opens it.
    if (relative.IsEmpty() || !PathFileExists(path) || !StaysInsideMedium(path) || m_pApp == nullptr)
        return CString();
    CDcmObject file;
    if (file.Open(path) != DCM_SUCCESS || file.ReadFile(*m_pApp) != DCM_SUCCESS)
        return CString();
    TRANSFER_SYNTAX syntax{};
    file.GetTransferSyntax(&syntax);
    return wlanswer::RecordValue(file, tag);
}

int CWLVtqDirManager::ReadFetchOptions(const IXMLDOMNodePtr& request)
{
    m_nFetchCount = 0;
    m_nEventCount = 0;
    m_bEventCount = true;
    m_bNewSearch = true;
    m_strObject.Empty();
    CString text;
    m_nFetchCount = wlvtqdirmanager::OptionText(request, L"fetch_count", text) ? wlvtqdirmanager::ToInt(text)
                                                                               : wlvtqdirmanager::kDefaultFetchCount;
    m_bEventCount = wlvtqdirmanager::OptionText(request, L"event_count", text);
    if (m_bEventCount)
        m_nEventCount = wlvtqdirmanager::ToInt(text);
    m_strObject = wlanswer::AttributeNoCase(request, L"object");
    // A batch is never larger than the fetch count: with 10 to fetch and an event count of 50,
    // batches hold 10.
    if (m_bEventCount && m_nFetchCount < m_nEventCount)
        m_nEventCount = m_nFetchCount;
    // Looked up in the whole document, not below the request. Without the element the search
    // counts as new; any text but TRUE makes it a continuation, which SearchPatients answers with
    // 1.
    if (wlvtqdirmanager::OptionText(request->GetownerDocument(), L"//new_search", text))
        m_bNewSearch = text.CompareNoCase(L"TRUE") == 0;
    return 1;
}

bool CWLVtqDirManager::IsTypeAll(const IXMLDOMNodePtr& request) const
{
    return wlanswer::AttributeNoCase(request, L"type").CompareNoCase(L"ALL") == 0;
}

void CWLVtqDirManager::ReadFieldSelection(const IXMLDOMNodePtr& request)
{
    const bool all = IsTypeAll(request);
    // The presence of the child element selects the field, whatever its content. Every flag is
    // rewritten, so nothing carries over from the request before.
    for (int i = 0; i < kFieldCount; ++i)
        m_bFields[i] = all || static_cast<bool>(request->selectSingleNode(wlvtqdirmanager::kFieldNames[i]));
}

void CWLVtqDirManager::ReadConditions(const IXMLDOMNodePtr& request)
{
    for (CString* text : {&m_strPatientId, &m_strPatientName, &m_strStudyUid, &m_strSeriesUid, &m_strInstanceUid,
                          &m_strPatientSex, &m_strBirthDate})
        text->Empty();
    m_studyUids.clear();
    // Raised as a DOM error, as Dispatch promises, before the null request would be used on the
    // next line.
    if (!request)
        _com_issue_error(E_POINTER);
    IXMLDOMNodePtr condition = request->GetownerDocument()->selectSingleNode(L"//condition");
    m_strPatientId = ReadConditionText(request, L"patient_id");
    m_strPatientName = ReadConditionText(request, L"patient_name");
    m_strStudyUid = ReadConditionText(request, L"study_instance_uid");
    m_strSeriesUid = ReadConditionText(request, L"series_instance_uid");
    m_strInstanceUid = ReadConditionText(request, L"sop_instance_uid");
    m_strPatientSex = ReadConditionText(request, L"patient_sex");
    m_strBirthDate = ReadConditionText(request, L"patient_birth_dttm");
    // The single study UID above serves the SERIES search; this list, from the first condition
    // element, serves the STUDY search, which can name several studies.
    CollectConditionTexts(condition, L"study_instance_uid");
}

// The node only leads to its document: the first element of that name anywhere in it is taken. A
// DOM error reads as empty text, the same as a condition not given.
CString CWLVtqDirManager::ReadConditionText(const IXMLDOMNodePtr& node, const CString& name) const
{
    try {
        if (!node)
            return CString();
        IXMLDOMNodePtr element = node->GetownerDocument()->selectSingleNode(L"//" + name);
        CString text = element ? element->Gettext() : CString();
        return text.MakeUpper();
    } catch (const _com_error&) {
        return CString();
    }
}

void CWLVtqDirManager::CollectConditionTexts(const IXMLDOMNodePtr& node, const CString& xpath)
{
    try {
        if (!node)
            return;
        IXMLDOMNodeListPtr list = node->selectNodes(xpath);
        // Empty elements are skipped, so a study without a UID cannot match. After a DOM error the
        // texts gathered so far remain.
        for (IXMLDOMNodePtr item = list->nextNode(); item; item = list->nextNode()) {
            CString text = item->Gettext();
            if (!text.IsEmpty())
                m_studyUids.push_back(text.MakeUpper());
        }
    } catch (const _com_error&) {
    }
}

// Any node of the answer will do, since the whole owner document is copied. Each batch writes out
// and parses all records so far, so small batches cost more as the answer grows.
void CWLVtqDirManager::FlushBatch(const IXMLDOMNodePtr& answer)
{
    // The batch is a copy of the answer so far: the records stay in the answer that goes
    // back to the requester.
    IXMLDOMDocumentPtr batch = CreateEmptyXMLDocument(FALSE);
    if (!batch)
        return;
    batch->loadXML(answer->GetownerDocument()->Getxml());
    if (m_pOwner != nullptr)
        m_pOwner->WriteBatchStatus(batch);
}

void CWLVtqDirManager::CheckBatch(int& sinceBatch, const IXMLDOMNodePtr& answer)
{
    // Equality is enough because the counters rise by one and are checked after each rise; a
    // caller that added several at once could step over the mark.
    if (m_bEventCount && sinceBatch == m_nEventCount) {
        FlushBatch(answer);
        sinceBatch = 0;
    }
}

// Counts studies, series and instances together; patients have their own pair of counters in
// SearchPatients.
void CWLVtqDirManager::CountRecord()
{
    ++m_nRecords;
    ++m_nRecordsSinceBatch;
}
