#include "base/Volume.h"

#include <fstream>
#include <string>

namespace {

bool ReadMachineId(std::string& id)
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        if (in && std::getline(in, id) && !id.empty())
            return true;
    }
    return false;
}

// FNV-1a, 32 bits.
DWORD Hash(const std::string& text)
{
    DWORD hash = 2166136261U;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619U;
    }
    return hash;
}

} // namespace

BOOL GetVolumeInformationW(LPCWSTR /*rootPathName*/, LPWSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                           LPDWORD fileSystemFlags, LPWSTR fileSystemNameBuffer,
                           DWORD fileSystemNameSize)
{
    std::string id;
    if (!ReadMachineId(id))
        return FALSE;
    if (volumeNameBuffer != nullptr && volumeNameSize > 0)
        volumeNameBuffer[0] = L'\0';
    if (fileSystemNameBuffer != nullptr && fileSystemNameSize > 0)
        fileSystemNameBuffer[0] = L'\0';
    if (volumeSerialNumber != nullptr)
        *volumeSerialNumber = Hash(id);
    if (maximumComponentLength != nullptr)
        *maximumComponentLength = 255;
    if (fileSystemFlags != nullptr)
        *fileSystemFlags = 0;
    return TRUE;
}
