#include "common/VyxResText.h"

#include "ui/Menu.h"
#include "ui/ResourceModule.h"
#include "ui/StringTable.h"

#include <vector>

namespace vyxrestext {

CString Load(HINSTANCE module, UINT id)
{
    const wchar_t* text = nullptr;
    const int n = ::LoadStringW(module ? module : AfxGetInstanceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? CString(text, n) : CString();
}

CString FormatV(HINSTANCE module, UINT id, va_list args)
{
    const CString format = Load(module, id);
    CString out;
    if (!format.IsEmpty())
        out.FormatV(format, args);
    return out;
}

CString FormatIds(HINSTANCE module, UINT id, va_list ids)
{
    const CString format = Load(module, id);
    std::vector<CString> texts;
    for (UINT next = va_arg(ids, UINT); next != 0; next = va_arg(ids, UINT))
        texts.push_back(Load(module, next));
    if (texts.empty())
        return format;
    // Each "%s" takes the next text, in order; "%%" stays one percent sign.
    CString out;
    size_t used = 0;
    for (int i = 0; i < format.GetLength(); ++i) {
        const wchar_t c = format[i];
        if (c == L'%' && i + 1 < format.GetLength()) {
            const wchar_t n = format[i + 1];
            if (n == L'%') {
                out += L'%';
                ++i;
                continue;
            }
            if (n == L's' || n == L'S') {
                if (used < texts.size())
                    out += texts[used++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int LoadMenuResource(HINSTANCE module, UINT id, CMenu& menu)
{
    HMENU h = ::LoadMenuW(module ? module : AfxGetInstanceHandle(), MAKEINTRESOURCEW(id));
    if (!h)
        return 0;
    menu.DestroyMenu();
    menu.Attach(h);
    return 1;
}

} // namespace vyxrestext
