// The system's AVL tree over items created with new and owned by the tree, ordered by a
// compare callback (key item, stored item) giving negative, 0 or positive. Not thread-safe:
// its users hold their own lock.
#pragma once

template <typename T>
class CVAVLTree {
public:
    using CompareFunc = int (*)(const T* key, const T* item);

    struct Node {
        Node* link[2] = {nullptr, nullptr};  // left, right
        T* item = nullptr;
        // One byte: 0 balanced, 1 right side higher, -1 (byte 255) left side higher.
        signed char balance = 0;
    };

    explicit CVAVLTree(CompareFunc compare) : m_compare(compare) {}
    CVAVLTree(const CVAVLTree&) = delete;
    CVAVLTree& operator=(const CVAVLTree&) = delete;
    virtual ~CVAVLTree() { RemoveAll(); }

    // The slot of the equal item when there is one (nothing inserted), else of the new item.
    T** Insert(T* item);
    // The item already present when it differs from the argument (which then stays with the
    // caller), else null.
    T* Add(T* item)
    {
        T** slot = Insert(item);
        return *slot != item ? *slot : nullptr;
    }
    T* Find(const T* key) const;
    // 1 when an equal item was found and freed with its node, -1 when none is equal.
    int Remove(const T* key);
    // Frees every node and item without recursion.
    void RemoveAll();

    int GetCount() const { return m_count; }
    const Node* GetRoot() const { return m_root; }

private:
    // Deeper than any tree whose count fits an int.
    static constexpr int kMaxHeight = 64;

    // Turns x's inner child w, on the side away from dir, up above x and y; the new top.
    static Node* RotateTwice(Node* y, Node* x, int dir, signed char heavy);
    static Node* RotateAfterInsert(Node* y, int dir);
    // Rebalances a node whose side dir became two levels higher than the other; sets *shrunk
    // when the subtree lost height. Returns the subtree's new top.
    static Node* RotateAfterRemove(Node* y, int dir, bool* shrunk);

    Node* m_root = nullptr;
    int m_count = 0;
    CompareFunc m_compare;
    int m_reserved1 = 0;
    int m_reserved2 = 0;
};

template <typename T>
T* CVAVLTree<T>::Find(const T* key) const
{
    for (Node* p = m_root; p != nullptr;) {
        const int cmp = m_compare(key, p->item);
        if (cmp == 0)
            return p->item;
        p = p->link[cmp > 0];
    }
    return nullptr;
}

template <typename T>
typename CVAVLTree<T>::Node* CVAVLTree<T>::RotateTwice(Node* y, Node* x, int dir, signed char heavy)
{
    Node* w = x->link[!dir];
    x->link[!dir] = w->link[dir];
    w->link[dir] = x;
    y->link[dir] = w->link[!dir];
    w->link[!dir] = y;
    if (w->balance == heavy) {
        x->balance = 0;
        y->balance = static_cast<signed char>(-heavy);
    } else if (w->balance == 0) {
        x->balance = y->balance = 0;
    } else {
        x->balance = heavy;
        y->balance = 0;
    }
    w->balance = 0;
    return w;
}

template <typename T>
typename CVAVLTree<T>::Node* CVAVLTree<T>::RotateAfterInsert(Node* y, int dir)
{
    // y's side dir is two higher; x is its child on that side.
    const signed char heavy = dir ? 1 : -1;
    Node* x = y->link[dir];
    if (x->balance == heavy) {
        y->link[dir] = x->link[!dir];
        x->link[!dir] = y;
        x->balance = y->balance = 0;
        return x;
    }
    return RotateTwice(y, x, dir, heavy);
}

template <typename T>
T** CVAVLTree<T>::Insert(T* item)
{
    Node* y = m_root;       // deepest node with a non-zero balance on the path
    Node* z = nullptr;      // its parent
    Node* q = nullptr;
    unsigned char da[kMaxHeight];
    int k = 0;
    int dir = 0;
    for (Node* p = m_root; p != nullptr; q = p, p = p->link[dir]) {
        const int cmp = m_compare(item, p->item);
        if (cmp == 0)
            return &p->item;
        if (p->balance != 0) {
            z = q;
            y = p;
            k = 0;
        }
        dir = cmp > 0;
        da[k++] = static_cast<unsigned char>(dir);
    }
    Node* n = new Node;
    n->item = item;
    ++m_count;
    if (q == nullptr) {
        m_root = n;
        return &n->item;
    }
    q->link[dir] = n;
    k = 0;
    for (Node* p = y; p != n; p = p->link[da[k]], ++k)
        p->balance = static_cast<signed char>(p->balance + (da[k] ? 1 : -1));
    if (y->balance != 2 && y->balance != -2)
        return &n->item;
    Node* top = RotateAfterInsert(y, y->balance > 0 ? 1 : 0);
    if (z == nullptr)
        m_root = top;
    else
        z->link[y != z->link[0]] = top;
    return &n->item;
}

template <typename T>
typename CVAVLTree<T>::Node* CVAVLTree<T>::RotateAfterRemove(Node* y, int dir, bool* shrunk)
{
    const signed char heavy = dir ? 1 : -1;
    Node* x = y->link[dir];
    if (x->balance == -heavy) {
        *shrunk = true;
        return RotateTwice(y, x, dir, heavy);
    }
    y->link[dir] = x->link[!dir];
    x->link[!dir] = y;
    if (x->balance == 0) {
        x->balance = static_cast<signed char>(-heavy);
        y->balance = heavy;
        *shrunk = false;
    } else {
        x->balance = y->balance = 0;
        *shrunk = true;
    }
    return x;
}

template <typename T>
int CVAVLTree<T>::Remove(const T* key)
{
    Node head;  // pseudo-root: its left link is the root
    head.link[0] = m_root;
    Node* pa[kMaxHeight];
    unsigned char da[kMaxHeight];
    int k = 0;
    pa[k] = &head;
    da[k++] = 0;
    Node* p = m_root;
    while (p != nullptr) {
        const int cmp = m_compare(key, p->item);
        if (cmp == 0)
            break;
        const int dir = cmp > 0;
        pa[k] = p;
        da[k++] = static_cast<unsigned char>(dir);
        p = p->link[dir];
    }
    if (p == nullptr)
        return -1;

    if (p->link[1] == nullptr) {
        pa[k - 1]->link[da[k - 1]] = p->link[0];
    } else {
        Node* r = p->link[1];
        if (r->link[0] == nullptr) {
            r->link[0] = p->link[0];
            r->balance = p->balance;
            pa[k - 1]->link[da[k - 1]] = r;
            da[k] = 1;
            pa[k++] = r;
        } else {
            // The in-order successor s takes p's place.
            const int j = k++;
            Node* s = nullptr;
            for (;;) {
                da[k] = 0;
                pa[k++] = r;
                s = r->link[0];
                if (s->link[0] == nullptr)
                    break;
                r = s;
            }
            s->link[0] = p->link[0];
            r->link[0] = s->link[1];
            s->link[1] = p->link[1];
            s->balance = p->balance;
            pa[j - 1]->link[da[j - 1]] = s;
            da[j] = 1;
            pa[j] = s;
        }
    }
    delete p->item;
    delete p;
    --m_count;

    while (--k > 0) {
        Node* y = pa[k];
        // The side da[k] of y lost one level.
        const signed char toward = da[k] ? -1 : 1;
        y->balance = static_cast<signed char>(y->balance + toward);
        if (y->balance == toward)
            break;  // was balanced: height unchanged
        if (y->balance == 0)
            continue;  // was heavy on the shrunk side: shrank too
        bool shrunk = false;
        Node* top = RotateAfterRemove(y, toward > 0 ? 1 : 0, &shrunk);
        pa[k - 1]->link[da[k - 1]] = top;
        if (!shrunk)
            break;
    }
    m_root = head.link[0];
    return 1;
}

template <typename T>
void CVAVLTree<T>::RemoveAll()
{
    Node* p = m_root;
    while (p != nullptr) {
        if (p->link[0] == nullptr) {
            Node* next = p->link[1];
            delete p->item;
            delete p;
            p = next;
        } else {
            // Rotate the left child up so that the walk never needs a stack.
            Node* q = p->link[0];
            p->link[0] = q->link[1];
            q->link[1] = p;
            p = q;
        }
    }
    m_root = nullptr;
    m_count = 0;
}
