#include "Marnoc/WLInsideMedium.h"

#include "Morrin/FileSetPaths.h"
#include "base/CodePage.h"
#include "base/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace wlinsidemedium {

// The path's own entry, a link not followed; none when it is not there or cannot be asked.
std::filesystem::file_status EntryOf(const CString& path)
{
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(std::filesystem::path(base::ToNarrow(path.str(), CP_UTF8)), error);
    return error ? std::filesystem::file_status(std::filesystem::file_type::not_found) : status;
}

} // namespace wlinsidemedium

void CWLInsideMedium::Start(const CString& medium)
{
    m_medium = medium;
    m_folder.Empty();
    m_folderKnown = false;
    m_folderInside = false;
}

bool CWLInsideMedium::Holds(const CString& path)
{
    // One look at the entry answers most files; only a link needs its target asked for.
    const std::filesystem::file_status entry = wlinsidemedium::EntryOf(path);
    const bool link = std::filesystem::is_symlink(entry);
    if (!std::filesystem::exists(entry) || (link && !PathFileExists(path)))
        return true;
    const int slash = path.ReverseFind(L'/');
    const CString leaf = slash >= 0 ? path.Mid(slash + 1) : CString();
    // A leaf that is a link, or that names no child of its folder, resolves on its own.
    if (slash <= 0 || leaf.IsEmpty() || leaf == L"." || leaf == L".." || link)
        return morrin::ResolvesInside(m_medium, path);
    const CString folder = path.Left(slash);
    if (!m_folderKnown || folder != m_folder) {
        m_folder = folder;
        m_folderKnown = true;
        m_folderInside = morrin::ResolvesInside(m_medium, folder);
    }
    // A folder that is not below the medium may be the medium itself: the file decides.
    return m_folderInside || morrin::ResolvesInside(m_medium, path);
}
