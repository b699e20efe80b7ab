/*
 * Makes the folder when its path is first asked for and remembers it until Remove.
 */
#include "Corveth/CorvethWorkFolder.h"

#include "base/CodePage.h"
#include "base/PrivateFolder.h"

#include <filesystem>
#include <system_error>

CCorvethWorkFolder::~CCorvethWorkFolder()
{
    Remove();
}

const CString& CCorvethWorkFolder::Path()
{
    if (m_path.IsEmpty()) {
        const CString parent = UserTempFolder();
        if (!parent.IsEmpty())
            m_path = CreatePrivateFolder(parent, L"corveth-");
    }
    return m_path;
}

void CCorvethWorkFolder::Remove()
{
    if (m_path.IsEmpty())
        return;
    // The error_code overload reports a failure instead of throwing, which matters because the
    // destructor comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(base::ToNarrow(m_path.GetString(), CP_UTF8), ignored);
    m_path.Empty();
}
