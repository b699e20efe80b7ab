// A stand-in for the reconstruction program: it records its arguments and its process id
// beside itself, reports its steps to the program that started it through the registered
// message, and writes a result folder. A file "hang" beside it keeps it waiting after its
// first report, until it is ended.
#include "base/CString.h"
#include "ui/MessageBus.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sent, not posted, as the reconstruction program sends its reports: the dialog's worker reads
// the outcome once this process has ended, so the last report must have been handled by then.
bool Report(WPARAM code, LPARAM value)
{
    LRESULT answer = 0;
    return BusSendRegisteredMessageTimeout(static_cast<DWORD>(::getppid()), L"Zodov 3D", L"OZV_RECON_MSG", code, value,
                                           60000, &answer) != FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path self = fs::absolute(argv[0]).parent_path();
    const std::string folders = argc > 1 ? argv[1] : "";
    std::ofstream(self / "recon-args.txt") << argc - 1 << "\n" << folders << "\n";
    std::ofstream(self / "recon-pid.txt") << ::getpid() << "\n";
    const size_t comma = folders.find(',');
    if (comma == std::string::npos)
        return 1;
    const fs::path input = folders.substr(0, comma);
    const fs::path output = folders.substr(comma + 1);
    Report(9, 0);
    if (fs::exists(self / "hang")) {
        for (;;)
            ::pause();
    }
    Report(11, 40);
    std::error_code error;
    fs::create_directories(output / "volume", error);
    for (const auto& entry : fs::directory_iterator(input, error)) {
        if (entry.path().extension() == ".dcm") {
            fs::copy_file(entry.path(), output / "volume" / "3DSlice1.dcm", fs::copy_options::overwrite_existing,
                          error);
            break;
        }
    }
    Report(12, 0);
    return 0;
}
