#include "Marnoc/WLSendPlan.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "base/CodePage.h"
#include "dicomkit/McTransferSyntax.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

namespace wl_send_plan {

// Read as far as the SOP class; the transfer syntax comes from the file's meta group.
constexpr unsigned long kAfterSopClass = 0x00080017;
constexpr unsigned long kSopClassUid = 0x00080016;
constexpr int kOptionUncompressed = 2;
constexpr size_t kThreads = 4;
constexpr size_t kFilesPerThread = 32;

// The file in small pieces: its SOP class and syntax lie in its first bytes, and a plan made
// for a whole disc before the association opens should read no more than those.
struct HeadReader {
    static constexpr std::streamsize kPiece = 4096;
    std::ifstream in;
    char buffer[kPiece];

    static MC_STATUS Read(char*, void* user, int* size, void** data, int, int* last)
    {
        auto* self = static_cast<HeadReader*>(user);
        self->in.read(self->buffer, kPiece);
        *size = static_cast<int>(self->in.gcount());
        *data = self->buffer;
        *last = self->in ? 0 : 1;
        return self->in.bad() ? MC_CANNOT_COMPLY : MC_NORMAL_COMPLETION;
    }
};

bool IsPlain(TRANSFER_SYNTAX syntax)
{
    return syntax == IMPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_BIG_ENDIAN;
}

void Add(CWLSendPlan::Uses& uses, const std::string& sopClass, TRANSFER_SYNTAX syntax)
{
    // The plain syntaxes share one context a class: one of them names the class.
    if (IsPlain(syntax))
        syntax = EXPLICIT_LITTLE_ENDIAN;
    const auto use = std::make_pair(sopClass, syntax);
    if (std::find(uses.begin(), uses.end(), use) == uses.end())
        uses.push_back(use);
}

// The file's SOP class in its own syntax (unless the option makes every file uncompressed) and
// in the option's targets.
void AddFile(CDcmApp& app, const CString& path, int compression, const std::vector<TRANSFER_SYNTAX>& targets,
             CWLSendPlan::Uses& uses)
{
    HeadReader reader;
    reader.in.open(base::ToNarrow(std::wstring_view(path.GetString(), path.GetLength()), CP_UTF8), std::ios::binary);
    CDcmObject object;
    long offset = 0;
    if (!reader.in || object.Open(path) != DCM_SUCCESS ||
        object.ReadFileUptoTag(app, kAfterSopClass, &offset, &reader, &HeadReader::Read) != DCM_SUCCESS)
        return;
    CString sopClass;
    TRANSFER_SYNTAX own = INVALID_TRANSFER_SYNTAX;
    if (object.GetValue(kSopClassUid, sopClass) != DCM_SUCCESS || sopClass.IsEmpty() ||
        object.GetTransferSyntax(&own) != DCM_SUCCESS)
        return;
    const std::string uid(CStringA(sopClass).GetString());
    Add(uses, uid, compression == kOptionUncompressed ? EXPLICIT_LITTLE_ENDIAN : own);
    for (TRANSFER_SYNTAX target : targets)
        Add(uses, uid, target);
}

} // namespace wl_send_plan

std::vector<TRANSFER_SYNTAX> CWLSendPlan::Targets(int compression)
{
    const auto Code = [](int code) { return static_cast<TRANSFER_SYNTAX>(code); };
    switch (compression) {
    case 0:
    case 3: return {Code(JPEG_LOSSLESS_HIER_14), Code(JPEG_LOSSLESS_NON_HIER_14)};
    case 4: return {Code(JPEG_BASELINE), Code(JPEG_EXTENDED_2_4)};
    case 5: return {Code(JPEG_2000_LOSSLESS_ONLY)};
    default: return {};
    }
}

CWLSendPlan::Uses CWLSendPlan::Make(CDcmApp* app, const std::vector<CString>& files, int compression)
{
    Uses uses;
    if (app == nullptr)
        return uses;
    // A disc's headers are read by a few threads at once: the plan comes before the
    // association, and one thread's file opens would add to every send's time.
    const std::vector<TRANSFER_SYNTAX> targets = Targets(compression);
    const size_t threads = std::min<size_t>(wl_send_plan::kThreads, (files.size() + wl_send_plan::kFilesPerThread - 1) /
                                                                         wl_send_plan::kFilesPerThread);
    std::vector<Uses> found(std::max<size_t>(threads, 1));
    const auto scan = [&](size_t part) {
        for (size_t i = part; i < files.size(); i += found.size())
            wl_send_plan::AddFile(*app, files[i], compression, targets, found[part]);
    };
    std::vector<std::thread> workers;
    for (size_t part = 1; part < found.size(); ++part)
        workers.emplace_back(scan, part);
    scan(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const Uses& part : found)
        for (const auto& use : part)
            wl_send_plan::Add(uses, use.first, use.second);
    return uses;
}
