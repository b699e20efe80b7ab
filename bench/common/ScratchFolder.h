#pragma once

#include <filesystem>
#include <string>

namespace benchkit {

// A benchmark's fixture folder under the temporary folder, named for the process so that runs
// side by side keep apart; removed with everything in it when the fixture ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace benchkit
