#include "Shell/MergePatterns.h"

namespace merge_patterns {

namespace {

// One digit k among g - k ones, k at position `at` from the left.
CString OneDigit(int g, int k, int at)
{
    CString pattern;
    for (int i = 0; i < g - k + 1; ++i) {
        if (i == at)
            pattern.AppendFormat(L"%d", k);
        else
            pattern += L"1";
    }
    return pattern;
}

} // namespace

std::vector<CString> Row(int g)
{
    std::vector<CString> row;
    if (g < 1 || g > 10)
        return row;
    row.push_back(OneDigit(g, 1, -1));
    for (int k = 2; k < g; ++k) {
        // k walks from the last place to the first.
        for (int at = g - k; at >= 0; --at)
            row.push_back(OneDigit(g, k, at));
        if (k == 3 && g == 4)
            row.push_back(L"22");
        if (k == 3 && g == 5)
            for (const wchar_t* extra : {L"122", L"221", L"212"})
                row.push_back(extra);
    }
    if (g > 1) {
        CString whole;
        whole.Format(L"%d", g);
        row.push_back(whole);
    }
    return row;
}

std::vector<CString> ForMonitors(const std::vector<std::pair<long, long>>& sizes)
{
    std::vector<int> groups;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0 && sizes[i] == sizes[i - 1])
            ++groups.back();
        else
            groups.push_back(1);
    }
    std::vector<CString> patterns;
    if (groups.empty())
        return patterns;
    patterns.push_back(CString());
    for (int g : groups) {
        // A group beyond the table has no pattern, and so neither has the whole.
        const std::vector<CString> row = Row(g);
        std::vector<CString> next;
        for (const CString& head : patterns)
            for (const CString& tail : row)
                next.push_back(head + tail);
        patterns.swap(next);
    }
    return patterns;
}

} // namespace merge_patterns
