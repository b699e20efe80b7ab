#include "dicomkit/McServiceList.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/NetConfig.h"
#include "dicomkit/internal/Services.h"

using namespace dicomkit;

MC_STATUS MC_NewSyntaxList(const char* syntaxListName, TRANSFER_SYNTAX* syntaxes)
{
    return guarded([&]() -> MC_STATUS {
        if (!syntaxListName || !syntaxes)
            return MC_NULL_POINTER_PARM;
        std::vector<int> codes;
        for (const TRANSFER_SYNTAX* s = syntaxes; *s != INVALID_TRANSFER_SYNTAX && codes.size() < 64; ++s)
            codes.push_back(*s);
        return NetConfig::instance().newSyntaxList(syntaxListName, std::move(codes));
    });
}

MC_STATUS MC_FreeSyntaxList(const char* syntaxListName)
{
    return guarded([&]() -> MC_STATUS {
        if (!syntaxListName)
            return MC_NULL_POINTER_PARM;
        return NetConfig::instance().freeSyntaxList(syntaxListName);
    });
}

MC_STATUS MC_NewServiceFromName(const char* serviceName, const char* sopClassName, const char* syntaxListName,
                                int scuRole, int scpRole)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName || !sopClassName)
            return MC_NULL_POINTER_PARM;
        std::string uid = NetConfig::instance().definedServiceUid(sopClassName);
        if (uid.empty())
            uid = uidOfService(sopClassName);
        if (uid.empty())
            return MC_INVALID_SERVICE_NAME;
        return NetConfig::instance().newService(serviceName, uid, syntaxListName ? syntaxListName : "", scuRole,
                                                scpRole);
    });
}

MC_STATUS MC_NewServiceFromUID(const char* serviceName, const char* sopClassUid, const char* syntaxListName,
                               int scuRole, int scpRole)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName || !sopClassUid)
            return MC_NULL_POINTER_PARM;
        return NetConfig::instance().newService(serviceName, sopClassUid, syntaxListName ? syntaxListName : "",
                                                scuRole, scpRole);
    });
}

MC_STATUS MC_FreeService(const char* serviceName)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName)
            return MC_NULL_POINTER_PARM;
        return NetConfig::instance().freeService(serviceName);
    });
}

MC_STATUS MC_NewProposedServiceList(const char* serviceListName, const char** serviceNames)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceListName || !serviceNames)
            return MC_NULL_POINTER_PARM;
        std::vector<std::string> names;
        // Any number: an association proposes only the services its messages need.
        for (const char** name = serviceNames; *name; ++name)
            names.emplace_back(*name);
        return NetConfig::instance().newServiceList(serviceListName, std::move(names));
    });
}

MC_STATUS MC_FreeServiceList(const char* serviceListName)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceListName)
            return MC_NULL_POINTER_PARM;
        return NetConfig::instance().freeServiceList(serviceListName);
    });
}
