/*
 * Reads a node list by index or through a cursor stored beside the nodes, so copies of one list
 * handle advance and rewind the same cursor.
 */
#include "xml/XMLDOMNodeList.h"

long IXMLDOMNodeListPtr::Getlength() const
{
    if (m_data == nullptr)
        _com_issue_error(E_POINTER, L"Invalid pointer");
    return static_cast<long>(m_data->nodes.size());
}

IXMLDOMNodePtr IXMLDOMNodeListPtr::Getitem(long index) const
{
    // The negative test comes first, so Getlength raises E_POINTER for a null list just when index
    // is not negative.
    if (index < 0 || index >= Getlength())
        return IXMLDOMNodePtr();
    return m_data->nodes[static_cast<size_t>(index)];
}

IXMLDOMNodePtr IXMLDOMNodeListPtr::nextNode()
{
    if (m_data == nullptr)
        _com_issue_error(E_POINTER, L"Invalid pointer");
    if (m_data->cursor >= m_data->nodes.size())
        return IXMLDOMNodePtr();
    return m_data->nodes[m_data->cursor++];
}

void IXMLDOMNodeListPtr::reset()
{
    if (m_data == nullptr)
        _com_issue_error(E_POINTER, L"Invalid pointer");
    m_data->cursor = 0;
}
