/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Base64Encode
 * sizes the string with Base64EncodedLength and lets Base64EncodeTo fill it, so those two must
 * agree on the length. Decoding first checks and collects the whole text as 6-bit values, then
 * assembles bytes.
 */
#include "base/Base64.h"

namespace base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(wchar_t ch)
{
    if (ch >= L'A' && ch <= L'Z')
        return ch - L'A';
    if (ch >= L'a' && ch <= L'z')
        return ch - L'a' + 26;
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0' + 52;
    if (ch == L'+')
        return 62;
    if (ch == L'/')
        return 63;
    return -1;
}

bool IsSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; }

} // namespace

// Rounds up to whole triples: 4 bytes give 6 / 3 * 4 = 8 characters.
std::size_t Base64EncodedLength(std::size_t length) { return (length + 2) / 3 * 4; }

// Writes exactly Base64EncodedLength(length) characters and no terminator.
void Base64EncodeTo(const unsigned char* data, std::size_t length, wchar_t* out)
{
    const std::size_t whole = length - length % 3;
    // Whole triples without per-byte checks: this runs over every binary value exported.
    for (std::size_t i = 0; i < whole; i += 3, out += 4) {
        const unsigned triple = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
        out[0] = static_cast<wchar_t>(kAlphabet[(triple >> 18) & 63]);
        out[1] = static_cast<wchar_t>(kAlphabet[(triple >> 12) & 63]);
        out[2] = static_cast<wchar_t>(kAlphabet[(triple >> 6) & 63]);
        out[3] = static_cast<wchar_t>(kAlphabet[triple & 63]);
    }
    // One or two bytes are left, and the absent ones count as zero. The single byte 0x4D gives the
    // indices 19 and 16, hence TQ==.
    if (whole < length) {
        const bool two = whole + 1 < length;
        const unsigned triple = (unsigned{data[whole]} << 16) | (two ? unsigned{data[whole + 1]} << 8 : 0u);
        out[0] = static_cast<wchar_t>(kAlphabet[(triple >> 18) & 63]);
        out[1] = static_cast<wchar_t>(kAlphabet[(triple >> 12) & 63]);
        out[2] = two ? static_cast<wchar_t>(kAlphabet[(triple >> 6) & 63]) : L'=';
        out[3] = L'=';
    }
}

std::wstring Base64Encode(const unsigned char* data, std::size_t length)
{
    std::wstring text;
    // Null data gives empty text whatever the length.
    if (data == nullptr)
        return text;
    text.resize(Base64EncodedLength(length));
    Base64EncodeTo(data, length, text.data());
    return text;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::wstring_view text)
{
    std::vector<int> values;
    values.reserve(text.size());
    std::size_t padding = 0;
    for (wchar_t ch : text) {
        if (IsSpace(ch))
            continue;
        // Padding takes a zero value so that the groups of four stay whole; the surplus bytes are
        // cut off at the end.
        if (ch == L'=') {
            ++padding;
            values.push_back(0);
            continue;
        }
        const int v = Value(ch);
        // Once a padding sign has been seen, only more padding or whitespace may follow.
        if (v < 0 || padding > 0)
            return std::nullopt;
        values.push_back(v);
    }
    if (values.size() % 4 != 0 || padding > 2)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    bytes.reserve(values.size() / 4 * 3);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const unsigned triple = (static_cast<unsigned>(values[i]) << 18) | (static_cast<unsigned>(values[i + 1]) << 12) |
                                (static_cast<unsigned>(values[i + 2]) << 6) | static_cast<unsigned>(values[i + 3]);
        bytes.push_back(static_cast<unsigned char>(triple >> 16));
        bytes.push_back(static_cast<unsigned char>((triple >> 8) & 0xFF));
        bytes.push_back(static_cast<unsigned char>(triple & 0xFF));
    }
    // TQ== yields three bytes, of which two are dropped. Padding is at most 2 and implies a full
    // group, so the subtraction cannot wrap; empty text gives an empty vector, not nullopt.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace base
