// CStringList: the class library's ordered list of strings, walked with POSITION.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"


typedef struct __POSITION* POSITION;

class PLATFORM_BASE_EXPORT CStringList {
public:
    CStringList() = default;
    explicit CStringList(int /*blockSize*/) {}
    ~CStringList() { RemoveAll(); }
    CStringList(const CStringList& other);
    CStringList& operator=(const CStringList& other);

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    POSITION AddHead(const CString& text);
    POSITION AddTail(const CString& text);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The entry at `position`; moves it to the next entry (null after the last).
    CString& GetNext(POSITION& position);
    const CString& GetNext(POSITION& position) const;
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    CString& GetHead() { return m_head->text; }
    CString& GetTail() { return m_tail->text; }

private:
    struct Node {
        CString text;
        Node* next = nullptr;
        Node* prev = nullptr;
    };
    static POSITION PositionOf(const Node* node) { return reinterpret_cast<POSITION>(const_cast<Node*>(node)); }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
