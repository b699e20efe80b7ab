#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/NlsCodec.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McValues.h"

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

char* textBuffer()
{
    thread_local char buffer[kTextLimit + 1];
    // The toolkit terminates shorter texts; the last byte ends one that fills the limit.
    buffer[0] = '\0';
    buffer[kTextLimit] = '\0';
    return buffer;
}

} // namespace

bool CDcmObjectCommon::IsNLSAttribute(unsigned long tag)
{
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    if (GetAttributeInfo(tag, &vr, &count) == DCM_SUCCESS)
        return isSensitive(vr);
    // Not in the object yet: a zero-length value shows its representation, and taking the
    // value away again leaves the attribute present without a value.
    if (SetNullValue(tag) != DCM_SUCCESS)
        return false;
    const bool known = GetAttributeInfo(tag, &vr, &count) == DCM_SUCCESS;
    RemoveValue(tag);
    return known && isSensitive(vr);
}

bool CDcmObjectCommon::IsNLSAttribute(const CString& privateCreator, WORD group, BYTE elementByte)
{
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    if (GetPrivateAttributeInfo(privateCreator, group, elementByte, &vr, &count) == DCM_SUCCESS)
        return isSensitive(vr);
    if (SetNullValue(privateCreator, group, elementByte) != DCM_SUCCESS)
        return false;
    const bool known = GetPrivateAttributeInfo(privateCreator, group, elementByte, &vr, &count) == DCM_SUCCESS;
    RemoveValue(privateCreator, group, elementByte);
    return known && isSensitive(vr);
}

DCMRESULT CDcmObjectCommon::SetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                    const char* narrow, const wchar_t* wide, int nNLS)
{
    const bool sensitive = creator ? IsNLSAttribute(*creator, group, elementByte) : IsNLSAttribute(tag);
    std::string bytes;
    const char* value = nullptr;
    if (narrow || wide) {
        if (sensitive) {
            const CString text = wide ? CString(wide) : CString(narrow);
            bytes = ambrel::nls::encode(std::wstring_view(text.GetString(), text.GetLength()), ResolveNLS(nNLS));
            value = bytes.c_str();
        } else if (wide) {
            bytes = ToToolkit(wide);
            value = bytes.c_str();
        } else {
            value = narrow;
        }
    }
    MC_STATUS status;
    if (creator) {
        const std::string c = ToToolkit(*creator);
        status = next ? MC_Set_Next_pValue_From_String(m_nId, c.c_str(), group, elementByte, value)
                      : MC_Set_pValue_From_String(m_nId, c.c_str(), group, elementByte, value);
    } else {
        status = next ? MC_Set_Next_Value_From_String(m_nId, tag, value) : MC_Set_Value_From_String(m_nId, tag, value);
    }
    return SetStatus(status);
}

DCMRESULT CDcmObjectCommon::GetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                    CString& value, int nNLS)
{
    char* buffer = textBuffer();
    MC_STATUS status;
    if (creator) {
        const std::string c = ToToolkit(*creator);
        status = next ? MC_Get_Next_pValue_To_String(m_nId, c.c_str(), group, elementByte, kTextLimit, buffer)
                      : MC_Get_pValue_To_String(m_nId, c.c_str(), group, elementByte, kTextLimit, buffer);
    } else {
        status = next ? MC_Get_Next_Value_To_String(m_nId, tag, kTextLimit, buffer)
                      : MC_Get_Value_To_String(m_nId, tag, kTextLimit, buffer);
    }
    const int code = ResolveNLS(nNLS);
    if (code > 0)
        value = CString(ambrel::nls::decode(buffer, code));
    else
        value = FromToolkit(buffer);
    return SetStatus(status);
}

DCMRESULT CDcmObjectCommon::GetText(unsigned long tag, const CString* creator, WORD group, BYTE elementByte, bool next,
                                    int bufferSize, char* buffer, int nNLS)
{
    MC_STATUS status;
    if (creator) {
        const std::string c = ToToolkit(*creator);
        status = next ? MC_Get_Next_pValue_To_String(m_nId, c.c_str(), group, elementByte, bufferSize, buffer)
                      : MC_Get_pValue_To_String(m_nId, c.c_str(), group, elementByte, bufferSize, buffer);
    } else {
        status = next ? MC_Get_Next_Value_To_String(m_nId, tag, bufferSize, buffer)
                      : MC_Get_Value_To_String(m_nId, tag, bufferSize, buffer);
    }
    const int code = ResolveNLS(nNLS);
    if (status == MC_NORMAL_COMPLETION && code > 0 && buffer && bufferSize > 0) {
        const std::string decoded = ambrel::nls::decodeLocal(std::string_view(buffer, strnlen(buffer, bufferSize)), code);
        const size_t length = std::min(decoded.size(), static_cast<size_t>(bufferSize));
        std::memcpy(buffer, decoded.data(), length);
        if (length < static_cast<size_t>(bufferSize))
            buffer[length] = '\0';
    }
    return SetStatus(status);
}

#define DCM_PRIVATE const CString &privateCreator, WORD group, BYTE elementByte

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const char* text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, false, text, nullptr, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, false, nullptr, text ? text : nullptr, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const CString& text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, false, nullptr, text.GetString(), nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const char* text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, true, text, nullptr, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, true, nullptr, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const CString& text, int nNLS)
{
    return SetText(tag, nullptr, 0, 0, true, nullptr, text.GetString(), nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(DCM_PRIVATE, const char* text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, false, text, nullptr, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(DCM_PRIVATE, const wchar_t* text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, false, nullptr, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(DCM_PRIVATE, const CString& text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, false, nullptr, text.GetString(), nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(DCM_PRIVATE, const char* text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, true, text, nullptr, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(DCM_PRIVATE, const wchar_t* text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, true, nullptr, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(DCM_PRIVATE, const CString& text, int nNLS)
{
    return SetText(0, &privateCreator, group, elementByte, true, nullptr, text.GetString(), nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, CString& value, int nNLS)
{
    return GetText(tag, nullptr, 0, 0, false, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return GetText(tag, nullptr, 0, 0, false, bufferSize, buffer, nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(DCM_PRIVATE, CString& value, int nNLS)
{
    return GetText(0, &privateCreator, group, elementByte, false, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(DCM_PRIVATE, int bufferSize, char* buffer, int nNLS)
{
    return GetText(0, &privateCreator, group, elementByte, false, bufferSize, buffer, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, CString& value, int nNLS)
{
    return GetText(tag, nullptr, 0, 0, true, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return GetText(tag, nullptr, 0, 0, true, bufferSize, buffer, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(DCM_PRIVATE, CString& value, int nNLS)
{
    return GetText(0, &privateCreator, group, elementByte, true, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(DCM_PRIVATE, int bufferSize, char* buffer, int nNLS)
{
    return GetText(0, &privateCreator, group, elementByte, true, bufferSize, buffer, nNLS);
}
