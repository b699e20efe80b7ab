// The machine's IPv4 addresses against iproute2's listing, and the date order and separator
// read from short dates of 14 December 1979.
#include "Shell/XMachineProbes.h"

#include "testkit/TestKit.h"

#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

TEST(MachineProbes, Ipv4AddressesAreThoseIpLists)
{
    std::string listing;
    if (testkit::RunTool("ip -4 -o addr show up", &listing) != 0)
        GTEST_SKIP() << "no ip tool";
    // "2: eth0    inet 10.0.0.5/24 brd ..." per address; loopback left out.
    std::vector<std::string> expected;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number, name, family, address;
        words >> number >> name >> family >> address;
        if (family == "inet" && name != "lo" && address.rfind("127.", 0) != 0)
            expected.push_back(address.substr(0, address.find('/')));
    }
    std::vector<std::string> found;
    for (const CString& address : machine_probes::Ipv4Addresses())
        found.push_back(shelltest::Narrow(address));
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << listing;
}

TEST(MachineProbes, DateOrderFromTheShortDate)
{
    struct DateCase {
        const wchar_t* formatted;
        int order;
        const char* separator;
    };
    const DateCase cases[] = {
        {L"1979-12-14", 0, "-"}, {L"12/14/1979", 1, "/"}, {L"14.12.1979", 2, "."}, {L"12/14/79", 1, "/"},
        {L"14/12/79", 2, "/"},   {L"1979/12/14", 0, "/"}, {L"1979.12.14.", 0, "."}, {L"79-12-14", 0, "-"},
        {L"1979 12 14", 0, " "},  {L"", 0, "-"},
    };
    for (const DateCase& c : cases) {
        int order = -1;
        CString separator;
        machine_probes::DateOrderOf(c.formatted, order, separator);
        EXPECT_EQ(order, c.order) << shelltest::Narrow(c.formatted);
        EXPECT_EQ(shelltest::Narrow(separator), c.separator) << shelltest::Narrow(c.formatted);
    }
    // The environment's locale gives a date that holds the year; the C locale, year first.
    EXPECT_NE(machine_probes::ShortDateOf14December1979().Find(L"79"), -1);
    const char* saved = std::getenv("LC_ALL");
    const std::string kept = saved != nullptr ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(shelltest::Narrow(machine_probes::ShortDateOf14December1979()), "1979-12-14");
    if (saved != nullptr)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

} // namespace
