// The hand-over's command-line splitter and the frame's placement block, as a later start and
// the frame read them.
#include "Torvel/MainFrame.h"
#include "Torvel/SplitCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tokens are what the array must hold from its start, and they can outnumber the result: " a"
// returns 0 yet leaves an empty token and "a".
struct SplitCase {
    const wchar_t* line;
    int maxCount;
    int result;
    std::vector<std::wstring> tokens;
};

TEST(TorvelCommandLine, SplitsAsTheHandOverReadsIt)
{
    // After "-s" the rest is one path, spaces included; without it the same path falls into two
    // tokens. A doubled space gives an empty token, a space at the end gives none.
    const std::vector<SplitCase> cases = {
        {L"-s C:\\My Reports\\a.dcm", 64, 1, {L"C:\\My Reports\\a.dcm"}},
        {L"-s\t\r\n C:\\a b", 64, 1, {L"C:\\a b"}},
        {L"-s   ", 64, 0, {}},
        {L"C:\\My Reports\\a.dcm", 64, 2, {L"C:\\My", L"Reports\\a.dcm"}},
        {L"a  b", 64, 3, {L"a", L"", L"b"}},
        {L"a b ", 64, 2, {L"a", L"b"}},
        {L" a", 64, 0, {L"", L"a"}},
        {L"", 64, 0, {L""}},
        {L"a b c d", 2, 2, {L"a", L"b"}},
        {L"/tmp/r.dcm |10,20,610,820|", 64, 2, {L"/tmp/r.dcm", L"|10,20,610,820|"}},
    };
    for (const SplitCase& c : cases) {
        std::wstring text = c.line;
        // The splitter takes a writable text, so the literal is copied together with a closing
        // zero.
        std::vector<wchar_t> buffer(text.begin(), text.end());
        buffer.push_back(L'\0');
        wchar_t* tokens[64] = {};
        const int result = SplitCommandLine(buffer.data(), L' ', c.maxCount, tokens);
        EXPECT_EQ(result, c.result) << std::string(text.begin(), text.end());
        for (size_t i = 0; i < c.tokens.size() && i < 64; ++i)
            EXPECT_EQ(std::wstring(tokens[i] != nullptr ? tokens[i] : L"(none)"), c.tokens[i])
                << std::string(text.begin(), text.end()) << " token " << i;
    }
    EXPECT_EQ(SplitCommandLine(nullptr, L' ', 64, nullptr), -1);
}

// The block's order is top, left, bottom, right: 10,20,610,820 makes a frame 800 wide and 600
// high.
TEST(TorvelCommandLine, PlacementBlockGivesTheFrameRectangle)
{
    RECT r{};
    ASSERT_TRUE(CMainFrame::ReadPlacement(L"/tmp/r.dcm |10,20,610,820|", r));
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    // Fields that are not numbers read as 0 and do not spoil the others.
    ASSERT_TRUE(CMainFrame::ReadPlacement(L"|x,20,y,820|", r));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_EQ(r.right, 820);
    // An unclosed block is accepted too, and its missing fields become 0 and do not keep the
    // values of the call before.
    ASSERT_TRUE(CMainFrame::ReadPlacement(L"|5", r));
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.left, 0);
    EXPECT_FALSE(CMainFrame::ReadPlacement(L"/tmp/r.dcm", r));
}

} // namespace
