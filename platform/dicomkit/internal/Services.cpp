/*
 * Maps service names to SOP class UIDs and back, with DCMTK's UID table as the source of the
 * standard names. uidOfService asks NetConfig before that table, while standardUidOfName leaves
 * NetConfig out, so ServiceResolver can use it as its last step. Unknown names and UIDs give an
 * empty string.
 */
#include "dicomkit/internal/Services.h"

#include "dicomkit/internal/Applications.h"
#include "dicomkit/internal/NetConfig.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcuid.h>

namespace dicomkit {

namespace {
constexpr const char* kDirectoryService = "DICOMDIR";
}

std::string serviceOfUid(const std::string& uid)
{
    if (uid == UID_MediaStorageDirectoryStorage)
        return kDirectoryService;
    const char* name = dcmFindNameOfUID(uid.c_str(), nullptr);
    // Only SOP classes have services; transfer syntaxes and the like do not.
    if (name == nullptr || dcmFindUIDFromName(name) == nullptr)
        return {};
    const std::string text(name);
    if (text.find("TransferSyntax") != std::string::npos || text.find("Little") != std::string::npos
        || text.find("Big") != std::string::npos || text.find("JPEG") == 0)
        return {};
    return text;
}

std::string uidOfService(const std::string& name)
{
    // Tested first, so no run-time or configured service can redefine this name.
    if (name == kDirectoryService)
        return UID_MediaStorageDirectoryStorage;
    // Services named at run time or in the configuration file.
    const std::string defined = NetConfig::instance().definedServiceUid(name);
    if (!defined.empty())
        return defined;
    return standardUidOfName(name);
}

std::string standardUidOfName(const std::string& name)
{
    if (name == kDirectoryService)
        return UID_MediaStorageDirectoryStorage;
    const char* uid = dcmFindUIDFromName(name.c_str());
    // The way back must give the same name, which refuses names that serviceOfUid filters out,
    // such as transfer syntaxes.
    if (uid == nullptr || serviceOfUid(uid) != name)
        return {};
    return uid;
}

bool isKnownService(const char* name)
{
    return name != nullptr && !uidOfService(name).empty();
}

MC_STATUS checkApplication(int applicationId)
{
    // Only the status is wanted; the application found is dropped.
    Application application;
    return Applications::instance().find(applicationId, application);
}

} // namespace dicomkit
