#include "api/config/Layout4Demographic.h"

SLayout4Demographic::SLayout4Demographic(CString name) : m_name(std::move(name))
{
    for (CDcmFieldInfoArray* corner : {&m_topRight, &m_bottomRight, &m_topLeft, &m_bottomLeft})
        corner->resize(corbant::kDemographicSlots);
}

void SLayout4Demographic::EmptyDcmFieldInfo()
{
    for (CDcmFieldInfoArray* corner : {&m_topRight, &m_bottomRight, &m_topLeft, &m_bottomLeft})
        EmptyDcmFieldInfo(corner);
}

void SLayout4Demographic::EmptyDcmFieldInfo(CDcmFieldInfoArray* list)
{
    if (list != nullptr)
        list->clear();
}

int SLayout4Demographic::CopyFromDcmFieldInfoArray(CDcmFieldInfoArray* target, const CDcmFieldInfoArray* source)
{
    if (target == nullptr || source == nullptr)
        return 0;
    *target = *source;
    return 1;
}

int SLayout4Demographic::CopyFrom(const SLayout4Demographic* source)
{
    if (source == nullptr)
        return 0;
    m_name = source->m_name;
    return CopyFromDcmFieldInfoArray(&m_topLeft, &source->m_topLeft) != 0 &&
                   CopyFromDcmFieldInfoArray(&m_bottomLeft, &source->m_bottomLeft) != 0 &&
                   CopyFromDcmFieldInfoArray(&m_topRight, &source->m_topRight) != 0 &&
                   CopyFromDcmFieldInfoArray(&m_bottomRight, &source->m_bottomRight) != 0
               ? 1
               : 0;
}

SLayout4Demographic* SModality4Demographic::GetLayout4Demographic(const CString& name) const
{
    const int index = GetLayoutIndex4Demographic(name);
    return index >= 0 ? m_layouts[static_cast<size_t>(index)].get() : nullptr;
}

int SModality4Demographic::GetLayoutIndex4Demographic(const CString& name) const
{
    for (size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i] && m_layouts[i]->m_name == name)
            return static_cast<int>(i);
    return -1;
}

int SModality4Demographic::RemoveLayout4Demographic(const CString& name)
{
    const int index = GetLayoutIndex4Demographic(name);
    if (index < 0)
        return 0;
    m_layouts.erase(m_layouts.begin() + index);
    return 1;
}
