/*
 * Puts into words why a frame shows no picture. NoBytesMessage and FailureMessage choose between a
 * fixed text and LocalFileMessage, by where the instance's first location lies and, for
 * NoBytesMessage, by what the frame was already told. LocalFileMessage then has ProblemOfFile read
 * the file again and names the first check that fails. The frame's stored error text is read here
 * but not set, so keeping a message is up to the caller.
 */
#include "viewer/loading/VLocalFileProblem.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <sys/stat.h>

namespace vloader {

namespace {

constexpr wchar_t kFromServer[] = L"Err:Insufficient information from server";
constexpr wchar_t kDownloadFailure[] = L"Err:Download failure";
constexpr unsigned long kTransferSyntaxUID = 0x00020010;

// The compression a transfer syntax names; empty for native pixels.
CString CompressionName(const CString& uid)
{
    // Prefixes stand for whole groups: a UID ending in .4.90 or .4.91 gives JPEG 2000, and .4.70
    // gives JPEG. Explicit little endian (1.2.840.10008.1.2.1) matches none and yields the empty
    // name.
    const struct {
        const wchar_t* prefix;
        const wchar_t* name;
    } kinds[] = {{L"1.2.840.10008.1.2.4.9", L"JPEG 2000"},
                 {L"1.2.840.10008.1.2.4.8", L"JPEG-LS"},
                 {L"1.2.840.10008.1.2.4.5", L"JPEG"},
                 {L"1.2.840.10008.1.2.4.7", L"JPEG"},
                 {L"1.2.840.10008.1.2.5", L"RLE"}};
    for (const auto& kind : kinds)
        if (uid.Find(kind.prefix) == 0)
            return kind.name;
    return CString();
}

// The checks run from the cheapest to the dearest, and each relies on the ones before: the parser
// is reached with a regular file that has bytes, the frame check with a header that was read.
CString ProblemOfFile(const CString& path, int frame)
{
    struct stat status {};
    const CStringA narrow(path);
    if (::stat(narrow.GetString(), &status) != 0 || !S_ISREG(status.st_mode))
        return L"the file cannot be found";
    if (status.st_size == 0)
        return L"the file is empty";
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, path, 0) != DTM_SUCCESS)
        return parser.HeaderRefusal().IsEmpty() ? CString(L"no DICOM file, or its header is damaged")
                                                : parser.HeaderRefusal();
    const CString problem = parser.FrameProblem(frame);
    if (!problem.IsEmpty())
        return problem;
    // The frame lies whole in the file: its compressed bytes are what fails.
    CString syntax;
    // Without a header or transfer syntax the text stays empty, and the message falls back to "its
    // frame cannot be read".
    if (CDcmObject* header = parser.GetHeader())
        header->GetValue(kTransferSyntaxUID, syntax);
    syntax.Trim();
    const CString kind = CompressionName(syntax);
    return kind.IsEmpty() ? CString(L"its frame cannot be read") : L"its " + kind + L" frame does not decode";
}

} // namespace

bool IsLocalFile(CVDataInstanceInfo* instance)
{
    // A path alone is not enough: a share name or a volume code beside it means that the file lies
    // elsewhere.
    return instance != nullptr && !instance->GetFileLocation(0).IsEmpty() &&
           instance->Locations().GetShareName(0).IsEmpty() && instance->Locations().GetVolumeCode(0).IsEmpty();
}

bool IsRefusedFile(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    if (instance == nullptr || frame == nullptr || !instance->GetFileLocation(0).IsEmpty() ||
        !instance->Locations().GetShareName(0).IsEmpty() || !instance->Locations().GetVolumeCode(0).IsEmpty())
        return false;
    // The general server text is no refusal, so a frame that carries it does not count as refused.
    const CString known = frame->GetLoaderErrorMsg();
    return !known.IsEmpty() && known != kFromServer;
}

CString NoBytesMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    // Refusals come first: such an instance has no path, so the next test would answer with the
    // server text and lose the reason.
    if (IsRefusedFile(instance, frame))
        return frame->GetLoaderErrorMsg();
    if (!IsLocalFile(instance) || frame == nullptr)
        return kFromServer;
    // A reason found earlier is reused, which spares parsing the file again.
    const CString known = frame->GetLoaderErrorMsg();
    if (!known.IsEmpty() && known != kFromServer)
        return known;
    return LocalFileMessage(instance, frame);
}

CString LocalFileMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    // "/media/disc/S2/I7" splits into the name "I7" and the folder "/media/disc/S2"; a bare "I7"
    // gets the folder ".".
    const CString path = instance->GetFileLocation(0);
    const int slash = path.ReverseFind(L'/');
    const CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    const CString folder = slash > 0 ? path.Left(slash) : CString(L".");
    CString text;
    text.Format(L"%s: %s (%s)", name.GetString(), ProblemOfFile(path, frame->GetFrameIndex()).GetString(),
                folder.GetString());
    ZeltoTraceEx(L"[ CVLoader ] %s", text.GetString());
    return text;
}

CString FailureMessage(CVDataFrameInfo* frame)
{
    // A null frame leaves the instance null, which IsLocalFile refuses, so LocalFileMessage is not
    // reached without a frame.
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    // The decoder's own text of a failed round is replaced: the file says why in the end.
    return IsLocalFile(instance) ? LocalFileMessage(instance, frame) : CString(kDownloadFailure);
}

} // namespace vloader
