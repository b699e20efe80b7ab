#include "dicomkit/McService.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/Services.h"

#include <cstring>

using namespace dicomkit;

namespace {

MC_STATUS copyOut(const std::string& text, char* buffer, int bufferSize)
{
    if (buffer == nullptr)
        return MC_NULL_POINTER_PARM;
    if (text.empty())
        return MC_INVALID_PARAMETER;
    if (bufferSize <= 0 || text.size() + 1 > static_cast<size_t>(bufferSize))
        return MC_BUFFER_TOO_SMALL;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return MC_NORMAL_COMPLETION;
}

} // namespace

MC_STATUS MC_Get_MergeCOM_Service(const char* sopClassUid, char* serviceName, int bufferSize)
{
    return guarded([&]() -> MC_STATUS {
        if (sopClassUid == nullptr)
            return MC_NULL_POINTER_PARM;
        std::string uid(sopClassUid);
        while (!uid.empty() && (uid.back() == ' ' || uid.back() == '\0'))
            uid.pop_back();
        return copyOut(serviceOfUid(uid), serviceName, bufferSize);
    });
}

MC_STATUS MC_Get_UID_From_MergeCOM_Service(const char* serviceName, char* uid, int bufferSize)
{
    return guarded([&]() -> MC_STATUS {
        if (serviceName == nullptr)
            return MC_NULL_POINTER_PARM;
        return copyOut(uidOfService(serviceName), uid, bufferSize);
    });
}

MC_STATUS MC_Open_Message(int* msgId, const char* serviceName, unsigned short command)
{
    return guarded([&]() -> MC_STATUS {
        if (msgId == nullptr || serviceName == nullptr)
            return MC_NULL_POINTER_PARM;
        if (!isKnownService(serviceName))
            return MC_INVALID_PARAMETER;
        auto lock = Registry::lock();
        const int id = Registry::instance().addMessage(std::make_unique<DcmDataset>());
        ObjectEntry* entry = Registry::instance().find(id);
        entry->serviceName = serviceName;
        entry->command = command;
        *msgId = id;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Set_Service_Command(int msgId, const char* serviceName, unsigned short command)
{
    return guarded([&]() -> MC_STATUS {
        if (serviceName == nullptr)
            return MC_NULL_POINTER_PARM;
        if (!isKnownService(serviceName))
            return MC_INVALID_PARAMETER;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        entry->serviceName = serviceName;
        entry->command = command;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Message_Service(int msgId, char** serviceName, unsigned short* command)
{
    return guarded([&]() -> MC_STATUS {
        if (serviceName == nullptr || command == nullptr)
            return MC_NULL_POINTER_PARM;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(msgId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        *serviceName = const_cast<char*>(entry->serviceName.c_str());
        *command = entry->command;
        return MC_NORMAL_COMPLETION;
    });
}
