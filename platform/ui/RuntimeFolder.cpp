/*
 * Makes or reuses a per-user folder for runtime files and returns its path, or an empty string
 * when it can't be used.
 */
#include "ui/detail/RuntimeFolder.h"

#include "base/FileModes.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ui::detail {

std::string RuntimeSubfolder(const char* name)
{
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0)
        folder = std::string(runtime) + "/" + name;
    else
        folder = std::string("/tmp/") + name + "-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), base::kOwnerOnlyFolder);
    // mkdir's result is ignored because the folder may already exist; this check decides. lstat
    // doesn't follow links, so a symbolic link is refused.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return folder;
}

} // namespace ui::detail
