/*
 * Converts between variants and the narrow text or raw bytes exchanged with a database engine.
 * Utf8Of and WideOf copy character by character while the text is ASCII and hand the whole text to
 * the code-page layer at the first character beyond it. BoundText builds on Utf8Of, while byte
 * arrays take a path of their own through BytesOf and ByteArray.
 */
#include "db/ValueText.h"

#include "base/CodePage.h"

#include <cstring>

namespace db {

// Every value of every row passes here: a plain ASCII text (the common case) is copied as
// it is, anything else goes through the code-page layer.
std::string Utf8Of(std::wstring_view text)
{
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned long>(text[i]) >= 0x80)
            return base::ToNarrow(text, CP_UTF8);
        out[i] = static_cast<char>(text[i]);
    }
    return out;
}

std::wstring WideOf(const char* text, size_t length)
{
    // A null pointer gives an empty text, whatever the length says.
    if (!text)
        return std::wstring();
    std::wstring out(length, L'\0');
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return base::ToWide(std::string_view(text, length), CP_UTF8);
        out[i] = static_cast<wchar_t>(text[i]);
    }
    return out;
}

bool IsNullValue(const VARIANT& value)
{
    // An error variant counts as null too: COM passes an omitted optional argument that way.
    return value.vt == VT_NULL || value.vt == VT_EMPTY || value.vt == VT_ERROR;
}

bool BoundText(const VARIANT& value, std::string& text)
{
    if (value.vt == VT_BOOL) {
        // Booleans are settled before the general conversion, so true is bound as 1 whatever text
        // that conversion would give it.
        text.assign(1, value.boolVal ? '1' : '0');
        return true;
    }
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_BSTR)))
        return false;
    // The length comes from the BSTR itself, so a text with embedded zero characters is kept
    // whole.
    text = Utf8Of(converted.bstrVal ? std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal)) : std::wstring());
    VariantClear(&converted);
    return true;
}

bool BytesOf(const VARIANT& value, std::vector<unsigned char>& bytes)
{
    // Only the exact byte-array type is taken; for another type the output stays untouched. An
    // empty array succeeds with no bytes.
    if (value.vt != (VT_ARRAY | VT_UI1))
        return false;
    bytes.clear();
    if (value.parray && value.parray->cElements)
        bytes.assign(static_cast<const unsigned char*>(value.parray->pvData),
                     static_cast<const unsigned char*>(value.parray->pvData) + value.parray->cElements);
    return true;
}

_variant_t ByteArray(const unsigned char* data, size_t size)
{
    _variant_t value;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size));
    if (!array)
        _com_issue_error(E_OUTOFMEMORY);
    if (size)
        std::memcpy(array->pvData, data, size);
    value.AttachArray(array, VT_UI1);
    return value;
}

} // namespace db
