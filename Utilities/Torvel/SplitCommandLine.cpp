#include "Torvel/SplitCommandLine.h"

#include <cwctype>

int SplitCommandLine(wchar_t* text, wchar_t separator, int maxCount, wchar_t** tokens)
{
    if (text == nullptr)
        return -1;
    if (text[0] == L'-' && text[1] == L's') {
        wchar_t* rest = text + 2;
        while (*rest != L'\0' && std::iswspace(static_cast<wint_t>(*rest)))
            ++rest;
        if (*rest == L'\0' || maxCount < 1)
            return 0;
        tokens[0] = rest;
        return 1;
    }
    int count = 0;
    wchar_t* start = text;
    while (count < maxCount) {
        tokens[count++] = start;
        wchar_t* end = start;
        while (*end != L'\0' && *end != separator)
            ++end;
        if (*end == L'\0')
            break;
        *end = L'\0';
        start = end + 1;
        // Nothing after the last separator: no further token.
        if (*start == L'\0')
            break;
    }
    return count > 0 && tokens[0][0] != L'\0' ? count : 0;
}
