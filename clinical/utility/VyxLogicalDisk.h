// The disks of the computer, named by their devices (no drive letters here): block devices
// from sysfs with their file system and free space from the mount table, and formatting of a
// removable disk or a disk image (loop device) with mkfs.fat or mkfs.ntfs.
#pragma once

#include "utility/SaltrekExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <vector>

class VyxCallBack;

struct __Vyx_PHYSICAL_DISK {
    int nDriveType = 0;  // 2 removable disk or disk image, 3 local disk, 5 compact disc
    int nMediaType = 0;  // 11 removable media, 12 fixed hard disk, 0 not known
    CString strName;     // the device, such as /dev/sdb1
    CString strFileSystem;  // of the mounted file system; empty when not mounted
    ULONGLONG nSize = 0;
    ULONGLONG nFreeSpace = 0;  // what the user may still write; 0 when not mounted
};

enum Vyx_LDFILESYSTEM : int {
    Vyx_LDFS_NTFS = 0,
    Vyx_LDFS_FAT = 1,
    Vyx_LDFS_FAT32 = 2,
};

class SALTREK_EXPORT VyxLogicalDisk {
public:
    VyxLogicalDisk();
    virtual ~VyxLogicalDisk();
    VyxLogicalDisk(const VyxLogicalDisk&) = delete;
    VyxLogicalDisk& operator=(const VyxLogicalDisk&) = delete;

    // Any thread may list.
    int EnumerateLogicalDisk() { return EnumerateDisk(FALSE); }
    int EnumerateRemovalDisk() { return EnumerateDisk(TRUE); }
    int GetCount() const { return static_cast<int>(m_Disks.size()); }
    BOOL GetDriveInfo(int index, __Vyx_PHYSICAL_DISK& disk) const;

    // TRUE when the formatter ran; whether it succeeded the done notification says (nCode 2,
    // lParam 1 for success). FALSE for a device that is no removable disk or disk image, one
    // that is mounted, during another format, or without the formatter.
    BOOL Format(LPCTSTR device, LPCSTR label, BOOL quick, Vyx_LDFILESYSTEM fileSystem, VyxCallBack* receiver);
    BOOL Format_NTFS(LPCTSTR device, LPCSTR label, BOOL quick, VyxCallBack* receiver)
    {
        return Format(device, label, quick, Vyx_LDFS_NTFS, receiver);
    }
    BOOL Format_FAT(LPCTSTR device, LPCSTR label, BOOL quick, VyxCallBack* receiver)
    {
        return Format(device, label, quick, Vyx_LDFS_FAT, receiver);
    }
    BOOL Format_FAT32(LPCTSTR device, LPCSTR label, BOOL quick, VyxCallBack* receiver)
    {
        return Format(device, label, quick, Vyx_LDFS_FAT32, receiver);
    }
    int IsFormatting() const { return m_bFormatting; }
    BYTE GetFormatResult() const { return m_nFormatResult; }

    // Command 0: progress (data: the percentage, 32 bits); command 11: done (data: the 8-bit result).
    BOOL OnFormatCallback(int command, DWORD subAction, void* data);

protected:
    int EnumerateDisk(BOOL removableOnly);
    static BOOL GetDriveInfo(const CString& sysfsName, __Vyx_PHYSICAL_DISK& disk, BOOL removableOnly);

private:
    std::vector<__Vyx_PHYSICAL_DISK> m_Disks;
    VyxCallBack* m_pReceiver = nullptr;
    BYTE m_nFormatResult = 0;
    int m_bFormatting = 0;
};
