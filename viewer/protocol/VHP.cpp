#include "viewer/protocol/VHP.h"

#include <algorithm>
#include <cwchar>

bool CVHP::ParseBox(const CString& text, RECT& box)
{
    long parts[4] = {0, 0, 0, 0};
    const wchar_t* cursor = text.GetString();
    for (int i = 0; i < 4; ++i) {
        wchar_t* end = nullptr;
        parts[i] = std::wcstol(cursor, &end, 10);
        if (end == cursor)
            return false;
        // Far beyond any screen; keeps the callers' arithmetic inside int.
        parts[i] = std::clamp(parts[i], -1000000L, 1000000L);
        cursor = end;
        while (*cursor == L' ')
            ++cursor;
        if (i < 3) {
            if (*cursor != L',')
                return false;
            ++cursor;
        }
    }
    box = RECT{static_cast<LONG>(parts[0]), static_cast<LONG>(parts[1]), static_cast<LONG>(parts[2]),
               static_cast<LONG>(parts[3])};
    return true;
}

bool CVHP::IsNumberCode(int code)
{
    switch (code) {
    case 1018: case 1023: case 1041: case 1042: case 1101: case 1108:
    case 1204: case 1208: case 1211: case 1212: case 1213:
        return true;
    default:
        return false;
    }
}

void CVHP::SetValue(int code, int number, int index)
{
    CString text;
    text.Format(L"%d", number);
    SetValue(code, text, index);
}

int CVHP::GetValue(int code, void* value, int index) const
{
    if (value == nullptr)
        return 0;
    const auto found = m_values.find({code, index});
    if (found == m_values.end())
        return 0;
    if (code == 1209) {
        RECT box{};
        if (!ParseBox(found->second, box))
            return 0;
        *static_cast<RECT*>(value) = box;
        return 1;
    }
    if (IsNumberCode(code)) {
        *static_cast<int*>(value) = static_cast<int>(std::wcstol(found->second.GetString(), nullptr, 10));
        return 1;
    }
    *static_cast<CString*>(value) = found->second;
    return 1;
}
