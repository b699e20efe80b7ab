/*
 * Turns the locale named by the environment into a Windows language id and keeps an optional
 * override for each thread. A locale name is cut into language and country, which two constant
 * tables map to the primary and sub-language parts of the id. The user's default is worked out
 * from the environment again on each call, and an id of 0 means "unknown" or "not set" throughout,
 * which is what triggers the fallbacks.
 */
#include "base/UiLanguage.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ui_language {

// (1 << 10) | 9 is 1033.
constexpr LANGID kEnglishUs = (1 << 10) | 9;

struct LanguageCode {
    const char* code;
    WORD primary;
};

// ISO 639-1 codes of the languages a user may choose, with the Windows primary ids.
constexpr LanguageCode kLanguages[] = {
    {"ar", 1}, {"bg", 2}, {"ca", 3}, {"zh", 4}, {"cs", 5}, {"da", 6}, {"de", 7}, {"el", 8}, {"en", 9},
    {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14}, {"is", 15}, {"it", 16}, {"ja", 17},
    {"ko", 18}, {"nl", 19}, {"nb", 20}, {"no", 20}, {"pl", 21}, {"pt", 22}, {"ro", 24}, {"ru", 25},
    {"hr", 26}, {"sr", 26}, {"sk", 27}, {"sq", 28}, {"sv", 29}, {"th", 30}, {"tr", 31}, {"id", 33},
    {"uk", 34}, {"sl", 36}, {"et", 37}, {"lv", 38}, {"lt", 39}, {"vi", 42}, {"kk", 63},
};

struct CountrySub {
    WORD primary;
    const char* country;
    WORD sub;
};

// Sub-languages that differ from the default (1) by country.
constexpr CountrySub kCountries[] = {
    {4, "CN", 2}, {4, "HK", 3}, {4, "SG", 4}, {4, "MO", 5}, {9, "GB", 2}, {9, "AU", 3}, {9, "CA", 4},
    {9, "NZ", 5}, {9, "IE", 6}, {10, "ES", 3}, {10, "MX", 2}, {12, "BE", 2}, {12, "CA", 3}, {12, "CH", 4},
    {7, "CH", 2}, {7, "AT", 3}, {16, "CH", 2}, {19, "BE", 2}, {22, "PT", 2}, {22, "BR", 1}, {26, "RS", 2},
};

// An empty variable counts as unset. The first non-empty one decides even if its language is
// unknown later: LC_ALL=C hides LANG=de_DE and leads to the English default.
const char* EnvironmentLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != 0)
            return value;
    return nullptr;
}

thread_local LANGID t_threadLanguage = 0;

} // namespace ui_language

namespace base {

LANGID LangIdFromLocaleName(const char* name)
{
    if (name == nullptr)
        return 0;
    const std::string text(name);
    const std::string language = text.substr(0, text.find_first_of("_.@"));
    std::string country;
    // Without an encoding or modifier the search gives npos and the length becomes huge, which
    // substr cuts to the end of the text: "zh_TW" gives "TW".
    if (const size_t under = text.find('_'); under != std::string::npos)
        country = text.substr(under + 1, text.find_first_of(".@", under) - under - 1);
    for (const auto& entry : ui_language::kLanguages) {
        if (language != entry.code)
            continue;
        // A country missing from the table, or no country at all, keeps sub-language 1.
        // "de_AT.UTF-8" finds 3 and gives (3 << 10) | 7 = 3079; "de" gives 1031.
        WORD sub = 1;
        for (const auto& c : ui_language::kCountries)
            if (c.primary == entry.primary && country == c.country)
                sub = c.sub;
        return static_cast<LANGID>((sub << 10) | entry.primary);
    }
    return 0;
}

} // namespace base

LANGID GetUserDefaultLangID()
{
    const LANGID id = base::LangIdFromLocaleName(ui_language::EnvironmentLocale());
    return id != 0 ? id : ui_language::kEnglishUs;
}

LANGID GetThreadUILanguage()
{
    return ui_language::t_threadLanguage != 0 ? ui_language::t_threadLanguage : GetUserDefaultLangID();
}

// Affects the calling thread only. Setting 0 removes the override, so GetThreadUILanguage follows
// the environment again.
LANGID SetThreadUILanguage(LANGID id)
{
    ui_language::t_threadLanguage = id;
    return id;
}
