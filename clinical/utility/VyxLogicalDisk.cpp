#include "utility/VyxLogicalDisk.h"

#include "common/VyxCallBack.h"
#include "common/VyxGF.h"

#include "base/CodePage.h"
#include "base/NamedMutex.h"
#include "base/StartedProcess.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned kRamDiskMajor = 1;
constexpr unsigned kLoopMajor = 7;
constexpr unsigned kCdromMajor = 11;
constexpr DWORD kFormatWaitStepMs = 100;

// The format that runs in this process (one at a time).
std::atomic<bool> g_formatRunning{false};

std::string ReadSysText(const std::string& path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

CString WideText(const std::string& text) { return CString(base::ToWide(text, CP_UTF8).c_str()); }
std::string NarrowText(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

struct MountedVolume {
    std::string type;
    std::string folder;
};

// "\040" and the like of the mount table's fields.
std::string UnescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string octal = field.substr(i + 1, 3);
            if (octal.size() == 3 && octal.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(static_cast<char>(std::strtol(octal.c_str(), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// The first mount of each device, by the device's real path.
std::map<std::string, MountedVolume> MountedDevices()
{
    std::map<std::string, MountedVolume> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string source, folder, type;
    std::string rest;
    while (in >> source >> folder >> type) {
        std::getline(in, rest);
        if (source.rfind("/dev/", 0) != 0)
            continue;
        char real[PATH_MAX];
        const std::string device = ::realpath(UnescapeMountField(source).c_str(), real) ? std::string(real) : source;
        mounts.emplace(device, MountedVolume{type, UnescapeMountField(folder)});
    }
    return mounts;
}

// The disk a block device belongs to (itself for a whole disk).
std::string WholeDiskOf(const std::string& name)
{
    const std::string base = "/sys/class/block/" + name;
    if (::access((base + "/partition").c_str(), F_OK) != 0)
        return name;
    char real[PATH_MAX];
    if (!::realpath(base.c_str(), real))
        return name;
    const std::string path(real);
    const std::string parent = path.substr(0, path.rfind('/'));
    return parent.substr(parent.rfind('/') + 1);
}

bool IsOnUsb(const std::string& disk)
{
    char real[PATH_MAX];
    return ::realpath(("/sys/class/block/" + disk).c_str(), real) && std::string(real).find("/usb") != std::string::npos;
}

CString FindFormatter(const char* name)
{
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/"}) {
        const std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0)
            return WideText(path);
    }
    return CString();
}

} // namespace

VyxLogicalDisk::VyxLogicalDisk() = default;

VyxLogicalDisk::~VyxLogicalDisk() = default;

BOOL VyxLogicalDisk::GetDriveInfo(int index, __Vyx_PHYSICAL_DISK& disk) const
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    disk = m_Disks[static_cast<size_t>(index)];
    return TRUE;
}

BOOL VyxLogicalDisk::GetDriveInfo(const CString& sysfsName, __Vyx_PHYSICAL_DISK& disk, BOOL removableOnly)
{
    const std::string name = NarrowText(sysfsName);
    const std::string base = "/sys/class/block/" + name;
    unsigned major = 0, minor = 0;
    if (std::sscanf(ReadSysText(base + "/dev").c_str(), "%u:%u", &major, &minor) != 2 || major == kRamDiskMajor)
        return FALSE;
    const unsigned long long sectors = std::strtoull(ReadSysText(base + "/size").c_str(), nullptr, 10);
    if (sectors == 0)
        return FALSE;  // no medium, or a loop device without its file
    const std::string disk0 = WholeDiskOf(name);
    const bool removable = ReadSysText("/sys/class/block/" + disk0 + "/removable") == "1" || IsOnUsb(disk0);
    disk = __Vyx_PHYSICAL_DISK();
    disk.strName = WideText("/dev/" + name);
    if (major == kCdromMajor || name.rfind("sr", 0) == 0) {
        disk.nDriveType = 5;
    } else if (removable || major == kLoopMajor) {
        // A disk image behind a loop device is handled as removable media.
        disk.nDriveType = 2;
        disk.nMediaType = 11;
    } else {
        disk.nDriveType = 3;
        disk.nMediaType = 12;
    }
    if (removableOnly && (disk.nDriveType != 2 || (disk.nMediaType != 11 && disk.nMediaType != 0)))
        return FALSE;
    disk.nSize = sectors * 512ull;  // sysfs counts 512-byte sectors whatever the device's own
    const auto mounts = MountedDevices();
    const auto mounted = mounts.find("/dev/" + name);
    if (mounted != mounts.end()) {
        disk.strFileSystem = WideText(mounted->second.type);
        struct statvfs fs {};
        if (::statvfs(mounted->second.folder.c_str(), &fs) == 0)
            disk.nFreeSpace = static_cast<ULONGLONG>(fs.f_bavail) * fs.f_frsize;
    }
    return TRUE;
}

int VyxLogicalDisk::EnumerateDisk(BOOL removableOnly)
{
    m_Disks.clear();
    DIR* dir = ::opendir("/sys/class/block");
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    MSG message {};
    for (const std::string& name : names) {
        VyxGF::PeekMsg(message);
        __Vyx_PHYSICAL_DISK disk;
        if (GetDriveInfo(WideText(name), disk, removableOnly))
            m_Disks.push_back(disk);
    }
    return GetCount();
}

BOOL VyxLogicalDisk::OnFormatCallback(int command, DWORD, void* data)
{
    MSG message {};
    VyxGF::PeekMsg(message);
    if (command == 0) {
        if (m_pReceiver && data)
            m_pReceiver->CallBack(1, nullptr, 1, static_cast<LONG_PTR>(*static_cast<const DWORD*>(data)));
    } else if (command == 11) {
        m_nFormatResult = data ? *static_cast<const BYTE*>(data) : 0;
        m_bFormatting = 0;
        if (m_pReceiver)
            m_pReceiver->CallBack(2, nullptr, 2, static_cast<LONG_PTR>(m_nFormatResult));
    }
    return TRUE;
}

BOOL VyxLogicalDisk::Format(LPCTSTR device, LPCSTR label, BOOL quick, Vyx_LDFILESYSTEM fileSystem,
                            VyxCallBack* receiver)
{
    if (VyxGF::IsEmpty(device))
        return FALSE;
    // Only a removable disk or a disk image that nothing has mounted.
    const CString path(device);
    if (path.Left(5) != L"/dev/" || path.Find(L"/", 5) >= 0 || path.Find(L"..") >= 0)
        return FALSE;
    __Vyx_PHYSICAL_DISK disk;
    if (!GetDriveInfo(path.Mid(5), disk, FALSE) || disk.nDriveType != 2 || !disk.strFileSystem.IsEmpty())
        return FALSE;
    struct stat st {};
    if (::stat(NarrowText(path).c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return FALSE;
    const CString formatter = FindFormatter(fileSystem == Vyx_LDFS_NTFS ? "mkfs.ntfs" : "mkfs.fat");
    if (formatter.IsEmpty())
        return FALSE;
    if (g_formatRunning.exchange(true))
        return FALSE;
    CNamedMutex mutex(L"VyxLogicalDisk_Format_Mutex");
    if (!mutex.Lock(0)) {
        g_formatRunning = false;
        return FALSE;
    }
    std::vector<CString> arguments;
    const CString name = label ? CString(base::ToWide(label, CP_ACP).c_str()) : CString();
    if (fileSystem == Vyx_LDFS_NTFS) {
        arguments = {L"-F", L"-q"};
        if (quick)
            arguments.push_back(L"-f");
        if (!name.IsEmpty())
            arguments.insert(arguments.end(), {L"-L", name});
    } else {
        if (fileSystem == Vyx_LDFS_FAT32)
            arguments = {L"-F", L"32"};
        arguments.push_back(L"-I");
        if (!name.IsEmpty())
            arguments.insert(arguments.end(), {L"-n", name});
    }
    // The device begins with "/dev/": no formatter takes it for an option.
    arguments.push_back(path);
    m_pReceiver = receiver;
    m_bFormatting = 1;
    DWORD percent = 0;
    OnFormatCallback(0, 0, &percent);
    BYTE result = 0;
    const DWORD process = StartRecordedProcess(formatter, arguments);
    if (process != 0) {
        DWORD code = 1;
        MSG message {};
        while (!WaitRecordedProcess(process, kFormatWaitStepMs, &code))
            VyxGF::PeekMsg(message);
        result = code == 0 ? 1 : 0;
        if (result) {
            percent = 100;
            OnFormatCallback(0, 0, &percent);
        }
    }
    OnFormatCallback(11, 0, &result);
    m_pReceiver = nullptr;
    mutex.Unlock();
    g_formatRunning = false;
    return TRUE;
}
