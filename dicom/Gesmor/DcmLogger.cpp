/*
 * Saves DICOM objects to disk as traffic copies, each with a text listing under the same base
 * name. Both log methods compare the level, take the log's named mutex, read identifying values
 * from the data set and build a path from the template. They then convert or rename the caller's
 * own object before writing it, so it can leave the call in another form than it came in. The
 * sequence counter belongs to one logger object and advances once per path built.
 */
#include "Gesmor/DcmLogger.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "base/NamedMutex.h"

#include <ctime>
#include <cwchar>

namespace {

// The group is in the high 16 bits and the element in the low 16, so 0x00020016 is (0002,0016);
// group 0002 is the file meta header.
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kSopInstanceUid = 0x00080018;
constexpr unsigned long kSopClassUid = 0x00080016;
constexpr unsigned long kMetaVersion = 0x00020001;
constexpr unsigned long kMediaClass = 0x00020002;
constexpr unsigned long kMediaInstance = 0x00020003;
constexpr unsigned long kSourceAE = 0x00020016;

const wchar_t kRcsFile[] = L"$RCSfile: DcmLogger.cpp $";
const wchar_t kRevision[] = L"$Revision: 1.3 $";
const wchar_t kDate[] = L"$Date: 2026/12/16 20:20:00 $";

CString Keyword(const wchar_t* text)
{
    CString value(text);
    value.Remove(L'$');
    value.Trim();
    return value;
}

// A missing value and an empty one both give an empty string, which lets LogDcmFile test for
// either with IsEmpty().
CString Text(CDcmObject& object, unsigned long tag)
{
    CString value;
    if (object.GetValue(tag, value) != DCM_SUCCESS)
        value.Empty();
    return value;
}

MC_STATUS SupplyMetaVersion(int, unsigned long, int, void*, int* size, void** buffer, int* isLast)
{
    // Static because the bytes are read through the returned pointer after this function has
    // ended.
    static unsigned char version[2] = {0x00, 0x01};
    *size = 2;
    *buffer = version;
    *isLast = 1;
    return MC_NORMAL_COMPLETION;
}

bool HasMetaVersion(CDcmObject& object)
{
    unsigned char bytes[2];
    int length = 0;
    return object.GetValue(kMetaVersion, Buffer_Type, sizeof bytes, bytes, &length) == DCM_SUCCESS && length > 0;
}

} // namespace

CString CDcmLogger::GetVersion()
{
    static const CString version = Keyword(kRcsFile) + L", " + Keyword(kRevision) + L", " + Keyword(kDate);
    return version;
}

CString CDcmLogger::SafeNamePart(const CString& value)
{
    // Replaces one character by one, so the length is kept: "../../x" gives ".._.._x". '%' is
    // replaced too, which FillTemplate relies on.
    CString safe;
    for (int i = 0; i < value.GetLength(); ++i) {
        const wchar_t c = value[i];
        const bool keep = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')
                          || c == L'.' || c == L'-' || c == L'_';
        safe += keep ? c : L'_';
    }
    // "." and ".." alone would name folders.
    if (safe == L"." || safe == L"..")
        safe.Replace(L'.', L'_');
    return safe;
}

CString CDcmLogger::FillTemplate(const CString& nameTemplate, const CString& aeTitle, const CString& modality,
                                 const CString& uid)
{
    // One clock reading serves all three time keys, so they agree within a name.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto format = [&local](const wchar_t* pattern) {
        wchar_t buffer[64];
        return std::wcsftime(buffer, 64, pattern, &local) ? CString(buffer) : CString();
    };
    CString sequence;
    sequence.Format(L"%d", ++m_nSequence);
    CString name = nameTemplate;
    // Cleaned values hold no '%', so text from the data cannot form a key that a later Replace
    // would fill.
    name.Replace(L"%AET", SafeNamePart(aeTitle));
    name.Replace(L"%MOD", SafeNamePart(modality));
    name.Replace(L"%UID", SafeNamePart(uid));
    name.Replace(L"%DTTM", format(L"%Y%m%d%H%M%S"));
    name.Replace(L"%DATE", format(L"%Y%m%d"));
    name.Replace(L"%TIME", format(L"%H%M%S"));
    name.Replace(L"%SEQ", sequence);
    // The template itself is the caller's; only its folder separators are kept out.
    name.Replace(L'/', L'_');
    return GetFolder() + L"/" + name;
}

int CDcmLogger::LogDcmMessage(UINT level, CDcmObject* object, TRANSFER_SYNTAX syntax, const CString& nameTemplate)
{
    // A skipped call counts as success and uses up no sequence number.
    if (level > GetLevel())
        return 1;
    if (!object)
        return 0;
    CNamedMutexLock hold(Mutex());
    const CString base = FillTemplate(nameTemplate, CString(), Text(*object, kModality), Text(*object, kSopInstanceUid));
    object->ToMessage();
    const DCMRESULT written = object->WriteStreamFile(0x00000000, 0xFFFCFFFC, syntax, base + L".msg");
    object->List(base + L".txt");
    return written == DCM_SUCCESS ? 1 : 0;
}

int CDcmLogger::LogDcmFile(UINT level, CDcmObject* object, const CString& aeTitle, CDcmApp* app,
                           const CString& nameTemplate)
{
    if (level > GetLevel())
        return 1;
    if (!object || !app)
        return 0;
    CNamedMutexLock hold(Mutex());
    const CString modality = Text(*object, kModality);
    const CString uid = Text(*object, kSopInstanceUid);
    const CString sopClass = Text(*object, kSopClassUid);
    // Checked before FillTemplate, so an object of another kind takes no number.
    const dcmobject_t kind = object->GetType();
    if (kind != DCMOBJECT_MESSAGE && kind != DCMOBJECT_FILE)
        return 0;
    const CString base = FillTemplate(nameTemplate, aeTitle, modality, uid);
    const CString path = base + L".dcm";
    const bool wasMessage = kind == DCMOBJECT_MESSAGE;
    if (wasMessage) {
        if (object->ToFile(path) != DCM_SUCCESS)
            return 0;
    } else if (object->RenameFile(path) != DCM_SUCCESS) {
        return 0;
    }
    // A converted message gets all four meta values from here; an object that was already a file
    // keeps what it has, and only gaps are filled.
    if (wasMessage || !HasMetaVersion(*object))
        object->SetValue(kMetaVersion, nullptr, SupplyMetaVersion);
    if (wasMessage || Text(*object, kMediaClass).IsEmpty())
        object->SetValue(kMediaClass, sopClass);
    if (wasMessage || Text(*object, kMediaInstance).IsEmpty())
        object->SetValue(kMediaInstance, uid);
    if (wasMessage || Text(*object, kSourceAE).IsEmpty())
        object->SetValue(kSourceAE, aeTitle);
    const DCMRESULT written = object->WriteFile(*app);
    object->List(base + L".txt");
    return written == DCM_SUCCESS ? 1 : 0;
}
