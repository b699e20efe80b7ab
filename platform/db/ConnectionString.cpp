/*
 * Reads a connection string into an ordered list of pairs and writes the list back as text. Parse
 * scans once from left to right and hands each finished pair to Set, which keeps one entry per
 * key. Lookups go through the same caseless key comparison. ToString quotes the values that Parse
 * would otherwise split or trim.
 */
#include "db/ConnectionString.h"

#include <algorithm>
#include <cwctype>

namespace db {
namespace {

std::wstring TrimmedText(const std::wstring& text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::iswspace(text[b]))
        ++b;
    while (e > b && std::iswspace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool SameKey(const std::wstring& a, const std::wstring& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool ValueNeedsQuotes(const std::wstring& value)
{
    // Parse trims an unquoted value, so blanks at its ends survive only inside quotes.
    return value.find_first_of(L";=\"'") != std::wstring::npos
           || (!value.empty() && (std::iswspace(value.front()) || std::iswspace(value.back())));
}

} // namespace

bool ConnectionString::Parse(const std::wstring& text)
{
    m_pairs.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t eq = text.find(L'=', i);
        const size_t semi = text.find(L';', i);
        // No "=" before the next semicolon. A blank part, as in "a=1;;b=2", is skipped; one with
        // text in it fails the parse.
        if (eq == std::wstring::npos || (semi != std::wstring::npos && semi < eq)) {
            if (!TrimmedText(text.substr(i, semi == std::wstring::npos ? std::wstring::npos : semi - i)).empty())
                return false;  // a part without "="
            if (semi == std::wstring::npos)
                break;
            i = semi + 1;
            continue;
        }
        const std::wstring key = TrimmedText(text.substr(i, eq - i));
        size_t j = eq + 1;
        // Blanks before the value are passed over so that a quote after them is still seen as the
        // opening one.
        while (j < text.size() && std::iswspace(text[j]) && text[j] != L';')
            ++j;
        std::wstring value;
        if (j < text.size() && (text[j] == L'"' || text[j] == L'\'')) {
            const wchar_t quote = text[j++];
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == quote) {
                    // Two quotes in a row stand for one and do not close the value: "a""b" gives
                    // a"b. The other kind of quote is ordinary text here.
                    if (j + 1 < text.size() && text[j + 1] == quote) {
                        value += quote;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            if (!closed)
                return false;
            while (j < text.size() && text[j] != L';')
                if (!std::iswspace(text[j++]))
                    return false;  // text after the closing quote
        } else {
            // An unquoted value runs to the semicolon, so a further "=" belongs to it: "a=b=c"
            // gives key a and value b=c.
            const size_t end = text.find(L';', j);
            value = TrimmedText(text.substr(j, end == std::wstring::npos ? std::wstring::npos : end - j));
            j = end == std::wstring::npos ? text.size() : end;
        }
        if (!key.empty())
            Set(key, value);
        // j is on the semicolon or at the end of the text; one step further starts the next part
        // or ends the loop.
        i = j + 1;
    }
    return true;
}

void ConnectionString::Set(const std::wstring& key, const std::wstring& value)
{
    // A repeated key takes the newest value but keeps its first place and spelling.
    for (auto& pair : m_pairs)
        if (SameKey(pair.first, key)) {
            pair.second = value;
            return;
        }
    m_pairs.emplace_back(key, value);
}

void ConnectionString::Remove(const std::wstring& key)
{
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                 [&](const auto& pair) { return SameKey(pair.first, key); }),
                  m_pairs.end());
}

std::wstring ConnectionString::Get(const std::wstring& key) const
{
    for (const auto& pair : m_pairs)
        if (SameKey(pair.first, key))
            return pair.second;
    // A missing key and an empty value look the same here; Has tells them apart.
    return std::wstring();
}

bool ConnectionString::Has(const std::wstring& key) const
{
    return std::any_of(m_pairs.begin(), m_pairs.end(), [&](const auto& pair) { return SameKey(pair.first, key); });
}

std::wstring ConnectionString::ToString() const
{
    std::wstring text;
    for (const auto& [key, value] : m_pairs) {
        text += key;
        text += L'=';
        // The value x;"y" is written as "x;""y""", which Parse turns back into the same text.
        if (ValueNeedsQuotes(value)) {
            text += L'"';
            for (wchar_t c : value) {
                text += c;
                if (c == L'"')
                    text += L'"';
            }
            text += L'"';
        } else {
            text += value;
        }
        text += L';';
    }
    return text;
}

} // namespace db
