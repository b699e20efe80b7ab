/*
 * Carries text between callers' strings and the toolkit's byte values. The public setters and
 * getters all end in SetText or one of the two GetText forms, which choose the toolkit call
 * through SetString and GetString and hand its status to the object's Report. Writing looks at the
 * attribute's value representation to decide on character-set conversion, while reading goes by
 * the resolved code alone. The probe behind the writing decision can itself change the object, so
 * it runs before the value is stored.
 */
#include "Ambrel/object/texts/DcmTextValues.h"

#include "Ambrel/NlsCodec.h"
#include "Ambrel/TextConvert.h"
#include "Ambrel/object/attributes/DcmAttributeSet.h"
#include "Ambrel/object/private/DcmPrivateAttributes.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McValues.h"

#include <algorithm>
#include <cstring>
#include <string>

using ambrel::FromToolkit;
using ambrel::ToToolkit;

namespace {

// Texts are read through a buffer of 10,240 bytes and a terminating zero.
constexpr int kTextLimit = 10240;

bool isSensitive(MC_VR vr)
{
    return vr == LO || vr == LT || vr == PN || vr == SH || vr == ST || vr == UT;
}

// Each thread has one buffer and every call hands out the same one, so a text must be copied out
// before the next call on that thread. Clearing the first byte keeps a failed read from showing
// the previous text.
char* textBuffer()
{
    thread_local char buffer[kTextLimit + 1];
    // The toolkit terminates shorter texts; the last byte ends one that fills the limit.
    buffer[0] = '\0';
    // The array has 10,241 elements and readers pass 10,240 as the size, so index 10,240 stays
    // outside what the toolkit is told it may fill.
    buffer[kTextLimit] = '\0';
    return buffer;
}

// A null value is passed on as null; giving it a meaning is left to the toolkit call.
MC_STATUS SetString(int id, const DcmAttributeName& name, bool next, const char* value)
{
    if (name.creator) {
        // The converted creator is held in a named string so that its c_str() stays valid during
        // the toolkit call.
        const std::string c = ToToolkit(*name.creator);
        return next ? MC_Set_Next_pValue_From_String(id, c.c_str(), name.group, name.element, value)
                    : MC_Set_pValue_From_String(id, c.c_str(), name.group, name.element, value);
    }
    return next ? MC_Set_Next_Value_From_String(id, name.tag, value) : MC_Set_Value_From_String(id, name.tag, value);
}

MC_STATUS GetString(int id, const DcmAttributeName& name, bool next, int bufferSize, char* buffer)
{
    if (name.creator) {
        const std::string c = ToToolkit(*name.creator);
        return next ? MC_Get_Next_pValue_To_String(id, c.c_str(), name.group, name.element, bufferSize, buffer)
                    : MC_Get_pValue_To_String(id, c.c_str(), name.group, name.element, bufferSize, buffer);
    }
    return next ? MC_Get_Next_Value_To_String(id, name.tag, bufferSize, buffer)
                : MC_Get_Value_To_String(id, name.tag, bufferSize, buffer);
}

} // namespace

bool DcmTextValues::IsNLSAttribute(unsigned long tag)
{
    return IsNLSAttribute(DcmAttributeName::Standard(tag));
}

// Asks the object for the representation first and changes the object only when that fails. The
// answer false covers both an insensitive representation and one that could not be found out.
bool DcmTextValues::IsNLSAttribute(const DcmAttributeName& name)
{
    DcmAttributeSet attributes(m_object);
    DcmPrivateAttributes privates(m_object);
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    // Fills vr by reference, so the same query can be repeated after the attribute has been added.
    auto info = [&]() {
        return name.creator ? privates.GetPrivateAttributeInfo(*name.creator, name.group, name.element, &vr, &count)
                            : attributes.GetAttributeInfo(name.tag, &vr, &count);
    };
    if (info() == DCM_SUCCESS)
        return isSensitive(vr);
    // Not in the object yet: a zero-length value shows its representation, and taking the
    // value away again leaves the attribute present without a value.
    const DCMRESULT nulled = name.creator ? privates.SetNullValue(*name.creator, name.group, name.element)
                                          : attributes.SetNullValue(name.tag);
    // Nothing was added in this case, so there is no value to take away again.
    if (nulled != DCM_SUCCESS)
        return false;
    // Must be asked before the removal below, while the zero-length value is still there.
    const bool known = info() == DCM_SUCCESS;
    if (name.creator)
        privates.RemoveValue(*name.creator, name.group, name.element);
    else
        attributes.RemoveValue(name.tag);
    return known && isSensitive(vr);
}

// At most one of narrow and wide is expected; wide wins if both are given. With both null, a null
// value goes to the toolkit, though the probe for the representation has run all the same.
DCMRESULT DcmTextValues::SetText(const DcmAttributeName& name, bool next, const char* narrow, const wchar_t* wide,
                                 int nNLS)
{
    const bool sensitive = IsNLSAttribute(name);
    // Declared outside the branches because value may point into it until SetString returns.
    std::string bytes;
    const char* value = nullptr;
    if (narrow || wide) {
        if (sensitive) {
            // Narrow text is widened first, so both kinds of input reach the same encoder.
            const CString text = wide ? CString(wide) : CString(narrow);
            bytes =
                ambrel::nls::encode(std::wstring_view(text.GetString(), text.GetLength()), m_object.ResolveCode(nNLS));
            value = bytes.c_str();
        } else if (wide) {
            bytes = ToToolkit(wide);
            value = bytes.c_str();
        } else {
            // Narrow text for other representations is passed on byte for byte.
            value = narrow;
        }
    }
    return m_object.Report(SetString(m_object.Id(), name, next, value));
}

// The representation is not looked at here: any resolved code above 0 decodes the text, and
// otherwise FromToolkit converts it. This also runs after a failed read, on whatever the buffer
// then holds.
DCMRESULT DcmTextValues::GetText(const DcmAttributeName& name, bool next, CString& value, int nNLS)
{
    char* buffer = textBuffer();
    const MC_STATUS status = GetString(m_object.Id(), name, next, kTextLimit, buffer);
    const int code = m_object.ResolveCode(nNLS);
    if (code > 0)
        value = CString(ambrel::nls::decode(buffer, code));
    else
        value = FromToolkit(buffer);
    return m_object.Report(status);
}

// Converts in place in the caller's buffer, and only after a successful read; otherwise the buffer
// stays as the toolkit left it.
DCMRESULT DcmTextValues::GetText(const DcmAttributeName& name, bool next, int bufferSize, char* buffer, int nNLS)
{
    const MC_STATUS status = GetString(m_object.Id(), name, next, bufferSize, buffer);
    const int code = m_object.ResolveCode(nNLS);
    if (status == MC_NORMAL_COMPLETION && code > 0 && buffer && bufferSize > 0) {
        // strnlen keeps the scan inside the buffer when the toolkit's text has no terminating
        // zero.
        const std::string decoded =
            ambrel::nls::decodeLocal(std::string_view(buffer, strnlen(buffer, bufferSize)), code);
        // Decoded text can be longer than the bytes read. With a bufferSize of 8, 5 decoded bytes
        // are followed by a zero at index 5, while 10 are cut to 8 and leave no room for a
        // terminator; the status is the same in both cases.
        const size_t length = std::min(decoded.size(), static_cast<size_t>(bufferSize));
        std::memcpy(buffer, decoded.data(), length);
        if (length < static_cast<size_t>(bufferSize))
            buffer[length] = '\0';
    }
    return m_object.Report(status);
}

DCMRESULT DcmTextValues::SetValue(unsigned long tag, const char* text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), false, text, nullptr, nNLS);
}

DCMRESULT DcmTextValues::SetValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), false, nullptr, text, nNLS);
}

// An empty CString still gives a non-null pointer, so it sets an empty text and not a null value.
// The text ends at its first zero character.
DCMRESULT DcmTextValues::SetValue(unsigned long tag, const CString& text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), false, nullptr, text.GetString(), nNLS);
}

DCMRESULT DcmTextValues::SetNextValue(unsigned long tag, const char* text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), true, text, nullptr, nNLS);
}

DCMRESULT DcmTextValues::SetNextValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), true, nullptr, text, nNLS);
}

DCMRESULT DcmTextValues::SetNextValue(unsigned long tag, const CString& text, int nNLS)
{
    return SetText(DcmAttributeName::Standard(tag), true, nullptr, text.GetString(), nNLS);
}

DCMRESULT DcmTextValues::GetValue(unsigned long tag, CString& value, int nNLS)
{
    return GetText(DcmAttributeName::Standard(tag), false, value, nNLS);
}

DCMRESULT DcmTextValues::GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return GetText(DcmAttributeName::Standard(tag), false, bufferSize, buffer, nNLS);
}

DCMRESULT DcmTextValues::GetNextValue(unsigned long tag, CString& value, int nNLS)
{
    return GetText(DcmAttributeName::Standard(tag), true, value, nNLS);
}

DCMRESULT DcmTextValues::GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return GetText(DcmAttributeName::Standard(tag), true, bufferSize, buffer, nNLS);
}
