/*
 * Decoding is one pass that shifts six bits per character into a group and writes three bytes,
 * high one first, when the fourth character arrives. There is no error result: odd input shows up
 * only as different or fewer bytes.
 */
#include "Zarvik/LenientBase64.h"

namespace zarvik {

namespace {
unsigned SixBits(wchar_t ch)
{
    if (ch >= L'A' && ch <= L'Z')
        return static_cast<unsigned>(ch - L'A');
    if (ch >= L'a' && ch <= L'z')
        return static_cast<unsigned>(ch - L'a') + 26;
    if (ch >= L'0' && ch <= L'9')
        return static_cast<unsigned>(ch - L'0') + 52;
    if (ch == L'+')
        return 62;
    if (ch == L'/')
        return 63;
    return 0;
}

bool IsSpace(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\f' || ch == L'\v';
}
} // namespace

std::vector<std::uint8_t> DecodeBase64Lenient(const std::wstring& text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    unsigned group = 0;
    int filled = 0;
    size_t padding = 0;
    for (wchar_t ch : text) {
        if (IsSpace(ch))
            continue;
        if (ch == L'=')
            ++padding;
        group = (group << 6) | SixBits(ch);
        if (++filled == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    // Padding went in as zero bits, so its bytes are cut here: "Zg==" gives 3 bytes, less 2 leaves
    // "f". The comparison keeps the unsigned subtraction from wrapping, as for "====" with 4
    // against 3.
    out.resize(padding >= out.size() ? 0 : out.size() - padding);
    return out;
}

} // namespace zarvik
