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

struct Spec {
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

template <typename CharT>
void appendPadded(std::basic_string<CharT>& out, const std::basic_string<CharT>& text, const Spec& spec)
{
    const int pad = spec.width > static_cast<int>(text.size()) ? spec.width - static_cast<int>(text.size()) : 0;
    const bool left = spec.flags.find('-') != std::string::npos;
    const CharT fill = (!left && spec.flags.find('0') != std::string::npos) ? CharT('0') : CharT(' ');
    if (!left)
        out.append(static_cast<size_t>(pad), fill);
    out += text;
    if (left)
        out.append(static_cast<size_t>(pad), CharT(' '));
}

template <typename CharT>
const CharT* parseSpec(const CharT* p, Spec& spec, va_list& args)
{
    for (; *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'; ++p)
        spec.flags += static_cast<char>(*p);
    if (*p == '*') {
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            spec.flags += '-';
            spec.width = -spec.width;
        }
        ++p;
    } else {
        for (; *p >= '0' && *p <= '9'; ++p)
            spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p - '0');
    }
    if (*p == '.') {
        ++p;
        spec.precision = 0;
        if (*p == '*') {
            spec.precision = va_arg(args, int);
            ++p;
        } else {
            for (; *p >= '0' && *p <= '9'; ++p)
                spec.precision = spec.precision * 10 + (*p - '0');
        }
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        spec.size = Size::LongLong;
        p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
        spec.size = Size::Default;
        p += 3;
    } else if (*p == 'I' || *p == 'z' || *p == 't' || *p == 'j') {
        spec.size = *p == 'j' ? Size::LongLong : Size::Pointer;
        ++p;
    } else if (p[0] == 'l' && p[1] == 'l') {
        spec.size = Size::LongLong;
        p += 2;
    } else if (p[0] == 'h' && p[1] == 'h') {
        spec.size = Size::Char;
        p += 2;
    } else if (*p == 'h') {
        spec.size = Size::Short;
        ++p;
    } else if (*p == 'l' || *p == 'w') {
        spec.size = Size::Long;
        ++p;
    } else if (*p == 'L' || *p == 'q') {
        spec.size = *p == 'q' ? Size::LongLong : Size::Long;
        ++p;
    }
    spec.conversion = static_cast<char>(*p);
    return *p != 0 ? p + 1 : p;
}

std::string numericFormat(const Spec& spec, const char* length, char conversion)
{
    std::string f = "%" + spec.flags;
    if (spec.width >= 0)
        f += std::to_string(spec.width);
    if (spec.precision >= 0)
        f += "." + std::to_string(spec.precision);
    f += length;
    f += conversion;
    return f;
}

template <typename CharT>
void formatInteger(std::basic_string<CharT>& out, const Spec& spec, va_list& args)
{
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    char buffer[128];
    int n = 0;
    const std::string f = numericFormat(spec, "ll", spec.conversion == 'i' ? 'd' : spec.conversion);
    if (isSigned) {
        long long v;
        switch (spec.size) {
        case Size::LongLong: v = va_arg(args, long long); break;
        case Size::Pointer: v = static_cast<long long>(va_arg(args, std::intptr_t)); break;
        case Size::Short: v = static_cast<short>(va_arg(args, int)); break;
        case Size::Char: v = static_cast<signed char>(va_arg(args, int)); break;
        default: v = va_arg(args, int); break;
        }
        n = std::snprintf(buffer, sizeof buffer, f.c_str(), v);
    } else {
        unsigned long long v;
        switch (spec.size) {
        case Size::LongLong: v = va_arg(args, unsigned long long); break;
        case Size::Pointer: v = static_cast<unsigned long long>(va_arg(args, std::uintptr_t)); break;
        case Size::Short: v = static_cast<unsigned short>(va_arg(args, unsigned)); break;
        case Size::Char: v = static_cast<unsigned char>(va_arg(args, unsigned)); break;
        default: v = va_arg(args, unsigned); break;
        }
        n = std::snprintf(buffer, sizeof buffer, f.c_str(), v);
    }
    if (n > 0)
        appendNarrow(out, buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

template <typename CharT>
void formatFloat(std::basic_string<CharT>& out, const Spec& spec, va_list& args)
{
    const double v = va_arg(args, double);   // Windows long double is double
    const std::string f = numericFormat(spec, "", spec.conversion);
    const int n = std::snprintf(nullptr, 0, f.c_str(), v);
    if (n <= 0)
        return;
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), f.c_str(), v);
    appendNarrow(out, buffer.data(), static_cast<size_t>(n));
}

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
bool otherWidth(const Spec& spec)
{
    const bool upper = spec.conversion == 'S' || spec.conversion == 'C';
    if (spec.size == Size::Short)
        return std::is_same_v<CharT, wchar_t>;
    if (spec.size == Size::Long)
        return std::is_same_v<CharT, char>;
    return upper;
}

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
void formatString(std::basic_string<CharT>& out, const Spec& spec, va_list& args)
{
    std::basic_string<CharT> text;
    if (otherWidth<CharT>(spec)) {
        using Other = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
        text = stringArgument<CharT>(va_arg(args, const Other*), spec.precision);
    } else {
        text = stringArgument<CharT>(va_arg(args, const CharT*), spec.precision);
    }
    appendPadded(out, text, spec);
}

template <typename CharT>
void formatChar(std::basic_string<CharT>& out, const Spec& spec, va_list& args)
{
    const int value = va_arg(args, int);
    std::basic_string<CharT> text;
    if (otherWidth<CharT>(spec)) {
        using Other = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
        const Other ch = static_cast<Other>(value);
        text = toFormatWidth(&ch, 1, CharT());
    } else {
        text.assign(1, static_cast<CharT>(value));
    }
    appendPadded(out, text, spec);
}

template <typename CharT>
std::basic_string<CharT> formatWindows(const CharT* format, va_list args)
{
    std::basic_string<CharT> out;
    va_list ap;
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
        Spec spec;
        p = parseSpec(p + 1, spec, ap);
        switch (spec.conversion) {
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            formatInteger(out, spec, ap);
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            formatFloat(out, spec, ap);
            break;
        case 's': case 'S':
            formatString(out, spec, ap);
            break;
        case 'c': case 'C':
            formatChar(out, spec, ap);
            break;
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
