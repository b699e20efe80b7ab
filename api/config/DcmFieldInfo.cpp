#include "api/config/DcmFieldInfo.h"

#include <cwchar>

namespace {

// The text before the next ";" of rest, which then continues after it; the whole rest when
// there is none.
CString TakeFieldOfRecord(CString& rest)
{
    const int at = rest.Find(L';');
    if (at < 0) {
        CString all = rest;
        rest.Empty();
        return all;
    }
    CString field = rest.Left(at);
    rest = rest.Mid(at + 1);
    return field;
}

long RecordInteger(const CString& text)
{
    return std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10);
}

} // namespace

CString SDcmInfo::GetTagString() const
{
    CString text;
    text.Format(L"(%04hX,%04hX)", static_cast<unsigned short>(m_tag >> 16), static_cast<unsigned short>(m_tag));
    return text;
}

CString SDcmInfo::GetGroupCodeString() const
{
    CString text;
    text.Format(L"%04hX", static_cast<unsigned short>(m_tag >> 16));
    return text;
}

CString SDcmInfo::GetElementCodeString() const
{
    CString text;
    text.Format(L"%04hX", static_cast<unsigned short>(m_tag));
    return text;
}

int SDcmFieldInfo::CopyFrom(const SDcmFieldInfo* source)
{
    if (source == nullptr)
        return 0;
    *this = *source;
    return 1;
}

CString SDcmFieldInfo::GetDataString() const
{
    CString text;
    text.Format(L"%d;%s;%s;%s;%s;%s;%s;%d;%d/", static_cast<int>(m_tag), static_cast<LPCWSTR>(m_format),
                static_cast<LPCWSTR>(m_default), static_cast<LPCWSTR>(m_prefix), static_cast<LPCWSTR>(m_suffix),
                static_cast<LPCWSTR>(m_fontSize), static_cast<LPCWSTR>(m_fontFace), m_alwaysShow, m_headerValue);
    return text;
}

void SDcmFieldInfo::SetDataAfterParse(const CString& record)
{
    CString rest = record;
    const int at = rest.Find(L';');
    if (at < 0) {
        m_tag = 0;
    } else {
        m_tag = static_cast<std::uint32_t>(RecordInteger(rest.Left(at)));
        rest = rest.Mid(at + 1);
    }
    CString* texts[6] = {&m_format, &m_default, &m_prefix, &m_suffix, &m_fontSize, &m_fontFace};
    for (CString* text : texts)
        *text = TakeFieldOfRecord(rest);
    m_alwaysShow = static_cast<int>(RecordInteger(TakeFieldOfRecord(rest)));
    m_headerValue = static_cast<int>(RecordInteger(TakeFieldOfRecord(rest)));
}
