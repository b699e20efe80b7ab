#include "common/VyxName.h"

namespace vyxname_detail {

const int kDefaultOrder[VyxName::PartCount] = {0, 3, 2, 1, 4};

}  // namespace vyxname_detail

void VyxName::Clear()
{
    for (CString& part : m_strName)
        part.Empty();
    m_strAlias.Empty();
}

void VyxName::SetName(LPCTSTR prefix, LPCTSTR given, LPCTSTR middle, LPCTSTR family, LPCTSTR suffix)
{
    Clear();
    const LPCTSTR parts[PartCount] = {prefix, given, middle, family, suffix};
    for (int i = 0; i < PartCount; ++i)
        m_strName[i] = parts[i] ? parts[i] : L"";
}

CString VyxName::GetName(int index) const
{
    return index >= 0 && index < PartCount ? m_strName[index] : CString();
}

CString VyxName::GetDefaultFullName() const
{
    CString full;
    for (const int index : vyxname_detail::kDefaultOrder) {
        if (m_strName[index].IsEmpty())
            continue;
        full += L" ";
        full += m_strName[index];
    }
    full.Trim();
    return full;
}
