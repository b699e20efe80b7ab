// A Qt widget that belongs to a window: its events become the window's messages.
#pragma once

#include "ui/detail/WindowState.h"

#include <utility>

namespace ui::detail {

class HostLink {
public:
    virtual ~HostLink() = default;
    virtual void Orphan() = 0;
};

template <typename Base>
class Host : public Base, public HostLink {
public:
    template <typename... Args>
    explicit Host(HWND hwnd, Args&&... args) : Base(std::forward<Args>(args)...), m_hwnd(hwnd)
    {
    }
    // The window is gone: the widget behaves as a plain Qt widget until it is deleted.
    void Orphan() override { m_hwnd = nullptr; }

protected:
    bool event(QEvent* e) override
    {
        if (!m_hwnd) return Base::event(e);
        bool result = false;
        if (DispatchQtEvent(m_hwnd, this, e, [this, e] { return Base::event(e); }, &result)) return result;
        return Base::event(e);
    }

private:
    HWND m_hwnd;
};

// Reaches Orphan without knowing the widget's Qt class.
void OrphanWidget(QWidget* w);

}  // namespace ui::detail
