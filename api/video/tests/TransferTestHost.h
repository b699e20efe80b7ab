// The host a transfer test runs in: the system information (its settings folder), the site's
// volumes by code with their bases and logins, and the transfer mode.
#pragma once

#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/InfoFromServerFake.h"
#include "api/host/tests/SystemInfoFake.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace transfertest {

using SiteProfile = InfoFromServerFake;

class TransferTestHost {
public:
    explicit TransferTestHost(const std::string& name)
    {
        folder = std::filesystem::path(PELIDOR_TEST_TMP) / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Common");
        system.texts[10013] = CString((folder / "Common").wstring().c_str()) + L"/";
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&profile));
    }
    // The files are large: none stays behind.
    ~TransferTestHost()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TransferTestHost(const TransferTestHost&) = delete;
    TransferTestHost& operator=(const TransferTestHost&) = delete;
    // The slice size of large downloads in the settings' ini file.
    void SetSliceSize(int mebibytes) const
    {
        std::ofstream(folder / "Common" / "FileDownloader.ini") << "[FILEDOWNLOADER]\r\nSIZE=" << mebibytes << "\r\n";
    }

    std::filesystem::path folder;
    ScopedLookups lookups;
    SystemInfoFake system;
    SiteProfile profile;
};

inline CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace transfertest
