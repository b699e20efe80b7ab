/*
 * Keeps the strings in heap nodes that the list owns, linked both ways; a POSITION is a node's
 * address cast to an opaque type. Adding at either end leaves earlier positions valid, while
 * RemoveAll, and so assignment from another list, deletes the nodes behind them. Copying goes
 * through AddTail, which keeps the order.
 */
#include "base/StringList.h"

CStringList::CStringList(const CStringList& other)
{
    for (const Node* n = other.m_head; n; n = n->next)
        AddTail(n->text);
}

CStringList& CStringList::operator=(const CStringList& other)
{
    // Without this test, assigning a list to itself would delete the very nodes it is about to
    // copy.
    if (this != &other) {
        RemoveAll();
        for (const Node* n = other.m_head; n; n = n->next)
            AddTail(n->text);
    }
    return *this;
}

void CStringList::RemoveAll()
{
    while (m_head) {
        Node* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

POSITION CStringList::AddHead(const CString& text)
{
    Node* node = new Node{text, m_head, nullptr};
    // In an empty list the new node is the tail as well, so head and tail are either both null or
    // both set.
    if (m_head)
        m_head->prev = node;
    else
        m_tail = node;
    m_head = node;
    ++m_count;
    return PositionOf(node);
}

POSITION CStringList::AddTail(const CString& text)
{
    Node* node = new Node{text, nullptr, m_tail};
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    return PositionOf(node);
}

POSITION CStringList::GetHeadPosition() const { return PositionOf(m_head); }

POSITION CStringList::GetTailPosition() const { return PositionOf(m_tail); }

CString& CStringList::GetNext(POSITION& position)
{
    Node* node = reinterpret_cast<Node*>(position);
    // The node is dereferenced at once, so the position passed in must not be null; a walk ends
    // when it becomes null.
    position = PositionOf(node->next);
    return node->text;
}

const CString& CStringList::GetNext(POSITION& position) const
{
    const Node* node = reinterpret_cast<const Node*>(position);
    position = PositionOf(node->next);
    return node->text;
}

CString& CStringList::GetAt(POSITION position) { return reinterpret_cast<Node*>(position)->text; }

const CString& CStringList::GetAt(POSITION position) const { return reinterpret_cast<const Node*>(position)->text; }
