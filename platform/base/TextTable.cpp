/*
 * Looks texts up in a map fixed at construction, behind an atomic flag that GetString tests first.
 */
#include "base/TextTable.h"

CTextTable::CTextTable(std::initializer_list<std::pair<const unsigned int, const wchar_t*>> texts) : m_texts(texts)
{
}

int CTextTable::Load()
{
    m_loaded = 1;
    return 1;
}

int CTextTable::Unload()
{
    // A flag, not a count: one Unload undoes several Loads.
    m_loaded = 0;
    return 1;
}

int CTextTable::IsLoaded() const
{
    return m_loaded;
}

CString CTextTable::GetString(unsigned int id) const
{
    if (m_loaded == 0)
        return CString();
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? CString() : CString(it->second);
}
