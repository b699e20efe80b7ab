#include "common/VyxThreadNotify.h"

#include "ui/User.h"

VyxThreadNotify::VyxThreadNotify(const VyxThreadNotify* source, LRESULT result) { Copy(source, result); }

VyxThreadNotify::~VyxThreadNotify() = default;

void VyxThreadNotify::Clear()
{
    m_dwCode = 0;
    m_lParam1 = m_lParam2 = 0;
    m_dwParam1 = m_dwParam2 = 0;
    m_strParam1.Empty();
    m_strParam2.Empty();
}

BOOL VyxThreadNotify::Generate(DWORD code)
{
    if (m_nState == VyxTHREADNOTIFY_COPIED)
        return TRUE;
    Clear();
    m_nState = VyxTHREADNOTIFY_GENERATING;
    m_dwCode = code;
    return TRUE;
}

BOOL VyxThreadNotify::AddParam_long(LONG value1, LONG value2)
{
    if (m_nState == VyxTHREADNOTIFY_GENERATING) {
        m_lParam1 = value1;
        m_lParam2 = value2;
    }
    return TRUE;
}

BOOL VyxThreadNotify::AddParam_DWORD_PTR(DWORD_PTR value1, DWORD_PTR value2)
{
    if (m_nState == VyxTHREADNOTIFY_GENERATING) {
        m_dwParam1 = value1;
        m_dwParam2 = value2;
    }
    return TRUE;
}

BOOL VyxThreadNotify::AddParam_CString(LPCTSTR text1, LPCTSTR text2)
{
    if (m_nState == VyxTHREADNOTIFY_GENERATING) {
        m_strParam1 = text1 ? text1 : L"";
        m_strParam2 = text2 ? text2 : L"";
    }
    return TRUE;
}

BOOL VyxThreadNotify::GenerateAll(DWORD code, LONG long1, LONG long2, DWORD_PTR pointer1, DWORD_PTR pointer2,
                                  LPCTSTR text1, LPCTSTR text2)
{
    Generate(code);
    AddParam_long(long1, long2);
    AddParam_DWORD_PTR(pointer1, pointer2);
    AddParam_CString(text1, text2);
    return TRUE;
}

BOOL VyxThreadNotify::Copy(const VyxThreadNotify* source, LRESULT result)
{
    if (m_nState == VyxTHREADNOTIFY_GENERATING || !source || source->m_nState == VyxTHREADNOTIFY_EMPTY)
        return FALSE;
    if (source != this) {
        Clear();
        m_dwCode = source->m_dwCode;
        m_lParam1 = source->m_lParam1;
        m_lParam2 = source->m_lParam2;
        m_dwParam1 = source->m_dwParam1;
        m_dwParam2 = source->m_dwParam2;
        m_strParam1 = source->m_strParam1;
        m_strParam2 = source->m_strParam2;
    }
    m_nState = VyxTHREADNOTIFY_COPIED;
    ReplyMessage(result);
    return TRUE;
}

BOOL VyxThreadNotify::GenerateFromCopiedNotify(const VyxThreadNotify* source)
{
    if (m_nState == VyxTHREADNOTIFY_COPIED)
        return TRUE;
    if (!source || source->m_nState != VyxTHREADNOTIFY_COPIED)
        return FALSE;
    Clear();
    m_nState = VyxTHREADNOTIFY_GENERATING;
    m_dwCode = source->m_dwCode;
    AddParam_long(source->m_lParam1, source->m_lParam2);
    AddParam_DWORD_PTR(source->m_dwParam1, source->m_dwParam2);
    AddParam_CString(source->m_strParam1, source->m_strParam2);
    return TRUE;
}
