#include "share/SmbClient.h"

#include <dlfcn.h>

namespace sharefile {

namespace {

// The library stays loaded for the process: contexts and their callbacks live in it.
const SmbClient* Load()
{
    void* library = ::dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr)
        return nullptr;
    static SmbClient client;
    bool complete = true;
#define PELIDOR_SMBC_ENTRY(name)                                                                                      \
    client.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                                       \
    complete = complete && client.name != nullptr;
#include "share/SmbClientEntries.inc"
#undef PELIDOR_SMBC_ENTRY
    return complete ? &client : nullptr;
}

} // namespace

const SmbClient* Client()
{
    static const SmbClient* const loaded = Load();
    return loaded;
}

} // namespace sharefile
