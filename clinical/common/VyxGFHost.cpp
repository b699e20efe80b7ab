// Host, network and system information of VyxGF.
#include "common/VyxGF.h"

#include "base/NetConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace vyxgfhost_detail {

// The system's names fit a 16-character buffer with its terminator, or are "Unknown".
CString Bounded(const char* name)
{
    const CString text = name ? CString(name) : CString();
    return text.IsEmpty() || text.GetLength() > 15 ? CString(L"Unknown") : text;
}

DWORD Connect(LPCTSTR share, LPCTSTR user, LPCTSTR password, LPCTSTR device)
{
    NETRESOURCEW resource{RESOURCE_GLOBALNET, RESOURCETYPE_DISK, 0, RESOURCEUSAGE_CONNECTABLE,
                          const_cast<LPWSTR>(device), const_cast<LPWSTR>(share), nullptr, nullptr};
    return ::WNetAddConnection2W(&resource, password, user, 0);
}

} // namespace vyxgfhost_detail

CString VyxGF::GetComputerNameW()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return CString(L"Unknown");
    return vyxgfhost_detail::Bounded(name);
}

CString VyxGF::GetUserNameW()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return CString(L"Unknown");
    return vyxgfhost_detail::Bounded(found->pw_name);
}

CString VyxGF::GetHostIP()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return CString();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &list) != 0 || !list)
        return CString();
    CString ip;
    for (addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            ip = DWORDtoIP(ntohl(in->sin_addr.s_addr));
            break;
        }
    ::freeaddrinfo(list);
    return ip;
}

int VyxGF::GetCPUCount()
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int VyxGF::ConnectNetDrive(LPCTSTR share, LPCTSTR user, LPCTSTR password, LPCTSTR device, DWORD& error)
{
    error = vyxgfhost_detail::Connect(share, nullptr, nullptr, device);
    if (error != 0)
        error = vyxgfhost_detail::Connect(share, user, password, device);
    return error == 0 ? 1 : 0;
}

DWORD VyxGF::DisconnectNetDrive(LPCTSTR name, DWORD flags, int force)
{
    return ::WNetCancelConnection2W(name, flags, force);
}

DWORD VyxGF::CheckNetDrive(LPCTSTR share, LPCTSTR user, LPCTSTR password, int disconnect)
{
    const DWORD result = vyxgfhost_detail::Connect(share, user, password, nullptr);
    if (result == 0 && disconnect)
        ::WNetCancelConnection2W(share, 0, FALSE);
    return result;
}

CString VyxGF::GetUnusedDrive(int fromZ)
{
    const DWORD used = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        const int letter = fromZ ? 25 - i : i;
        if (!(used & (1u << letter))) {
            CString s;
            s.Format(L"%c:", L'A' + letter);
            return s;
        }
    }
    return CString();
}

CString VyxGF::DWORDtoIP(DWORD value)
{
    CString s;
    s.Format(L"%d.%d.%d.%d", static_cast<int>((value >> 24) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
             static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    return s;
}

int VyxGF::IPtoDWORD(LPCTSTR text, DWORD& value)
{
    CStringArray fields;
    if (SplitText(text, L".", 0, fields) != 4)
        return 0;
    DWORD out = 0;
    for (int i = 0; i < 4; ++i) {
        const auto field = static_cast<unsigned>(StringToInt(fields[i]));
        if (field > 255)
            return 0;
        out = (out << 8) | field;
    }
    value = out;
    return 1;
}

int VyxGF::IsValidIP(CString text)
{
    if (text.CompareNoCase(L"localhost") == 0)
        return 1;
    CStringArray fields;
    if (SplitText(text, L".", 0, fields) < 4)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (!IsInteger(fields[i], 0, 0) || StringToInt(fields[i]) > 255)
            return 0;
    return 1;
}
