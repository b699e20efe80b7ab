#include "Marnoc/WLSendPlan.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "dicomkit/McTransferSyntax.h"

#include <algorithm>

namespace wl_send_plan {

// Read as far as the SOP class; the transfer syntax comes from the file's meta group.
constexpr unsigned long kAfterSopClass = 0x00080017;
constexpr unsigned long kSopClassUid = 0x00080016;
constexpr int kOptionUncompressed = 2;

bool IsPlain(TRANSFER_SYNTAX syntax)
{
    return syntax == IMPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_LITTLE_ENDIAN || syntax == EXPLICIT_BIG_ENDIAN;
}

void Add(CWLSendPlan::Uses& uses, const std::string& sopClass, TRANSFER_SYNTAX syntax)
{
    if (IsPlain(syntax))
        return; // every service's plain syntaxes are proposed anyway
    const auto use = std::make_pair(sopClass, syntax);
    if (std::find(uses.begin(), uses.end(), use) == uses.end())
        uses.push_back(use);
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
    if (app == nullptr || compression == wl_send_plan::kOptionUncompressed)
        return uses;
    const std::vector<TRANSFER_SYNTAX> targets = Targets(compression);
    for (const CString& path : files) {
        CDcmObject object;
        long offset = 0;
        if (object.Open(path) != DCM_SUCCESS ||
            object.ReadFileUptoTag(*app, wl_send_plan::kAfterSopClass, &offset) != DCM_SUCCESS)
            continue;
        CString sopClass;
        TRANSFER_SYNTAX own = INVALID_TRANSFER_SYNTAX;
        if (object.GetValue(wl_send_plan::kSopClassUid, sopClass) != DCM_SUCCESS || sopClass.IsEmpty() ||
            object.GetTransferSyntax(&own) != DCM_SUCCESS)
            continue;
        const std::string uid(CStringA(sopClass).GetString());
        wl_send_plan::Add(uses, uid, own);
        for (TRANSFER_SYNTAX target : targets)
            wl_send_plan::Add(uses, uid, target);
    }
    return uses;
}
