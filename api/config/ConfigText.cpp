#include "api/config/ConfigText.h"

#include <algorithm>
#include <climits>
#include <cwchar>

int ConfigNumber(const CString& text)
{
    const long long value = std::wcstoll(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

CString ConfigDecimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

std::vector<int> ParseConfigIntList(const CString& text)
{
    std::vector<int> values;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'/', start);
        if (end < 0)
            end = text.GetLength();
        values.push_back(ConfigNumber(text.Mid(start, end - start)));
        start = end + 1;
    }
    return values;
}

CString FormatConfigIntList(const std::vector<int>& values)
{
    CString text;
    for (int value : values)
        text.AppendFormat(L"%d/", value);
    return text;
}
