/*
 * Tags are turned into text and back, and VR texts are sorted into the three classes. Nothing here
 * fails: text that cannot be read gives tag 0, and an unlisted VR text gives the binary class.
 */
#include "Zarvik/XmlTagText.h"

namespace zarvik {

CString TagText(DWORD tag)
{
    CString text;
    text.Format(L"#x%08X", tag);
    return text;
}

DWORD ParseTagText(const CString& text)
{
    if (text.GetLength() < 2)
        return 0;
    const bool hex = text.Left(2) == L"#x";
    const unsigned base = hex ? 16 : 10;
    unsigned long long value = 0;
    // Reading starts at index 2 with or without "#x", so "xx1048592" gives 1048592 and "ab12x"
    // gives 12.
    for (int i = 2; i < text.GetLength(); ++i) {
        const wchar_t ch = text[i];
        unsigned digit;
        if (ch >= L'0' && ch <= L'9')
            digit = static_cast<unsigned>(ch - L'0');
        else if (hex && ch >= L'a' && ch <= L'f')
            digit = static_cast<unsigned>(ch - L'a') + 10;
        else if (hex && ch >= L'A' && ch <= L'F')
            digit = static_cast<unsigned>(ch - L'A') + 10;
        else
            break;
        value = value * base + digit;
        // Capping after every digit keeps the next multiplication by 16 far inside 64 bits,
        // however many digits follow.
        if (value > 0xFFFFFFFFull)
            value = 0xFFFFFFFFull;  // saturates like strtoul
    }
    return static_cast<DWORD>(value);
}

VRClass ClassOfVRName(const CString& name)
{
    static const wchar_t* const kTextNames[] = {
        L"AE", L"AS", L"CS", L"DA", L"DS", L"DT", L"IS", L"LO", L"LT", L"PN", L"SH",
        L"ST", L"TM", L"UT", L"UI", L"SS", L"US", L"AT", L"SL", L"UL", L"FL", L"FD",
        // representations the table of the original format predates; text like their kin
        L"UC", L"UR", L"SV", L"UV", L"."};
    if (name == L"SQ")
        return VRClass::Sequence;
    for (const wchar_t* text : kTextNames)
        if (name == text)
            return VRClass::Text;
    return VRClass::Binary;
}

} // namespace zarvik
