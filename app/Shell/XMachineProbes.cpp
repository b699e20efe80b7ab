#include "Shell/XMachineProbes.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <langinfo.h>
#include <locale.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <cwctype>
#include <memory>

namespace machine_probes {

std::vector<CString> Ipv4Addresses()
{
    std::vector<CString> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(list, freeifaddrs);
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) != 0 ||
            (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = "";
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    return addresses;
}

namespace {

// The time locale the environment names: LC_ALL, LC_TIME or LANG, the first one set.
std::string EnvironmentTimeLocale()
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return std::string();
}

} // namespace

CString ShortDateOf14December1979()
{
    // A user who chose no locale has no date format of their own: the dates stay year first,
    // as they are written in DICOM.
    const std::string name = EnvironmentTimeLocale();
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return L"1979-12-14";
    // The environment's own time locale, whatever the process set for itself.
    const locale_t used = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (used == static_cast<locale_t>(nullptr))
        return L"1979-12-14";
    std::tm day{};
    day.tm_year = 79;
    day.tm_mon = 11;
    day.tm_mday = 14;
    char text[64] = "";
    strftime_l(text, sizeof text, nl_langinfo_l(D_FMT, used), &day, used);
    freelocale(used);
    return CString(text);
}

void DateOrderOf(CString formatted, int& order, CString& separator)
{
    while (!formatted.IsEmpty() && !std::iswdigit(formatted[formatted.GetLength() - 1]))
        formatted = formatted.Left(formatted.GetLength() - 1);
    if (formatted.Right(2) != L"79") {
        order = 0;
        separator = formatted.GetLength() >= 3 ? formatted.Mid(formatted.GetLength() - 3, 1) : CString(L"-");
        if (separator == L"5")
            separator = L"/";
        return;
    }
    order = formatted.Left(2) == L"14" ? 2 : 1;
    separator = formatted.GetLength() >= 3 ? formatted.Mid(2, 1) : CString(L"/");
}

} // namespace machine_probes
