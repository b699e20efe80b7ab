/*
 * Answers questions about the file system behind a path from the mount table, statvfs and stat. A
 * drive type comes from resolving the path, choosing the deepest mount that contains it and
 * classifying that mount by its type name and device. The mount table is read anew on each
 * request, so mounts made since the last call are seen.
 */
#include "base/DriveInfo.h"

#include "base/CodePage.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mntent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace driveinfo_detail {

struct Mount {
    std::string dir;
    std::string type;
    std::string device;
};

std::vector<Mount> ReadMounts()
{
    std::vector<Mount> mounts;
    FILE* f = ::setmntent("/proc/self/mounts", "r");
    if (!f)
        return mounts;
    mntent entry{};
    char buffer[4096];
    // The entry's strings point into buffer, which the next call overwrites, so each mount takes
    // its own copies.
    while (::getmntent_r(f, &entry, buffer, sizeof buffer))
        mounts.push_back({entry.mnt_dir, entry.mnt_type, entry.mnt_fsname});
    ::endmntent(f);
    return mounts;
}

std::string Native(LPCWSTR path) { return path ? base::ToNarrow(path, CP_UTF8) : std::string(); }

// The nearest existing folder or file of a path, resolved.
std::string Existing(std::string path)
{
    // Cuts one component at a time until realpath succeeds: for "/data/new/file" with only "/data"
    // present, the result is "/data" resolved. A relative name with no slash left gives an empty
    // string.
    while (!path.empty()) {
        char full[PATH_MAX];
        if (::realpath(path.c_str(), full))
            return full;
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return std::string();
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    return std::string();
}

bool Removable(const std::string& device)
{
    // /dev/sdb1 -> /sys/block/sdb/removable
    if (device.rfind("/dev/", 0) != 0)
        return false;
    std::string name = device.substr(5);
    while (!name.empty() && name.back() >= '0' && name.back() <= '9')
        name.pop_back();
    std::ifstream in("/sys/block/" + name + "/removable");
    int flag = 0;
    return in >> flag && flag == 1;
}

UINT TypeOf(const Mount& m)
{
    const std::string& t = m.type;
    // The type name is tested before the device, so a disc or network mount never reaches the
    // sysfs lookup.
    if (t == "tmpfs" || t == "ramfs" || t == "devtmpfs")
        return DRIVE_RAMDISK;
    if (t == "iso9660" || t == "udf")
        return DRIVE_CDROM;
    if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" || t.rfind("fuse.sshfs", 0) == 0)
        return DRIVE_REMOTE;
    if (Removable(m.device))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

} // namespace driveinfo_detail

UINT GetDriveTypeW(LPCWSTR path)
{
    namespace d = driveinfo_detail;
    const std::string native = d::Native(path);
    struct stat st {};
    char full[PATH_MAX];
    // Links must be resolved first, since the mount table is matched by text prefix.
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !::realpath(native.c_str(), full))
        return DRIVE_NO_ROOT_DIR;
    const std::string resolved = full;
    const d::Mount* best = nullptr;
    const auto mounts = d::ReadMounts();
    for (const auto& m : mounts) {
        // The slash after the prefix matters: "/mnt/usbdisk" begins with "/mnt/usb" but does not
        // lie in it.
        const bool inside = resolved == m.dir || m.dir == "/" ||
                            (resolved.rfind(m.dir, 0) == 0 && resolved.size() > m.dir.size() && resolved[m.dir.size()] == '/');
        // The longest directory wins, and on a tie the later entry, because a later mount on the
        // same directory covers the earlier one.
        if (inside && (!best || m.dir.size() >= best->dir.size()))
            best = &m;
    }
    return best ? d::TypeOf(*best) : DRIVE_UNKNOWN;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR path, ULONGLONG* freeForCaller, ULONGLONG* total, ULONGLONG* totalFree)
{
    struct statvfs v {};
    const std::string native = driveinfo_detail::Native(path);
    if (native.empty() || ::statvfs(native.c_str(), &v) != 0)
        return FALSE;
    // The block counts are in units of f_frsize; f_bsize serves only when that is zero.
    const ULONGLONG unit = v.f_frsize ? v.f_frsize : v.f_bsize;
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree below includes.
    if (freeForCaller)
        *freeForCaller = unit * v.f_bavail;
    if (total)
        *total = unit * v.f_blocks;
    if (totalFree)
        *totalFree = unit * v.f_bfree;
    return TRUE;
}

namespace base {

std::vector<CString> MountPoints()
{
    std::vector<CString> out;
    for (const auto& m : driveinfo_detail::ReadMounts()) {
        std::wstring dir = base::ToWide(m.dir, CP_UTF8);
        if (dir.empty() || dir.back() != L'/')
            dir += L'/';
        out.emplace_back(dir);
    }
    return out;
}

bool SameFileSystem(LPCWSTR a, LPCWSTR b)
{
    namespace d = driveinfo_detail;
    const std::string ea = d::Existing(d::Native(a));
    const std::string eb = d::Existing(d::Native(b));
    struct stat sa {};
    struct stat sb {};
    if (ea.empty() || eb.empty() || ::stat(ea.c_str(), &sa) != 0 || ::stat(eb.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

} // namespace base
