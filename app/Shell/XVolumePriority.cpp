/*
 * Turns one text into rank tables and answers rank lookups from them. Load cuts the text at "|"
 * into entries and each entry at ":" into a selector and its codes, numbering the codes as they
 * come. GetRank reads only what the last Load left, so before any Load every lookup misses.
 */
#include "Shell/XVolumePriority.h"

#include <climits>
#include <vector>

namespace {

// Every piece between the separators, empty ones included.
std::vector<CString> Split(const CString& text, wchar_t separator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
        pieces.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
    // The tail is a piece too, so even an empty text gives one piece and front() in Load is valid.
    pieces.push_back(text.Mid(start));
    return pieces;
}

} // namespace

void CXVolumePriority::Load(const CString& text)
{
    m_tables.clear();
    for (const CString& entry : Split(text, L'|')) {
        const std::vector<CString> pieces = Split(entry, L':');
        const CString& selector = pieces.front();
        if (selector.IsEmpty() || m_tables.count(selector) != 0)
            continue;
        std::map<CString, int> ranks;
        int next = 0;
        // Empty codes use up no number, but a repeated code does: "S:A:B:A" leaves B at 1 and A at
        // 2, with nothing at 0.
        for (size_t i = 1; i < pieces.size(); ++i)
            if (!pieces[i].IsEmpty())
                ranks[pieces[i]] = next++;
        if (!ranks.empty())
            m_tables.emplace(selector, std::move(ranks));
    }
}

int CXVolumePriority::GetRank(const CString& selector, const CString& code) const
{
    const auto table = m_tables.find(selector);
    // INT_MAX puts unknown codes behind every listed one when the lowest rank is preferred.
    if (table == m_tables.end())
        return INT_MAX;
    const auto rank = table->second.find(code);
    return rank != table->second.end() ? rank->second : INT_MAX;
}
