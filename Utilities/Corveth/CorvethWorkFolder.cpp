#include "Corveth/CorvethWorkFolder.h"

#include "base/CodePage.h"
#include "base/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace corveth_work_folder {

// $TMPDIR/pelidor-<uid>/, the user's own: a folder of that name that is not a folder, or is
// another user's, is not used.
std::string UserTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    const std::string folder = base + "/pelidor-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return std::string();
    return folder + "/";
}

} // namespace corveth_work_folder

CCorvethWorkFolder::~CCorvethWorkFolder()
{
    Remove();
}

const CString& CCorvethWorkFolder::Path()
{
    if (m_path.IsEmpty()) {
        const std::string parent = corveth_work_folder::UserTempFolder();
        if (!parent.empty())
            m_path = CreatePrivateFolder(CString(base::ToWide(parent, CP_UTF8).c_str()), L"corveth-");
    }
    return m_path;
}

void CCorvethWorkFolder::Remove()
{
    if (m_path.IsEmpty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(base::ToNarrow(m_path.GetString(), CP_UTF8), ignored);
    m_path.Empty();
}
