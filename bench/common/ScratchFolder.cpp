/*
 * Creates the folder on construction and deletes it on destruction, ignoring errors there so that
 * cleanup cannot throw.
 */
#include "common/ScratchFolder.h"

#include <unistd.h>

namespace benchkit {

ScratchFolder::ScratchFolder(const std::string& prefix)
    : m_path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid())))
{
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace benchkit
