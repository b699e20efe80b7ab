/*
 * Moves a file into a trash folder that holds the files and a matching info record for each.
 * MoveToTrash resolves the path, prefers the home trash when it is on the file's device, and
 * otherwise uses a per-user folder at the top of that device's tree. Staying on one device matters
 * because rename cannot cross file systems. Trash writes the record first and moves the file after
 * it.
 */
#include "base/Trash.h"

#include "base/CodePage.h"
#include "base/FileModes.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace trash_detail {

std::string HomeTrash()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.local/share/Trash" : std::string();
}

bool MakeDirs(const std::string& path)
{
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Each slash after the first character, and the end of the path, closes a prefix to
        // create: "/a/b" makes "/a" and then "/a/b". Folders that already exist are accepted.
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            part = path.substr(0, i);
            if (::mkdir(part.c_str(), base::kOwnerOnlyFolder) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

std::string Encode(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would be out of range for isalnum and for the hex index. A
    // space becomes "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TopDirOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::string();
    std::string dir = file.substr(0, file.find_last_of('/'));
    if (dir.empty())
        dir = "/";
    // Climbs while the parent is on the file's device. With a mount at /mnt/usb,
    // "/mnt/usb/a/b.txt" goes from /mnt/usb/a to /mnt/usb and stops there, as /mnt is on another
    // device.
    for (;;) {
        const auto slash = dir.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : dir.substr(0, slash);
        struct stat ps {};
        if (dir == "/" || ::stat(parent.c_str(), &ps) != 0 || ps.st_dev != st.st_dev)
            return dir;
        dir = parent;
    }
}

bool SameDevice(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool Trash(const std::string& file, const std::string& trash, const std::string& recordedPath)
{
    if (!MakeDirs(trash + "/files") || !MakeDirs(trash + "/info"))
        return false;
    const std::string base = file.substr(file.find_last_of('/') + 1);
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    for (int n = 0; n < 10000; ++n) {
        const std::string name = n == 0 ? base : base + "." + std::to_string(n);
        const std::string info = trash + "/info/" + name + ".trashinfo";
        // O_EXCL makes creating the record the claim on the name, so two processes cannot both get
        // it. When "a.txt" is taken, "a.txt.1" is tried next.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, base::kOwnerReadWrite);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const std::string text = "[Trash Info]\nPath=" + Encode(recordedPath) + "\nDeletionDate=" + when + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        // If the write or the rename fails, the record is removed again, so it does not describe a
        // file that never arrived.
        if (written && ::rename(file.c_str(), (trash + "/files/" + name).c_str()) == 0)
            return true;
        ::unlink(info.c_str());
        return false;
    }
    return false;
}

} // namespace trash_detail

namespace base {

BOOL MoveToTrash(LPCWSTR path)
{
    namespace d = trash_detail;
    if (!path || !*path)
        return FALSE;
    char full[PATH_MAX];
    // Fails for a path that does not exist; on success the result is absolute, which the searches
    // for slashes in the helpers rely on.
    if (!::realpath(base::ToNarrow(path, CP_UTF8).c_str(), full))
        return FALSE;
    const std::string file = full;
    const std::string home = d::HomeTrash();
    if (!home.empty() && d::MakeDirs(home) && d::SameDevice(file, home))
        return d::Trash(file, home, file) ? TRUE : FALSE;
    const std::string top = d::TopDirOf(file);
    if (top.empty())
        return FALSE;
    // The root already is a slash, so it is dropped here to avoid a doubled one.
    const std::string trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::getuid());
    // Recorded relative to the top folder, unlike the full path in the home trash:
    // "/mnt/usb/a/b.txt" under /mnt/usb becomes "a/b.txt".
    const std::string relative = file.substr(top == "/" ? 1 : top.size() + 1);
    return d::Trash(file, trash, relative) ? TRUE : FALSE;
}

} // namespace base
