// printf-style formatting with the Windows rules, so that format strings written for the
// Windows C library mean the same here: the string and character conversions follow the
// width of the format (%s wide in a wide format, %S the other width), 'l' does not widen
// integers (Windows long is 32-bit), I64/ll are 64-bit and I is pointer-sized.
#include "base/CString.h"

#include "base/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

enum class Size { Default, Char, Short, Long, LongLong, Pointer, Wide, Narrow };

// One parsed conversion. A width or precision of -1 means not given, which differs from a
// precision of 0: "%.0s" prints nothing, "%s" the whole text.
struct FieldSpec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Size size = Size::Default;
    char conversion = 0;
};

template <typename CharT>
void appendNarrow(std::basic_string<CharT>& out, const char* text, size_t len)
{
    out.append(text, text + len);   // ASCII only: digits, signs, exponents
}

// '-' wins over '0', and zeros also pad text: "abc" in "%05s" gives "00abc". The width is a
// minimum and counts units of CharT after conversion; longer text is never cut here.
template <typename CharT>
void appendPadded(std::basic_string<CharT>& out, const std::basic_string<CharT>& text, const FieldSpec& field)
{
    const int pad = field.width > static_cast<int>(text.size()) ? field.width - static_cast<int>(text.size()) : 0;
    const bool left = field.flags.find('-') != std::string::npos;
    const CharT fill = (!left && field.flags.find('0') != std::string::npos) ? CharT('0') : CharT(' ');
    if (!left)
        out.append(static_cast<size_t>(pad), fill);
    out += text;
    if (left)
        out.append(static_cast<size_t>(pad), CharT(' '));
}

// Reads flags, width, precision, size and conversion in that order, with p just behind the '%'.
// args goes by reference because each '*' takes an int from it, and the value to print must be the
// next one after that.
template <typename CharT>
const CharT* parseSpec(const CharT* p, FieldSpec& field, va_list& args)
{
    for (; *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'; ++p)
        field.flags += static_cast<char>(*p);
    if (*p == '*') {
        field.width = va_arg(args, int);
        if (field.width < 0) {
            field.flags += '-';
            field.width = -field.width;
        }
        ++p;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            field.width = (field.width < 0 ? 0 : field.width * 10) + (*p - '0');
    }
    if (*p == '.') {
        ++p;
        field.precision = 0;
        if (*p == '*') {
            // A negative value stays negative and later counts as no precision.
            field.precision = va_arg(args, int);
            ++p;
        } else {
            for (; *p >= '0' && *p <= '9'; ++p)
                field.precision = field.precision * 10 + (*p - '0');
        }
    }
    // Longer prefixes are tested before their first letters: with 'I' alone first, "I64d" would
    // leave '6' as the conversion.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        field.size = Size::LongLong;
        p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
        field.size = Size::Default;
        p += 3;
    } else if (*p == 'I' || *p == 'z' || *p == 't' || *p == 'j') {
        field.size = *p == 'j' ? Size::LongLong : Size::Pointer;
        ++p;
    } else if (p[0] == 'l' && p[1] == 'l') {
        field.size = Size::LongLong;
        p += 2;
    } else if (p[0] == 'h' && p[1] == 'h') {
        field.size = Size::Char;
        p += 2;
    } else if (*p == 'h') {
        field.size = Size::Short;
        ++p;
    } else if (*p == 'l' || *p == 'w') {
        field.size = Size::Long;
        ++p;
    } else if (*p == 'L' || *p == 'q') {
        field.size = *p == 'q' ? Size::LongLong : Size::Long;
        ++p;
    }
    field.conversion = static_cast<char>(*p);
    // A format that ends inside a specification leaves p on the terminator, so the caller's loop
    // stops instead of running past it.
    return *p != 0 ? p + 1 : p;
}

// Rebuilds a narrow format for snprintf, with any '*' already replaced by its number: "%-8I64d"
// gives "%-8lld".
std::string numericFormat(const FieldSpec& field, const char* length, char conversion)
{
    std::string f = "%" + field.flags;
    if (field.width >= 0)
        f += std::to_string(field.width);
    if (field.precision >= 0)
        f += "." + std::to_string(field.precision);
    f += length;
    f += conversion;
    return f;
}

// Each value is read at its promoted type, narrowed to its Windows size and then widened to 64
// bits, so one "ll" format serves all sizes. "%hd" of 65535 prints -1, and "%x" of -1 prints
// ffffffff, not sixteen digits, because it passes through a 32-bit unsigned.
template <typename CharT>
void formatInteger(std::basic_string<CharT>& out, const FieldSpec& field, va_list& args)
{
    const bool isSigned = field.conversion == 'd' || field.conversion == 'i';
    char buffer[128];
    int n = 0;
    const std::string f = numericFormat(field, "ll", field.conversion == 'i' ? 'd' : field.conversion);
    if (isSigned) {
        long long v;
        switch (field.size) {
        case Size::LongLong: v = va_arg(args, long long); break;
        case Size::Pointer: v = static_cast<long long>(va_arg(args, std::intptr_t)); break;
        case Size::Short: v = static_cast<short>(va_arg(args, int)); break;
        case Size::Char: v = static_cast<signed char>(va_arg(args, int)); break;
        default: v = va_arg(args, int); break;
        }
        n = std::snprintf(buffer, sizeof buffer, f.c_str(), v);
    } else {
        unsigned long long v;
        switch (field.size) {
        case Size::LongLong: v = va_arg(args, unsigned long long); break;
        case Size::Pointer: v = static_cast<unsigned long long>(va_arg(args, std::uintptr_t)); break;
        case Size::Short: v = static_cast<unsigned short>(va_arg(args, unsigned)); break;
        case Size::Char: v = static_cast<unsigned char>(va_arg(args, unsigned)); break;
        default: v = va_arg(args, unsigned); break;
        }
        n = std::snprintf(buffer, sizeof buffer, f.c_str(), v);
    }
    // snprintf returns the full length even when the buffer was too small, so the count is capped
    // at the 127 characters really there.
    if (n > 0)
        appendNarrow(out, buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

template <typename CharT>
void formatFloat(std::basic_string<CharT>& out, const FieldSpec& field, va_list& args)
{
    const double v = va_arg(args, double);   // Windows long double is double
    const std::string f = numericFormat(field, "", field.conversion);
    // The first call only measures, since the length varies widely: 1e308 under "%f" has 309
    // digits before the point.
    const int n = std::snprintf(nullptr, 0, f.c_str(), v);
    if (n <= 0)
        return;
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), f.c_str(), v);
    appendNarrow(out, buffer.data(), static_cast<size_t>(n));
}

// The last parameter is a tag for the wanted width, since overloads cannot differ by return type
// alone. Equal widths copy; different widths convert through CP_ACP.
std::basic_string<wchar_t> toFormatWidth(const char* text, size_t len, wchar_t)
{
    return base::ToWide(std::string_view(text, len), CP_ACP);
}
std::basic_string<char> toFormatWidth(const char* text, size_t len, char) { return std::string(text, len); }
std::basic_string<wchar_t> toFormatWidth(const wchar_t* text, size_t len, wchar_t) { return std::wstring(text, len); }
std::basic_string<char> toFormatWidth(const wchar_t* text, size_t len, char)
{
    return base::ToNarrow(std::wstring_view(text, len), CP_ACP);
}

// Whether a %s / %c argument has the other width than the format itself.
template <typename CharT>
bool otherWidth(const FieldSpec& field)
{
    // An explicit size beats the letter's case: h is narrow and l or w is wide in both kinds of
    // format. In a wide format %S and %hs are the other width, %s and %ls are not; in a narrow one
    // %S and %ls are.
    const bool upper = field.conversion == 'S' || field.conversion == 'C';
    if (field.size == Size::Short)
        return std::is_same_v<CharT, wchar_t>;
    if (field.size == Size::Long)
        return std::is_same_v<CharT, char>;
    return upper;
}

// The precision counts characters of the argument before conversion, so "abc" at precision 2 gives
// "ab". A null pointer prints "(null)", cut in the same way. The length is measured first, so text
// must be terminated even with a precision.
template <typename CharT, typename ArgT>
std::basic_string<CharT> stringArgument(const ArgT* text, int precision)
{
    static const ArgT nullText[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
    if (text == nullptr)
        text = nullText;
    size_t len = std::char_traits<ArgT>::length(text);
    if (precision >= 0 && static_cast<size_t>(precision) < len)
        len = static_cast<size_t>(precision);
    return toFormatWidth(text, len, CharT());
}

template <typename CharT>
void formatString(std::basic_string<CharT>& out, const FieldSpec& field, va_list& args)
{
    std::basic_string<CharT> text;
    // The pointer type given to va_arg has to be the one the caller passed, so the width is
    // settled before the argument is taken.
    if (otherWidth<CharT>(field)) {
        using Other = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
        text = stringArgument<CharT>(va_arg(args, const Other*), field.precision);
    } else {
        text = stringArgument<CharT>(va_arg(args, const CharT*), field.precision);
    }
    appendPadded(out, text, field);
}

template <typename CharT>
void formatChar(std::basic_string<CharT>& out, const FieldSpec& field, va_list& args)
{
    const int value = va_arg(args, int);
    std::basic_string<CharT> text;
    if (otherWidth<CharT>(field)) {
        using Other = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
        const Other ch = static_cast<Other>(value);
        text = toFormatWidth(&ch, 1, CharT());
    } else {
        text.assign(1, static_cast<CharT>(value));
    }
    appendPadded(out, text, field);
}

// Copies plain text and sends each conversion to the helper for its kind. All helpers draw from
// ap, so each must take exactly the arguments of its conversion or the later ones shift. An
// unknown conversion prints nothing and takes nothing.
template <typename CharT>
std::basic_string<CharT> formatWindows(const CharT* format, va_list args)
{
    std::basic_string<CharT> out;
    va_list ap;
    // The copy leaves the caller's args unread and is a real va_list object, which the helpers'
    // references can bind to even where the parameter has decayed to a pointer.
    va_copy(ap, args);
    for (const CharT* p = format; *p != 0;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += CharT('%');
            p += 2;
            continue;
        }
        FieldSpec field;
        p = parseSpec(p + 1, field, ap);
        switch (field.conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            formatInteger(out, field, ap);
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            formatFloat(out, field, ap);
            break;
        case 's': case 'S':
            formatString(out, field, ap);
            break;
        case 'c': case 'C':
            formatChar(out, field, ap);
            break;
        // Pointers print as sixteen upper-case digits without a prefix, 0x1A2B as
        // 0000000000001A2B; flags, width and precision do not apply.
        case 'p': {
            char buffer[32];
            const int n = std::snprintf(buffer, sizeof buffer, "%016llX",
                                        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(va_arg(ap, void*))));
            appendNarrow(out, buffer, static_cast<size_t>(n));
            break;
        }
        case 'n':
            // Writing through %n is refused, as the Windows C library does by default.
            (void)va_arg(ap, void*);
            break;
        default:
            break;
        }
    }
    va_end(ap);
    return out;
}

} // namespace

namespace base {

std::wstring FormatWindows(const wchar_t* format, va_list args) { return formatWindows(format, args); }
std::string FormatWindows(const char* format, va_list args) { return formatWindows(format, args); }

} // namespace base
