// Tooth lists between FDI and Universal notation for a site's country and a layout template.
#include "Shell/XToothList.h"

#include "ShellFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ToothList, ConvertsAndOrdersForTheTemplate)
{
    struct ToothCase {
        const wchar_t* country;
        const wchar_t* list;
        const wchar_t* templateName;
        const char* expected;
    };
    const ToothCase cases[] = {
        {L"US", L"18:17:16:48:47:46", L"FMX18", "32:31:30:1:2:3:"},
        {L"US", L"11:21:31:41", L"FMX18", "25:24:8:9:"},
        {L"US", L"28:27", L"FMX22", "15:16:"},
        {L"US", L"55:85", L"FMX12", "A:T:"},
        {L"US", L"85:55:84", L"FMX12", "A:T:S:"},
        {L"US", L"55:18", L"FMX22", "1:"},           // a primary tooth drops out of a permanent layout
        {L"US", L"18:17", L"FMX10", ""},             // an unknown template knows no table
        {L"US", L"1:2:32:a:t", L"", "85:48:17:18:55:"},  // no template: Universal back to FDI, any case
        {L"US", L"18::99:17:", L"FMX18", "1:2:"},    // empty and unknown codes are dropped
        {L"US", L"", L"FMX18", ""},
        {L"us", L"18:17", L"FMX18", "18:17"},        // only "US" converts
        {L"DE", L"18:17", L"FMX18", "18:17"},
        {L"", L"18", L"", "18"},
        {L"DE", L"93:18", L"FMX18", "BiteWing"},
        {L"US", L"91", L"", "BiteWing"},
        {L"US", L"97:11", L"FMX12", "BiteWing"},
        {L"US", L"90:18", L"FMX18", "1:"},
        {L"DE", L"98", L"FMX18", "98"},
    };
    for (const ToothCase& c : cases)
        EXPECT_EQ(shelltest::Narrow(tooth_list::ConvertToothList(c.country, c.list, c.templateName)), c.expected)
            << shelltest::Narrow(c.country) << " " << shelltest::Narrow(c.list) << " " << shelltest::Narrow(c.templateName);
}

} // namespace
