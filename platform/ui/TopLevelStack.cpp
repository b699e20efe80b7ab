#include "ui/detail/TopLevelStack.h"

#include <algorithm>

namespace ui::detail {
namespace {

bool Contains(const std::vector<HWND>& v, HWND hwnd) { return std::find(v.begin(), v.end(), hwnd) != v.end(); }

}  // namespace

void TopLevelStack::Remove(HWND hwnd) { m_order.erase(std::remove(m_order.begin(), m_order.end(), hwnd), m_order.end()); }

void TopLevelStack::PutAtBottom(HWND hwnd)
{
    Remove(hwnd);
    m_order.push_back(hwnd);
}

std::vector<HWND> TopLevelStack::Raise(HWND hwnd, OwnerOf ownerOf)
{
    if (!Contains(m_order, hwnd)) m_order.insert(m_order.begin(), hwnd);
    std::vector<HWND> group, seen;
    Group(hwnd, ownerOf, seen, group);
    std::vector<HWND> rest;
    rest.reserve(m_order.size());
    for (HWND h : m_order)
        if (!Contains(group, h)) rest.push_back(h);
    m_order = group;
    m_order.insert(m_order.end(), rest.begin(), rest.end());
    std::reverse(group.begin(), group.end());
    return group;
}

// Topmost first: the groups of the directly owned windows in their present order, then the
// window. Each window is visited once, so an owner loop set through GWLP_HWNDPARENT ends.
void TopLevelStack::Group(HWND hwnd, OwnerOf ownerOf, std::vector<HWND>& seen, std::vector<HWND>& out) const
{
    seen.push_back(hwnd);
    for (HWND h : m_order)
        if (ownerOf(h) == hwnd && !Contains(seen, h)) Group(h, ownerOf, seen, out);
    out.push_back(hwnd);
}

}  // namespace ui::detail
