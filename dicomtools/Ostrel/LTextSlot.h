// A CString to fill in place for a text its owner keeps in another form; stored back into the
// owner when the slot goes, at the end of the full expression that made it.
#pragma once

#include "base/CString.h"

#include <utility>

template <typename Owner>
class CLTextSlot {
public:
    explicit CLTextSlot(Owner& owner) : m_owner(owner), m_text(owner.Get()) {}
    CLTextSlot(const CLTextSlot&) = delete;
    CLTextSlot& operator=(const CLTextSlot&) = delete;
    ~CLTextSlot() { m_owner.Set(std::move(m_text)); }
    operator CString&() { return m_text; }
    CString& Text() { return m_text; }

private:
    Owner& m_owner;
    CString m_text;
};
