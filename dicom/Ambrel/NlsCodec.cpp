#include "Ambrel/NlsCodec.h"

#include "base/CodePage.h"

#include <cstring>

namespace ambrel::nls {

namespace {

constexpr char ESC = 0x1B;

constexpr CharsetRow kTable[kRows] = {
    {"ISO_IR 6", "ISO 2022 IR 6", "\x1b(B"},
    {"ISO_IR 100", "ISO 2022 IR 100", "\x1b-A"},
    {"ISO_IR 101", "ISO 2022 IR 101", "\x1b-B"},
    {"ISO_IR 109", "ISO 2022 IR 109", "\x1b-C"},
    {"ISO_IR 110", "ISO 2022 IR 110", "\x1b-D"},
    {"ISO_IR 144", "ISO 2022 IR 144", "\x1b-L"},
    {"ISO_IR 127", "ISO 2022 IR 127", "\x1b-G"},
    {"ISO_IR 126", "ISO 2022 IR 126", "\x1b-F"},
    {"ISO_IR 138", "ISO 2022 IR 138", "\x1b-H"},
    {"ISO_IR 148", "ISO 2022 IR 148", "\x1b-M"},
    {"ISO_IR 13", "ISO 2022 IR 13", "\x1b)I"},
    {"ISO_IR 166", "ISO 2022 IR 166", "\x1b-T"},
    {"ISO_IR 14", "ISO 2022 IR 14", "\x1b(J"},
    {"ISO_IR 87", "ISO 2022 IR 87", "\x1b$B"},
    {"ISO_IR 149", "ISO 2022 IR 149", "\x1b$)C"},
    {"ISO_IR 58", "ISO 2022 IR 58", "\x1b$)A"},
    {"ISO_IR 58", "ISO 2022 IR 58", "\x1b$A"},
    {"ISO_IR 192", "ISO 2022 IR 192", ""},
    // Whole-text Chinese sets of PS3.3 C.12.1.1.2, single-valued only (no code extensions).
    {"GB18030", "", ""},
    {"GBK", "", ""},
};

constexpr int kNone = -1;
constexpr int kKatakana = 10;
constexpr int kRomaji = 12;
constexpr int kKanji = 13;
constexpr int kKorean = 14;
constexpr int kGb2312 = 15;
constexpr int kGb2312G0 = 16;

constexpr unsigned kShiftJis = 932;
constexpr unsigned kKoreanCp = 949;
constexpr unsigned kEucCn = 51936;
constexpr unsigned kGbIso2022 = 50227;  // GB 2312 in the DICOM ISO 2022 form (handled here)
constexpr int kGb18030 = 18;
constexpr int kGbk = 19;
// Whole-text codes of the Chinese sets without a repertoire index of their own.
constexpr int kWholeTraditionalIso2022 = 10646;
constexpr int kWholeBig5 = 10647;
constexpr int kWholeGb2312 = 10649;

// Code page of a single-byte repertoire. The none set and ISO_IR 6 stay with the
// system ANSI code page, so that texts of objects without (0008,0005) read as they
// always did; the others use the repertoire's own ISO 8859 (or TIS 620) table,
// whatever the local code page is.
unsigned singleByteCodePage(int index)
{
    switch (index) {
    case 1: return 28591;
    case 2: return 28592;
    case 3: return 28593;
    case 4: return 28594;
    case 5: return 28595;
    case 6: return 28596;
    case 7: return 28597;
    case 8: return 28598;
    case 9: return 28599;
    case kKatakana: return kShiftJis;
    case 11: return 874;
    case kRomaji: return kShiftJis;
    default: return CP_ACP;
    }
}

// Code page of the whole-text codes, or 0.
unsigned wholeTextCodePage(int code)
{
    switch (code) {
    case 13: return 50220;
    case 15: return kGbIso2022;
    case 17: return CP_UTF8;
    case kGb18030: return 54936;
    case kGbk: return 936;
    case kWholeTraditionalIso2022: return 50229;
    case kWholeBig5: return 950;
    case kWholeGb2312: return 936;
    default: return 0;
    }
}

// GB 2312 as DICOM stores it with ISO 2022 IR 58: the set is designated to G1 with
// ESC $ ) A before every run of Chinese characters, which are stored in GR.
std::string encodeGb(std::wstring_view text)
{
    const std::string euc = base::ToNarrow(text, kEucCn);
    std::string out;
    bool designated = false;
    for (size_t i = 0; i < euc.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(euc[i]);
        if (c < 0x80) {
            designated = false;
            out += static_cast<char>(c);
        } else if (i + 1 < euc.size()) {
            if (!designated)
                out += "\x1b$)A";
            designated = true;
            out += static_cast<char>(c);
            out += euc[++i];
        }
    }
    return out;
}

std::wstring decodeGb(std::string_view bytes)
{
    std::string euc;
    bool g0Chinese = false;
    bool shifted = false;
    for (size_t i = 0; i < bytes.size() && bytes[i] != 0; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == static_cast<unsigned char>(ESC)) {
            const std::string_view rest = bytes.substr(i);
            if (rest.substr(0, 3) == "\x1b$A")
                g0Chinese = true;
            else if (rest.substr(0, 3) == "\x1b(B" || rest.substr(0, 3) == "\x1b(J")
                g0Chinese = false;
            size_t j = i + 1;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x40)
                ++j;
            i = j;
            continue;
        }
        if (c == 0x0E || c == 0x0F) {
            shifted = c == 0x0E;
            continue;
        }
        const bool sevenBitPair = (g0Chinese || shifted) && c >= 0x21 && c < 0x7F;
        if ((c >= 0xA1 || sevenBitPair) && i + 1 < bytes.size()) {
            euc += static_cast<char>(c | 0x80);
            euc += static_cast<char>(static_cast<unsigned char>(bytes[++i]) | 0x80);
        } else {
            euc += static_cast<char>(c);
        }
    }
    return base::ToWide(euc, kEucCn);
}

std::string toBytes(std::wstring_view text, unsigned cp)
{
    return cp == kGbIso2022 ? encodeGb(text) : base::ToNarrow(text, cp);
}

std::wstring toWide(std::string_view bytes, unsigned cp)
{
    return cp == kGbIso2022 ? decodeGb(bytes) : base::ToWide(bytes, cp);
}

int byteOf(int code, int n)
{
    return (static_cast<unsigned>(code) >> (8 * n)) & 0xFF;
}

struct Packed {
    int b0, b1, b2;
    explicit Packed(int code) : b0(byteOf(code, 0)), b1(byteOf(code, 1)), b2(byteOf(code, 2)) {}
    bool japanese() const { return b0 == 10 || b1 == 10 || b2 == 10 || b1 == 13 || b2 == 13; }
    bool katakana() const { return b0 == 10 || b1 == 10 || b2 == 10; }
    bool kanji() const { return b1 == 13 || b2 == 13; }
};

bool isText7(unsigned char c)
{
    return c == 0x0A || c == 0x0C || c == 0x0D || (c >= 0x20 && c <= 0x7F);
}

bool isShiftJisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// Shift_JIS pair to the two 7-bit bytes of JIS X 0208.
void appendJis(std::string& out, unsigned char c1, unsigned char c2)
{
    const int adjust = c2 < 0x9F ? 1 : 0;
    const int base = c1 < 0xA0 ? 0x70 : 0xB0;
    const int first = ((c1 - base) * 2 - adjust) & 0x7F;
    int second;
    if (adjust)
        second = (c2 <= 0x7F ? c2 - 0x1F : c2 - 0x20) & 0x7F;
    else
        second = (c2 - 0x7E) & 0x7F;
    out += static_cast<char>(first);
    out += static_cast<char>(second);
}

// JIS X 0208 pair to Shift_JIS.
void appendShiftJis(std::string& out, unsigned char b1, unsigned char b2)
{
    const int first = (b1 + 1) / 2 + (b1 < 0x5F ? 0x70 : 0xB0);
    int second;
    if (b1 % 2 == 0)
        second = b2 + 0x7E;
    else
        second = b2 < 0x60 ? b2 + 0x1F : b2 + 0x20;
    out += static_cast<char>(first);
    out += static_cast<char>(second);
}

// The escape-aware walk shared by EncodeNLS (on Shift_JIS or code page 949 bytes) and
// _EncodeNLS (on the local bytes). `local` selects the _EncodeNLS variant.
std::string walkEncode(std::string_view in, const Packed& p, bool local)
{
    std::string out;
    out.reserve(in.size() + 16);
    const bool japanese = p.japanese();
    // The Korean walk: G1 designations only, repeated after every run of G0 text.
    const bool korean = p.b1 == kKorean && (local || !japanese);
    int current = p.b0;
    auto toAscii = [&] {
        if (p.b0 == 0 && korean) {
            current = 0;
        } else if (p.b0 == 0 && current != 0) {
            out += "\x1b(B";
            current = 0;
        } else if (p.b0 == kKatakana && current != kKatakana && current != kRomaji) {
            out += "\x1b(J";
            current = kRomaji;
        }
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (isText7(c)) {
            toAscii();
            out += static_cast<char>(c);
        } else if (c == 0xA0 && japanese) {
            out += ' ';
        } else if (c >= 0xA1 && c <= 0xDF && p.katakana()) {
            if (local && p.b0 == kKatakana) {
                current = kKatakana;
            } else if (current != kKatakana) {
                out += "\x1b)I";
                current = kKatakana;
            }
            out += static_cast<char>(c);
        } else if (isShiftJisLead(c) && japanese && p.kanji()) {
            if (i + 1 >= in.size())
                break;
            if (current != kKanji) {
                out += "\x1b$B";
                current = kKanji;
            }
            appendJis(out, c, static_cast<unsigned char>(in[++i]));
        } else if (c >= 0x81 && korean) {
            // A Korean pair; pairs outside KS X 1001 (lead below 0xA1) have no ISO 2022
            // form and are dropped whole rather than leaving their trail byte behind.
            if (i + 1 >= in.size())
                break;
            const char trail = in[++i];
            if (c < 0xA1)
                continue;
            if (current != kKorean) {
                out += "\x1b$)C";
                current = kKorean;
            }
            out += static_cast<char>(c);
            out += trail;
        }
        // Anything else has no place in the active sets and is dropped.
    }
    if (!(p.b0 == 0 && korean)) {
        if (p.b0 == 0 && current != 0)
            out += "\x1b(B";
        else if (p.b0 == kKatakana && current != kKatakana && current != kRomaji)
            out += "\x1b(J";
    }
    return out;
}

// The escape walker of DecodeNLS (wide output) and _DecodeNLS (bytes kept).
class Walker {
public:
    Walker(std::string_view bytes, int code, bool convert) : m_bytes(bytes), m_convert(convert)
    {
        // A single-byte repertoire named by the first value is in force from the start.
        const int b0 = byteOf(code, 0);
        if (code >= 0 && b0 >= 1 && b0 <= 12)
            m_current = b0;
    }

    void run()
    {
        size_t i = 0;
        const size_t n = m_bytes.size();
        while (i < n && m_bytes[i] != 0) {
            const unsigned char c = static_cast<unsigned char>(m_bytes[i]);
            if (c == static_cast<unsigned char>(ESC)) {
                m_current = matchEscape(i);
                ++i;
                while (i < n && static_cast<unsigned char>(m_bytes[i]) < 0x40)
                    ++i;
                if (i >= n)
                    break;
                ++i;
                continue;
            }
            const bool hasNext = i + 1 < n && m_bytes[i + 1] != 0;
            switch (m_current) {
            case kKatakana:
            case kRomaji:
                single(c, kShiftJis);
                ++i;
                break;
            case kKanji:
                if (!hasNext) {
                    single(c, kShiftJis);
                    return flush();
                }
                kanjiPair(c, static_cast<unsigned char>(m_bytes[i + 1]));
                i += 2;
                break;
            case kKorean:
            case kGb2312:
                // G1 sets: bytes below 0xA0 are G0 (ASCII) again.
                if (c < 0xA0) {
                    m_current = kNone;
                    single(c, singleByteCodePage(0));
                    ++i;
                    break;
                }
                pair(c, hasNext, m_current == kKorean ? kKoreanCp : kGbIso2022, i);
                break;
            case kGb2312G0:
                pair(c, hasNext, kGbIso2022, i);
                break;
            default:
                single(c, singleByteCodePage(m_current < 0 || m_current > 12 ? 0 : m_current));
                ++i;
            }
        }
        flush();
    }

    std::wstring wide;
    std::string narrow;

private:
    int matchEscape(size_t at) const
    {
        const std::string_view rest = m_bytes.substr(at);
        for (int index = 0; index < kRows; ++index) {
            const std::string_view escape = kTable[index].escape;
            if (rest.substr(0, escape.size()) == escape)
                return index;
        }
        return kRows - 1;
    }

    void single(unsigned char c, unsigned cp)
    {
        append(cp, reinterpret_cast<const char*>(&c), 1);
    }

    void kanjiPair(unsigned char b1, unsigned char b2)
    {
        std::string sjis;
        appendShiftJis(sjis, b1, b2);
        append(kShiftJis, sjis.data(), sjis.size());
    }

    void pair(unsigned char c, bool hasNext, unsigned cp, size_t& i)
    {
        if (!hasNext) {
            single(c, cp);
            ++i;
            return;
        }
        const char two[2] = {static_cast<char>(c), m_bytes[i + 1]};
        append(cp, two, 2);
        i += 2;
    }

    // Runs of one code page are converted together.
    void append(unsigned cp, const char* data, size_t length)
    {
        if (!m_convert) {
            narrow.append(data, length);
            return;
        }
        if (cp != m_pendingCp)
            flush();
        m_pendingCp = cp;
        m_pending.append(data, length);
    }

    void flush()
    {
        if (!m_convert || m_pending.empty())
            return;
        wide += toWide(m_pending, m_pendingCp);
        m_pending.clear();
    }

    std::string_view m_bytes;
    bool m_convert;
    int m_current = kNone;
    unsigned m_pendingCp = 0;
    std::string m_pending;
};

} // namespace

const CharsetRow& row(int index)
{
    return kTable[index];
}

int findSingle(std::string_view term)
{
    for (int i = 0; i < kRows; ++i)
        if (term == kTable[i].singleValue)
            return i;
    return -1;
}

int findIso2022(std::string_view term)
{
    for (int i = 0; i < kRows; ++i)
        if (term == kTable[i].iso2022Value)
            return i;
    return -1;
}

std::string encode(std::wstring_view text, int code)
{
    if (code >= 0 && code <= 12)
        return toBytes(text, singleByteCodePage(code));
    if (const unsigned cp = wholeTextCodePage(code))
        return toBytes(text, cp);
    const Packed p(code);
    if (code > 0 && p.japanese())
        return walkEncode(base::ToNarrow(text, kShiftJis), p, false);
    if (code > 0 && p.b1 == kKorean)
        return walkEncode(base::ToNarrow(text, kKoreanCp), p, false);
    // GB 2312 with ISO 2022 IR 58 as the second value: the form its decoding reads.
    if (code > 0 && (p.b1 == kGb2312 || p.b2 == kGb2312))
        return encodeGb(text);
    return base::ToNarrow(text, CP_THREAD_ACP);
}

std::wstring decode(std::string_view bytes, int code)
{
    const size_t end = bytes.find('\0');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    if (code == 17 || code == kGb18030 || code == kGbk || code == kWholeTraditionalIso2022 || code == kWholeBig5 ||
        code == kWholeGb2312)
        return toWide(bytes, wholeTextCodePage(code));
    // Plain ASCII without escapes reads the same under every code of the walker.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 || c == ESC) {
            ascii = false;
            break;
        }
    if (ascii && !(code >= 0 && (byteOf(code, 0) == kKatakana || byteOf(code, 0) == kRomaji)))
        return std::wstring(bytes.begin(), bytes.end());
    Walker walker(bytes, code, true);
    walker.run();
    return walker.wide;
}

std::string encodeLocal(std::string_view text, int code)
{
    if (code >= 0 && code <= 12)
        return std::string(text);
    if (const unsigned cp = wholeTextCodePage(code))
        return toBytes(base::ToWide(text, CP_OEMCP), cp);
    return walkEncode(text, Packed(code), true);
}

std::string decodeLocal(std::string_view bytes, int code)
{
    const size_t end = bytes.find('\0');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    if (code == 15 || code == 17 || code == kGb18030 || code == kGbk || code == kWholeTraditionalIso2022 ||
        code == kWholeBig5 || code == kWholeGb2312)
        return base::ToNarrow(toWide(bytes, wholeTextCodePage(code)), CP_OEMCP);
    Walker walker(bytes, code, false);
    walker.run();
    return walker.narrow;
}

} // namespace ambrel::nls
