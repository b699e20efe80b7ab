/*
 * Converts text between code pages and wide characters over iconv, for the Windows-named calls and
 * the base helpers alike. A conversion first turns a pseudo code page such as CP_ACP into a real
 * number, then takes a plain-ASCII shortcut or feeds iconv in a loop that grows the output as
 * needed. Converters are cached per thread. The system code pages are process-wide atomics filled
 * on first use, and a thread-local value can override the ANSI one. A page that has no iconv name
 * in the table counts as unsupported.
 */
#include "base/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <map>
#include <utility>

namespace {

// The code pages taken when the environment names none: Western European and the US OEM one.
constexpr UINT kDefaultAnsiCodePage = 1252;
constexpr UINT kDefaultOemCodePage = 437;

UINT codePageFromEnvironment(const char* name, UINT fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value, &end, 10);
    // The whole value must be a decimal number above 3, since 0 to 3 are the pseudo code pages
    // that resolve translates. "1251" is taken; "1251x" leaves end on the x and "3" is too low, so
    // both give the fallback.
    return (end != nullptr && *end == '\0' && parsed > 3) ? static_cast<UINT>(parsed) : fallback;
}

std::atomic<UINT>& systemAnsi()
{
    // The environment is read once, when the first caller gets here; a later change to the
    // variable has no effect, while a store through the returned reference does.
    static std::atomic<UINT> cp{codePageFromEnvironment("PELIDOR_ACP", kDefaultAnsiCodePage)};
    return cp;
}

std::atomic<UINT>& systemOem()
{
    static std::atomic<UINT> cp{codePageFromEnvironment("PELIDOR_OEMCP", kDefaultOemCodePage)};
    return cp;
}

thread_local UINT t_threadAnsi = 0;

// Translates one step only: a system or thread setting is returned as it stands, so it must hold a
// real page number and not another pseudo value.
UINT resolve(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
        return systemAnsi().load();
    case CP_OEMCP:
        return systemOem().load();
    case CP_MACCP:
        return 10000;
    case CP_THREAD_ACP:
        return t_threadAnsi != 0 ? t_threadAnsi : systemAnsi().load();
    default:
        return codePage;
    }
}

const char* iconvName(UINT cp)
{
    // Each code page by its number, with the name iconv knows it by.
    static constexpr std::pair<UINT, const char*> kNames[] = {
        {437, "CP437"},         {850, "CP850"},
        {852, "CP852"},         {866, "CP866"},
        {874, "CP874"},         {932, "CP932"},
        {936, "CP936"},         {949, "CP949"},
        {950, "CP950"},         {1250, "CP1250"},
        {1251, "CP1251"},       {1252, "CP1252"},
        {1253, "CP1253"},       {1254, "CP1254"},
        {1255, "CP1255"},       {1256, "CP1256"},
        {1257, "CP1257"},       {1258, "CP1258"},
        {10000, "MACINTOSH"},   {20127, "ASCII"},
        {20866, "KOI8-R"},      {20932, "EUC-JP"},
        {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
        {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},
        {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},
        {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},
        {28599, "ISO-8859-9"},  {28605, "ISO-8859-15"},
        {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP-1"},
        {50222, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
        {50227, "ISO-2022-CN"}, {50229, "ISO-2022-CN-EXT"},
        {51932, "EUC-JP"},      {51936, "EUC-CN"},
        {51949, "EUC-KR"},      {54936, "GB18030"},
        {65001, "UTF-8"},
    };
    for (const auto& [page, name] : kNames)
        if (page == cp)
            return name;
    return nullptr;
}

// Stateful encodings give meaning to bytes below 0x80, so plain ASCII is not a shortcut.
bool isAsciiCompatible(UINT cp)
{
    return cp < 50220 || cp > 50229;
}

// One converter per code page and direction per thread: iconv descriptors are not
// thread-safe, and opening one per call would dominate short conversions.
class ConverterCache {
public:
    ~ConverterCache()
    {
        for (auto& entry : m_converters)
            iconv_close(entry.second);
    }

    iconv_t get(UINT cp, bool toWide)
    {
        // The low bit carries the direction: 1252 gives 2505 towards wide characters and 2504 from
        // them, so the two never collide.
        const unsigned long long key = (static_cast<unsigned long long>(cp) << 1) | (toWide ? 1u : 0u);
        auto it = m_converters.find(key);
        if (it != m_converters.end()) {
            // A conversion that gave up on invalid input can leave shift state behind; this call
            // puts the descriptor back in its initial state before reuse.
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        const char* name = iconvName(cp);
        if (name == nullptr)
            return reinterpret_cast<iconv_t>(-1);
        iconv_t cd = toWide ? iconv_open("WCHAR_T", name) : iconv_open(name, "WCHAR_T");
        // A failed open is not stored, so the destructor closes only real descriptors and the next
        // call tries again.
        if (cd != reinterpret_cast<iconv_t>(-1))
            m_converters.emplace(key, cd);
        return cd;
    }

private:
    std::map<unsigned long long, iconv_t> m_converters;
};

iconv_t converter(UINT cp, bool toWide)
{
    thread_local ConverterCache cache;
    return cache.get(cp, toWide);
}

bool decode(UINT cp, const char* src, size_t len, bool failOnInvalid, std::wstring& out)
{
    out.clear();
    if (iconvName(cp) == nullptr)
        return false;
    if (isAsciiCompatible(cp)) {
        size_t i = 0;
        while (i < len && static_cast<unsigned char>(src[i]) < 0x80)
            ++i;
        if (i == len) {
            out.assign(src, src + len);
            return true;
        }
    }
    iconv_t cd = converter(cp, true);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.resize(len + 4);
    char* in = const_cast<char*>(src);
    size_t inLeft = len;
    size_t used = 0;
    while (true) {
        // Recomputed on each pass, because a resize may have moved the buffer.
        char* outPtr = reinterpret_cast<char*>(out.data() + used);
        size_t outLeft = (out.size() - used) * sizeof(wchar_t);
        // Once the input is consumed, one more call flushes what stateful decoders (such as
        // CP1255 waiting for a combining mark) still hold.
        const bool flushing = inLeft == 0;
        const size_t rc =
            flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // iconv moves the output pointer even when it fails, so what was converted before the
        // error is kept.
        used = static_cast<size_t>(reinterpret_cast<wchar_t*>(outPtr) - out.data());
        if (rc != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        // Invalid or incomplete sequence: Windows maps the byte to a replacement character.
        if (failOnInvalid)
            return false;
        // iconv stops at the first byte of the bad sequence, and just that byte is replaced before
        // the next attempt. A UTF-8 text ending in E2 82 therefore gives two U+FFFD, one for each
        // byte.
        if (used == out.size())
            out.resize(out.size() * 2 + 8);
        const unsigned char bad = static_cast<unsigned char>(*in);
        // The 1252 bytes that iconv rejects keep their own value as control characters: 0x81
        // becomes U+0081.
        out[used++] = (cp == 1252 && bad >= 0x80 && bad < 0xA0) ? static_cast<wchar_t>(bad) : L'\xFFFD';
        ++in;
        --inLeft;
        // Drops any partial state of the bad sequence, so the next byte starts afresh.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return true;
}

bool encode(UINT cp, const wchar_t* src, size_t len, const char* defaultChar, bool& usedDefault, std::string& out)
{
    out.clear();
    usedDefault = false;
    if (iconvName(cp) == nullptr)
        return false;
    if (isAsciiCompatible(cp)) {
        size_t i = 0;
        while (i < len && static_cast<unsigned>(src[i]) < 0x80)
            ++i;
        if (i == len) {
            out.resize(len);
            for (size_t k = 0; k < len; ++k)
                out[k] = static_cast<char>(src[k]);
            return true;
        }
    }
    iconv_t cd = converter(cp, false);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.resize(len * 2 + 16);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(src));
    size_t inLeft = len * sizeof(wchar_t);
    size_t used = 0;
    wchar_t replacement[2] = {L'?', 0};
    while (true) {
        char* outPtr = out.data() + used;
        size_t outLeft = out.size() - used;
        // The closing flush lets a stateful encoding return to its initial state; ISO-2022-JP, for
        // one, ends with the escape back to ASCII.
        const bool flushing = inLeft == 0;
        const size_t rc =
            flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = static_cast<size_t>(outPtr - out.data());
        if (rc != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        // The input pointer stands on the character that has no equivalent; that one is stepped
        // over, and the flag stays set for the rest of the call.
        usedDefault = true;
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        if (defaultChar != nullptr && *defaultChar != '\0') {
            const size_t n = std::strlen(defaultChar);
            // The caller's bytes are copied raw, so they must already be in the target code page;
            // the buffer grows first, since fewer than n bytes may be left.
            out.resize(std::max(out.size(), used + n + 16));
            std::memcpy(out.data() + used, defaultChar, n);
            used += n;
        } else {
            // The replacement goes through the converter so stateful encodings stay consistent.
            char* rin = reinterpret_cast<char*>(replacement);
            size_t rinLeft = sizeof(wchar_t);
            out.resize(std::max(out.size(), used + 16));
            char* rout = out.data() + used;
            size_t routLeft = out.size() - used;
            // If even the question mark is refused, used stays put and the character is dropped,
            // though usedDefault still reports it.
            if (iconv(cd, &rin, &rinLeft, &rout, &routLeft) != static_cast<size_t>(-1))
                used = static_cast<size_t>(rout - out.data());
        }
    }
    out.resize(used);
    return true;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR target, int targetChars)
{
    if (source == nullptr || targetChars < 0 || (targetChars > 0 && target == nullptr))
        return 0;
    // With -1, "abc" gives 4 wide characters, the terminator included; with an explicit length no
    // terminator is added.
    const size_t len = sourceBytes < 0 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
    std::wstring wide;
    if (!decode(resolve(codePage), source, len, (flags & MB_ERR_INVALID_CHARS) != 0, wide))
        return 0;
    if (targetChars == 0)
        return static_cast<int>(wide.size());
    // Checked before the copy, so a target that is too small is left untouched.
    if (wide.size() > static_cast<size_t>(targetChars))
        return 0;
    std::wmemcpy(target, wide.data(), wide.size());
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR target, int targetBytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (source == nullptr || targetBytes < 0 || (targetBytes > 0 && target == nullptr))
        return 0;
    const size_t len = sourceChars < 0 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceChars);
    const UINT cp = resolve(codePage);
    std::string narrow;
    bool usedDefault = false;
    // UTF-8 ignores the caller's default character; the test uses the resolved page, so CP_ACP set
    // to UTF-8 behaves alike.
    if (!encode(cp, source, len, cp == CP_UTF8 ? nullptr : defaultChar, usedDefault, narrow))
        return 0;
    // Set ahead of the size checks, so a size query or a short target reports it too.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    if (targetBytes == 0)
        return static_cast<int>(narrow.size());
    if (narrow.size() > static_cast<size_t>(targetBytes))
        return 0;
    std::memcpy(target, narrow.data(), narrow.size());
    return static_cast<int>(narrow.size());
}

UINT GetACP()
{
    return systemAnsi().load();
}
UINT GetOEMCP()
{
    return systemOem().load();
}
BOOL IsValidCodePage(UINT codePage)
{
    // The number is looked up unresolved, so CP_ACP and the other pseudo values give FALSE.
    return iconvName(codePage) != nullptr ? TRUE : FALSE;
}

namespace base {

void SetThreadAnsiCodePage(UINT codePage)
{
    t_threadAnsi = codePage;
}
UINT GetThreadAnsiCodePage()
{
    return resolve(CP_THREAD_ACP);
}
void SetSystemAnsiCodePage(UINT codePage)
{
    // Cached converters stay valid after a change, being keyed by real page numbers.
    systemAnsi().store(codePage);
}
void SetSystemOemCodePage(UINT codePage)
{
    systemOem().store(codePage);
}

std::wstring ToWide(std::string_view text, UINT codePage)
{
    std::wstring wide;
    // An unsupported page gives an empty string, which callers cannot tell from converted empty
    // text; invalid bytes do not fail here.
    if (!decode(resolve(codePage), text.data(), text.size(), false, wide))
        wide.clear();
    return wide;
}

std::string ToNarrow(std::wstring_view text, UINT codePage)
{
    std::string narrow;
    bool usedDefault = false;
    if (!encode(resolve(codePage), text.data(), text.size(), nullptr, usedDefault, narrow))
        narrow.clear();
    return narrow;
}

} // namespace base
