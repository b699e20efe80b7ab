/*
 * Turns RTF text into runs in a single pass over the bytes. The reader hands escapes and control
 * words to their own handlers and everything else to the text path, and the characters that are
 * shown all end in one emitting step. That step compares the current group's format with the last
 * run's to decide whether a new run starts. An opening brace saves the format and a closing brace
 * restores it, so a format change or a skipped destination ends with its group.
 */
#include "ui/RtfText.h"

#include <QString>

#include <cctype>
#include <cstdlib>

namespace ui {

namespace rtf_text {

// What a brace group inherits and gives back at its end. It is copied whole on each opening brace,
// so a field added here is scoped to its group without further code.
struct GroupState {
    bool bold = false;
    bool italic = false;
    int halfPoints = 0;
    bool skip = false;
    int unicodeSkip = 1;
};

// Windows-1252 for 0x80..0x9F; the rest of the byte range is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wchar_t FromCp1252(unsigned byte)
{
    // Only 0x80..0x9F needs the table: 0x93 reads entry 19, U+201C, while 0xE9 passes through as
    // U+00E9.
    return byte >= 0x80 && byte < 0xA0 ? static_cast<wchar_t>(kCp1252High[byte - 0x80]) : static_cast<wchar_t>(byte);
}

// The match is exact and case-sensitive. Apply asks only for the first control word after an
// opening brace.
bool IsDestination(std::string_view word)
{
    static constexpr std::string_view kDestinations[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
        "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "fldinst",
        "filetbl", "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "nonshppict", "shppict", "txfieldtext"};
    for (std::string_view d : kDestinations)
        if (d == word)
            return true;
    return false;
}

class Reader {
public:
    // The reader keeps a view, not a copy, so the caller's buffer must outlive it.
    explicit Reader(std::string_view rtf) : m_rtf(rtf) {}

    // Good for one call: the runs are moved out and the position stays at the end.
    std::vector<RtfRun> Run()
    {
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{') {
                m_stack.push_back(m_state);
                m_groupStart = true;
                continue;
            }
            if (c == '}') {
                // A closing brace with no group open is dropped.
                if (!m_stack.empty()) {
                    m_state = m_stack.back();
                    m_stack.pop_back();
                }
                m_groupStart = false;
                continue;
            }
            // The flag is taken and cleared before the character is handled, so only what directly
            // follows the brace counts as the group's start; even a line break between them ends
            // that.
            const bool groupStart = m_groupStart;
            m_groupStart = false;
            if (c == '\\')
                ControlSymbol(groupStart);
            else if (c != '\r' && c != '\n')
                Byte(static_cast<unsigned char>(c));
        }
        return std::move(m_runs);
    }

private:
    void Emit(wchar_t ch)
    {
        // Skipped groups are still parsed in full, so their nested braces stay matched; only the
        // output is held back here.
        if (m_state.skip)
            return;
        // A run is opened only when a character arrives, so no run is empty: switching bold on and
        // off again with no text between leaves no trace.
        if (m_runs.empty() || m_runs.back().bold != m_state.bold || m_runs.back().italic != m_state.italic ||
            m_runs.back().halfPoints != m_state.halfPoints) {
            m_runs.push_back(RtfRun{std::wstring(), m_state.bold, m_state.italic, m_state.halfPoints});
        }
        m_runs.back().text += ch;
    }

    void Byte(unsigned char byte)
    {
        if (byte < 0x80) {
            Emit(static_cast<wchar_t>(byte));
            return;
        }
        // A UTF-8 sequence: its length from the lead byte; a broken one reads as Latin-1.
        const int length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
        // Run has already stepped past the lead byte, so the sequence begins one position back.
        const size_t start = m_pos - 1;
        if (length > 1 && start + length <= m_rtf.size()) {
            const QString decoded = QString::fromUtf8(m_rtf.data() + start, length);
            // A malformed sequence decodes to the replacement character. Then only the lead byte
            // is consumed, and the bytes after it are read afresh.
            if (!decoded.isEmpty() && decoded.at(0) != QChar::ReplacementCharacter) {
                for (char32_t u : decoded.toUcs4())
                    Emit(static_cast<wchar_t>(u));
                m_pos = start + length;
                return;
            }
        }
        Emit(static_cast<wchar_t>(byte));
    }

    void ControlSymbol(bool groupStart)
    {
        // A backslash as the last byte has nothing to escape and is dropped.
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ControlWord(groupStart);
            return;
        }
        ++m_pos;
        switch (c) {
        case '\\': case '{': case '}': Emit(static_cast<wchar_t>(c)); break;
        case '~': Emit(L'\u00A0'); break;
        case '_': Emit(L'\u2011'); break;
        case '\r': case '\n': Emit(L'\n'); break;
        // The skip lasts until the group's closing brace restores the saved state.
        case '*': m_state.skip = true; break;
        case '\'': Hex(); break;
        default: break;  // "\-" and unknown symbols show nothing
        }
    }

    void Hex()
    {
        if (m_pos + 2 > m_rtf.size())
            return;
        // strtol needs a terminated string, which a view into the text is not.
        const std::string digits(m_rtf.substr(m_pos, 2));
        char* end = nullptr;
        const long value = std::strtol(digits.c_str(), &end, 16);
        if (end != digits.c_str() + 2)
            return;  // not two hex digits: nothing shown, the text goes on
        m_pos += 2;
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        Emit(FromCp1252(static_cast<unsigned>(value)));
    }

    void ControlWord(bool groupStart)
    {
        m_pendingSkip = 0;
        const size_t start = m_pos;
        // The cast matters: isalpha is undefined for the negative values a plain char can hold.
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const std::string_view word = m_rtf.substr(start, m_pos - start);
        bool hasNumber = false;
        long number = 0;
        const size_t numberStart = m_pos;
        if (m_pos < m_rtf.size() && (m_rtf[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))) {
            ++m_pos;
            while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
                ++m_pos;
            // An overlong parameter is read as none.
            const size_t digits = m_pos - numberStart - (m_rtf[numberStart] == '-' ? 1U : 0U);
            // Nine digits at most stay within a 32-bit long. The digits of a longer number are
            // consumed all the same and don't show up as text.
            hasNumber = digits > 0 && digits <= 9;
            if (hasNumber)
                number = std::strtol(std::string(m_rtf.substr(numberStart, m_pos - numberStart)).c_str(), nullptr, 10);
        }
        // One space belongs to the control word as its delimiter; a second one is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        Apply(word, hasNumber, number, groupStart);
    }

    void Apply(std::string_view word, bool hasNumber, long number, bool groupStart)
    {
        // Away from a group's start these words are not destinations, and text after them is still
        // shown.
        if (groupStart && IsDestination(word)) {
            m_state.skip = true;
            return;
        }
        // A toggle without a number switches on: "\b" and "\b1" set bold, "\b0" clears it.
        const bool on = !hasNumber || number != 0;
        if (word == "par" || word == "line" || word == "sect" || word == "page") Emit(L'\n');
        else if (word == "tab") Emit(L'\t');
        else if (word == "b") m_state.bold = on;
        else if (word == "i") m_state.italic = on;
        else if (word == "fs") m_state.halfPoints = hasNumber && number > 0 && number < 3200 ? static_cast<int>(number) : 0;
        else if (word == "plain") { m_state.bold = m_state.italic = false; m_state.halfPoints = 0; }
        else if (word == "uc") m_state.unicodeSkip = hasNumber && number >= 0 && number < 10 ? static_cast<int>(number) : 1;
        else if (word == "u" && hasNumber) Unicode(number);
        else if (word == "emdash") Emit(L'\u2014');
        else if (word == "endash") Emit(L'\u2013');
        else if (word == "bullet") Emit(L'\u2022');
        else if (word == "lquote") Emit(L'\u2018');
        else if (word == "rquote") Emit(L'\u2019');
        else if (word == "ldblquote") Emit(L'\u201C');
        else if (word == "rdblquote") Emit(L'\u201D');
    }

    // "\uN" gives the character; the next unicodeSkip characters are its 8-bit stand-in.
    void Unicode(long number)
    {
        // RTF writes the number as signed 16-bit, so values above 32767 arrive negative: -3913
        // becomes 61623.
        const long value = number < 0 ? number + 65536 : number;
        if (value > 0 && value < 0x110000)
            Emit(static_cast<wchar_t>(value));
        int skip = m_state.unicodeSkip;
        while (skip > 0 && m_pos < m_rtf.size() && m_rtf[m_pos] != '\\' && m_rtf[m_pos] != '{' && m_rtf[m_pos] != '}') {
            ++m_pos;
            --skip;
        }
        m_pendingSkip = skip;
    }

    std::string_view m_rtf;
    size_t m_pos = 0;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    std::vector<RtfRun> m_runs;
    // True only between an opening brace and the character after it.
    bool m_groupStart = false;
    int m_pendingSkip = 0;
};

} // namespace rtf_text

std::vector<RtfRun> ReadRtf(std::string_view rtf) { return rtf_text::Reader(rtf).Run(); }

std::wstring RtfPlainText(const std::vector<RtfRun>& runs)
{
    std::wstring text;
    for (const RtfRun& run : runs)
        text += run.text;
    return text;
}

} // namespace ui
