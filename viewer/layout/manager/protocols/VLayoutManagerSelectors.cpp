#include "viewer/layout/VLayoutManager.h"

#include <vector>

namespace vlayoutmanagerselectors {

std::vector<CString> SplitSelectorParts(const CString& pattern, wchar_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    while (start <= pattern.GetLength()) {
        int end = pattern.Find(separator, start);
        if (end < 0)
            end = pattern.GetLength();
        CString part = pattern.Mid(start, end - start);
        part.Trim();
        parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

} // namespace vlayoutmanagerselectors

int CVLayoutManager::MatchSelectorPattern(CString pattern, CString value)
{
    using vlayoutmanagerselectors::SplitSelectorParts;
    if (pattern.IsEmpty())
        return 0;
    pattern.MakeUpper();
    value.MakeUpper();
    if (pattern[0] == L'=')
        return value == pattern.Mid(1) ? 1 : 0;
    if (pattern.Find(L',') >= 0) {
        for (const CString& part : SplitSelectorParts(pattern, L','))
            if (!part.IsEmpty() && value.Find(part) >= 0)
                return 1;
        return 0;
    }
    if (pattern.Find(L'+') >= 0) {
        for (const CString& part : SplitSelectorParts(pattern, L'+'))
            if (value.Find(part) < 0)
                return 0;
        return 1;
    }
    return value.Find(pattern) >= 0 ? 1 : 0;
}
