// A library's language texts by number, with the loaded state that its string table's
// Load/Unload calls switch. CLanguageTexts gives a library's text class the static calls its
// callers use, so that each library keeps only its table.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <map>
#include <utility>

class PLATFORM_BASE_EXPORT CTextTable {
public:
    using Entry = std::pair<const unsigned int, const wchar_t*>;
    CTextTable(std::initializer_list<Entry> texts);
    // A table kept as an array of its own, for the libraries with long tables.
    template <std::size_t N>
    explicit CTextTable(const Entry (&texts)[N]) : m_texts(std::begin(texts), std::end(texts)) {}
    CTextTable(const CTextTable&) = delete;
    CTextTable& operator=(const CTextTable&) = delete;

    int Load();
    // Tolerates a call while nothing is loaded.
    int Unload();
    int IsLoaded() const;
    // The text of that id; empty for an id without text or while the table is not loaded.
    CString GetString(unsigned int id) const;

private:
    const std::map<unsigned int, const wchar_t*> m_texts;
    std::atomic<int> m_loaded{0};
};

// Library names a class with `static CTextTable& Texts();`, defined beside its table in one
// library, so that every caller reaches the same loaded state.
template <class Library>
class CLanguageTexts {
public:
    static int LoadStringTable() { return Library::Texts().Load(); }
    static int UnloadStringTable() { return Library::Texts().Unload(); }
    static int IsStringTableLoaded() { return Library::Texts().IsLoaded(); }
    static CString GetString(unsigned int id) { return Library::Texts().GetString(id); }
};
