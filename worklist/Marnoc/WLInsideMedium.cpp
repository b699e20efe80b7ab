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

// The folder's entries by name with their types as the listing gives them (links not
// followed); empty when it cannot be listed.
std::unordered_map<std::string, std::filesystem::file_type> ListingOf(const CString& folder)
{
    std::unordered_map<std::string, std::filesystem::file_type> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(base::ToNarrow(folder.str(), CP_UTF8)), error);
    using std::filesystem::file_type;
    // The entry's own questions take the type the listing gave; only an entry of unknown type
    // is looked at.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const file_type type = it->is_symlink(error)        ? file_type::symlink
                               : it->is_regular_file(error) ? file_type::regular
                               : it->is_directory(error)    ? file_type::directory
                                                            : file_type::unknown;
        if (error)
            break;
        entries.emplace(it->path().filename().string(), type);
    }
    return error ? decltype(entries)() : entries;
}

} // namespace wlinsidemedium

void CWLInsideMedium::Start(const CString& medium)
{
    m_medium = medium;
    m_folder.Empty();
    m_folderKnown = false;
    m_folderInside = false;
    m_listedFolder.Empty();
    m_filesAsked = 0;
    m_listing.clear();
}

std::filesystem::file_status CWLInsideMedium::EntryOf(const CString& folder, const CString& leaf, const CString& path)
{
    using std::filesystem::file_type;
    if (folder != m_listedFolder) {
        m_listedFolder = folder;
        m_filesAsked = 0;
        m_listing.clear();
    }
    if (++m_filesAsked == 2)
        m_listing = wlinsidemedium::ListingOf(folder);
    // Only a plain entry the listing names answers here: a name it lacks (a folder that
    // matches names without regard to case), a link or an unknown type is looked at alone.
    const auto found = m_listing.find(base::ToNarrow(leaf.str(), CP_UTF8));
    if (found != m_listing.end() && found->second != file_type::symlink && found->second != file_type::unknown &&
        found->second != file_type::none && found->second != file_type::not_found)
        return std::filesystem::file_status(found->second);
    return wlinsidemedium::EntryOf(path);
}

bool CWLInsideMedium::Holds(const CString& path)
{
    const int slash = path.ReverseFind(L'/');
    const CString leaf = slash >= 0 ? path.Mid(slash + 1) : CString();
    const bool child = slash > 0 && !leaf.IsEmpty() && leaf != L"." && leaf != L"..";
    const CString folder = child ? path.Left(slash) : CString();
    // One look at the entry answers most files; only a link needs its target asked for.
    const std::filesystem::file_status entry = child ? EntryOf(folder, leaf, path) : wlinsidemedium::EntryOf(path);
    const bool link = std::filesystem::is_symlink(entry);
    if (!std::filesystem::exists(entry) || (link && !PathFileExists(path)))
        return true;
    // A leaf that is a link, or that names no child of its folder, resolves on its own.
    if (!child || link)
        return morrin::ResolvesInside(m_medium, path);
    if (!m_folderKnown || folder != m_folder) {
        m_folder = folder;
        m_folderKnown = true;
        m_folderInside = morrin::ResolvesInside(m_medium, folder);
    }
    // A folder that is not below the medium may be the medium itself: the file decides.
    return m_folderInside || morrin::ResolvesInside(m_medium, path);
}
