// A Qt widget that belongs to a window: its events become the window's messages.
#pragma once

#include "ui/detail/WindowState.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>

#include <type_traits>
#include <utility>

namespace ui::detail {

class HostLink {
public:
    virtual ~HostLink() = default;
    virtual void Orphan() = 0;
    virtual HWND LinkedWindow() const = 0;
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
    HWND LinkedWindow() const override { return m_hwnd; }
    HWND Hwnd() const { return m_hwnd; }

protected:
    bool event(QEvent* e) override
    {
        if (!m_hwnd) return Base::event(e);
        bool result = false;
        if (DispatchQtEvent(m_hwnd, this, e, [this, e] { return Native(e); }, &result)) return result;
        return Base::event(e);
    }

private:
    // A scrolling control takes the mouse in its viewport: the window's mouse messages go there.
    bool Native(QEvent* e)
    {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>) {
            const QEvent::Type t = e->type();
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
                t == QEvent::MouseMove) {
                auto* me = static_cast<QMouseEvent*>(e);
                QWidget* view = this->viewport();
                const QPointF at = view->mapFrom(this, me->position());
                QMouseEvent copy(t, at, at, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
                QCoreApplication::sendEvent(view, &copy);
                return copy.isAccepted();
            }
        }
        return Base::event(e);
    }

private:
    HWND m_hwnd;
};

// Reaches Orphan without knowing the widget's Qt class.
void OrphanWidget(QWidget* w);

}  // namespace ui::detail
