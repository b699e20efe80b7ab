/*
 * Converts between wide text and UTF-8 bytes.
 */
#include "Marnoc/WLUtf8Text.h"

#include "base/CodePage.h"

namespace wlutf8 {

std::string FromWide(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

CString ToWide(const std::string& text)
{
    // The text ends at its first null character.
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

} // namespace wlutf8
