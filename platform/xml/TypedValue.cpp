/*
 * Base64 works on bytes, so the text becomes UTF-8 first: "Man" gives "TWFu".
 */
#include "xml/TypedValue.h"

#include "xml/internal/DocumentData.h"

#include "base/Base64.h"

CString Base64BinaryText(const CString& text)
{
    const std::string utf8 = xml::detail::ToUtf8(text);
    return CString(base::Base64Encode(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size()).c_str());
}
