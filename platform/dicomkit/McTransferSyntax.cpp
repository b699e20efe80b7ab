#include "dicomkit/McTransferSyntax.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/XferTable.h"
#include "dicomkit/McFileTypes.h"

#include <cstring>
#include <string>

using namespace dicomkit;

MC_STATUS MC_Get_Enum_From_Transfer_Syntax(const char* uid, TRANSFER_SYNTAX* syntax)
{
    return guarded([&]() -> MC_STATUS {
        if (uid == nullptr || syntax == nullptr)
            return MC_NULL_POINTER_PARM;
        std::string text(uid);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        const int code = codeFromUid(text.c_str());
        if (code == 0)
            return MC_INVALID_PARAMETER;
        *syntax = static_cast<TRANSFER_SYNTAX>(code);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Transfer_Syntax_From_Enum(TRANSFER_SYNTAX syntax, char* buffer, int bufferSize)
{
    return guarded([&]() -> MC_STATUS {
        if (buffer == nullptr)
            return MC_NULL_POINTER_PARM;
        const E_TransferSyntax xfer = xferFromCode(syntax);
        if (xfer == EXS_Unknown || xfer == EXS_BigEndianImplicit)
            return MC_INVALID_PARAMETER;
        const char* uid = DcmXfer(xfer).getXferID();
        const size_t length = strlen(uid);
        if (bufferSize <= 0 || length + 1 > static_cast<size_t>(bufferSize))
            return MC_BUFFER_TOO_SMALL;
        memcpy(buffer, uid, length + 1);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Set_Message_Transfer_Syntax(int msgId, TRANSFER_SYNTAX syntax)
{
    return guarded([&]() -> MC_STATUS {
        if (xferFromCode(syntax) == EXS_Unknown)
            return MC_INVALID_PARAMETER;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        entry->transferSyntax = syntax;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Message_Transfer_Syntax(int msgId, TRANSFER_SYNTAX* syntax)
{
    return guarded([&]() -> MC_STATUS {
        if (syntax == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (entry->transferSyntax == 0)
            return MC_INVALID_TRANSFER_SYNTAX;
        *syntax = static_cast<TRANSFER_SYNTAX>(entry->transferSyntax);
        return MC_NORMAL_COMPLETION;
    });
}
