#include "api/segmentation/VMapper.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/segmentation/SegmentStream.h"

#include <algorithm>
#include <cwchar>

namespace {
enum : unsigned short { kTagMapperCapacity = 40000, kTagMapperList = 40001 };
// More slots than a mask byte has bits are never stored.
constexpr int kMapperLoadLimit = 64;
} // namespace

CVMapper::CVMapper(int capacity) : m_capacity(capacity) {}

int CVMapper::GetAt(int position) const
{
    if (m_capacity <= 0 || position < 0 || position >= GetCount())
        return -1;
    return m_ids[static_cast<size_t>(position)];
}

int CVMapper::AddNew()
{
    if (m_capacity < 1 || GetCount() >= m_capacity)
        return -1;
    for (int id = 0; id < m_capacity; ++id) {
        if (Find(id) < 0) {
            m_ids.push_back(id);
            return id;
        }
    }
    return -1;
}

int CVMapper::RemoveAt(int position)
{
    const int id = GetAt(position);
    if (id >= 0)
        m_ids.erase(m_ids.begin() + position);
    return id;
}

int CVMapper::MoveToEnd(int position)
{
    const int id = RemoveAt(position);
    if (id >= 0)
        m_ids.push_back(id);
    return id;
}

unsigned char CVMapper::MaskUsedBits(unsigned char bits) const
{
    unsigned int used = 0;
    for (int id : m_ids)
        if (id < 8)
            used |= 1u << id;
    return static_cast<unsigned char>(bits & used);
}

int CVMapper::Find(int slot) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), slot);
    return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

int CVMapper::CopyTo(CVMapper* other) const
{
    if (other == nullptr)
        return 0;
    other->m_capacity = m_capacity;
    other->m_ids = m_ids;
    return 1;
}

void CVMapper::AppendLoaded(int slot)
{
    if (slot >= 0 && slot < m_capacity && Find(slot) < 0)
        m_ids.push_back(slot);
}

int CVMapper::SaveParam(CVPresentationStateAgent* agent) const
{
    agent->SaveElement(kTagBegin, 0, nullptr);
    agent->SaveElement(kTagMapperCapacity, 4, reinterpret_cast<const unsigned char*>(&m_capacity));
    std::vector<int> list(static_cast<size_t>(std::max(m_capacity, 0)) + 1, -1);
    std::copy(m_ids.begin(), m_ids.end(), list.begin());
    agent->SaveElement(kTagMapperList, static_cast<unsigned int>(list.size() * 4),
                       reinterpret_cast<const unsigned char*>(list.data()));
    agent->SaveElement(kTagEnd, 0, nullptr);
    return 2;
}

int CVMapper::LoadParam(CVPresentationStateAgent* agent)
{
    return segmentstream::LoadBlock(agent, kTagEnd, [&](int tag) {
        if (tag == kTagMapperCapacity) {
            int capacity = 0;
            if (agent->LoadElement(capacity) && capacity >= 0 && capacity <= kMapperLoadLimit)
                m_capacity = capacity;
            return true;
        }
        if (tag != kTagMapperList)
            return false;
        std::vector<int> list(static_cast<size_t>(m_capacity) + 1, -1);
        segmentstream::LoadBoundedField(agent, list.data(), static_cast<unsigned int>(list.size() * 4));
        m_ids.clear();
        for (int i = 0; i < m_capacity; ++i)
            if (list[static_cast<size_t>(i)] != -1)
                AppendLoaded(list[static_cast<size_t>(i)]);
        return true;
    });
}

int CVMapper::SaveParam(void* node) const
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    CString text;
    text.Format(L"%d", m_capacity);
    AppendChildElement(parent, L"MapSize", text, 0);
    for (int i = 0; i < GetCount(); ++i) {
        CString name;
        name.Format(L"MapList%d", i);
        text.Format(L"%d", m_ids[static_cast<size_t>(i)]);
        AppendChildElement(parent, name, text, 0);
    }
    return 2;
}

int CVMapper::LoadParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    CString text;
    int capacity = 0;
    if (GetNodeTextByXPath(parent, L"MapSize", text) && std::swscanf(static_cast<const wchar_t*>(text), L"%d", &capacity) == 1 &&
        capacity >= 0 && capacity <= kMapperLoadLimit)
        m_capacity = capacity;
    m_ids.clear();
    for (int i = 0; i < m_capacity; ++i) {
        CString name;
        name.Format(L"MapList%d", i);
        if (!GetNodeTextByXPath(parent, name, text))
            break;
        int id = -1;
        if (std::swscanf(static_cast<const wchar_t*>(text), L"%d", &id) == 1 && id != -1)
            AppendLoaded(id);
    }
    return 2;
}
