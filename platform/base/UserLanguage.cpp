#include "base/UserLanguage.h"

#include <cstdlib>
#include <cstring>

LANGID GetUserDefaultLangID()
{
    // The first of these that is set names the session's language (POSIX order).
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        return std::strncmp(value, "ja", 2) == 0 ? 1041 : 1033;
    }
    return 1033;
}
