#include "common/VyxName.h"

#include <cstdarg>
#include <vector>

int VyxName::s_DefOrder[VyxName::PartCount] = {0, 3, 2, 1, 4};

VyxName::VyxName(const VyxName& other)
{
    for (int i = 0; i < PartCount; ++i)
        m_strName[i] = other.m_strName[i];
}

VyxName& VyxName::operator=(const VyxName& other)
{
    for (int i = 0; i < PartCount; ++i)
        m_strName[i] = other.m_strName[i];
    return *this;
}

void VyxName::Clear()
{
    for (CString& part : m_strName)
        part.Empty();
    m_strAlias.Empty();
}

void VyxName::SetName(int index, LPCTSTR text)
{
    if (index >= 0 && index < PartCount)
        m_strName[index] = text ? text : L"";
}

void VyxName::SetName(LPCTSTR given)
{
    Clear();
    SetName(1, given);
}

void VyxName::SetName(LPCTSTR family, LPCTSTR given)
{
    Clear();
    SetName(3, family);
    SetName(1, given);
}

void VyxName::SetName(LPCTSTR prefix, LPCTSTR given, LPCTSTR middle, LPCTSTR family, LPCTSTR suffix)
{
    Clear();
    const LPCTSTR parts[PartCount] = {prefix, given, middle, family, suffix};
    for (int i = 0; i < PartCount; ++i)
        SetName(i, parts[i]);
}

CString VyxName::GetName(int index) const
{
    return index >= 0 && index < PartCount ? m_strName[index] : CString();
}

CString VyxName::JoinParts(const int* order, int count) const
{
    CString full;
    for (int i = 0; i < count; ++i) {
        const CString part = GetName(order[i]);
        if (part.IsEmpty())
            continue;
        full += L" ";
        full += part;
    }
    full.Trim();
    return full;
}

CString VyxName::GetFullName(int count, ...) const
{
    std::vector<int> order(count > 0 ? static_cast<size_t>(count) : 0);
    va_list args;
    va_start(args, count);
    for (int& index : order)
        index = va_arg(args, int);
    va_end(args);
    return JoinParts(order.data(), static_cast<int>(order.size()));
}

CString VyxName::GetKoreanFullName() const
{
    static const int order[PartCount] = {0, 3, 2, 1, 4};
    return JoinParts(order, PartCount);
}

CString VyxName::GetEnglishFullName() const
{
    static const int order[PartCount] = {0, 1, 2, 3, 4};
    return JoinParts(order, PartCount);
}

CString VyxName::GetDefaultFullName() const { return JoinParts(s_DefOrder, PartCount); }

void VyxName::SetDefaultFullNameStyle(int first, int second, int third, int fourth, int fifth)
{
    const int order[PartCount] = {first, second, third, fourth, fifth};
    for (int i = 0; i < PartCount; ++i)
        s_DefOrder[i] = order[i];
}

int VyxName::GetTotalChars() const
{
    int total = m_strAlias.GetLength();
    for (const CString& part : m_strName)
        total += part.GetLength();
    return total;
}
