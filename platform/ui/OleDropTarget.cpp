#include "ui/OleDropTarget.h"

#include "ui/User.h"
#include "ui/Wnd.h"
#include "ui/WinUserConst.h"
#include "ui/detail/WindowState.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

class COleDropTarget::Events : public QObject {
public:
    Events(COleDropTarget& target, CWnd* wnd, QWidget* widget) : m_target(target), m_wnd(wnd)
    {
        Watch(widget);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            Watch(area->viewport());
    }

    ~Events() override
    {
        for (const QPointer<QWidget>& watched : m_watched)
            if (watched) {
                watched->removeEventFilter(this);
                watched->setAcceptDrops(false);
            }
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return Offer(static_cast<QWidget*>(watched), static_cast<QDropEvent*>(e), e->type() == QEvent::DragEnter);
        case QEvent::DragLeave:
            m_target.OnDragLeave(m_wnd);
            return true;
        case QEvent::Drop:
            return Drop(static_cast<QWidget*>(watched), static_cast<QDropEvent*>(e));
        default:
            return QObject::eventFilter(watched, e);
        }
    }

private:
    void Watch(QWidget* widget)
    {
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
        m_watched.emplace_back(widget);
    }

    // The event's point in the window's client coordinates.
    CPoint ClientPoint(QWidget* watched, const QDropEvent* de) const
    {
        const QPoint global = watched->mapToGlobal(de->position().toPoint());
        POINT p{global.x(), global.y()};
        ScreenToClient(m_wnd->GetSafeHwnd(), &p);
        return CPoint(p.x, p.y);
    }

    static DWORD KeyState(const QDropEvent* de)
    {
        DWORD state = 0;
        if (de->buttons() & Qt::LeftButton) state |= MK_LBUTTON;
        if (de->buttons() & Qt::RightButton) state |= MK_RBUTTON;
        if (de->modifiers() & Qt::ShiftModifier) state |= MK_SHIFT;
        if (de->modifiers() & Qt::ControlModifier) state |= MK_CONTROL;
        return state;
    }

    static Qt::DropAction ActionOf(DROPEFFECT effect)
    {
        if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
        if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
        if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
        return Qt::IgnoreAction;
    }

    bool Offer(QWidget* watched, QDropEvent* de, bool enter)
    {
        COleDataObject data;
        data.AttachDragData(de->mimeData());
        const CPoint at = ClientPoint(watched, de);
        const DROPEFFECT effect = enter ? m_target.OnDragEnter(m_wnd, &data, KeyState(de), at)
                                        : m_target.OnDragOver(m_wnd, &data, KeyState(de), at);
        const Qt::DropAction action = ActionOf(effect);
        if (action == Qt::IgnoreAction) {
            de->ignore();
        } else {
            de->setDropAction(action);
            de->accept();
        }
        return true;
    }

    bool Drop(QWidget* watched, QDropEvent* de)
    {
        COleDataObject data;
        data.AttachDragData(de->mimeData());
        const DROPEFFECT effect = de->dropAction() == Qt::MoveAction ? DROPEFFECT_MOVE
                                  : de->dropAction() == Qt::LinkAction ? DROPEFFECT_LINK : DROPEFFECT_COPY;
        if (m_target.OnDrop(m_wnd, &data, effect, ClientPoint(watched, de)))
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }

    COleDropTarget& m_target;
    CWnd* m_wnd;
    std::vector<QPointer<QWidget>> m_watched;
};

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() = default;

BOOL COleDropTarget::Register(CWnd* wnd)
{
    ui::detail::WindowObj* w = wnd != nullptr ? ui::detail::FindWindowObj(wnd->GetSafeHwnd()) : nullptr;
    if (w == nullptr || w->widget == nullptr || m_events != nullptr)
        return FALSE;
    m_events = std::make_unique<Events>(*this, wnd, w->widget.data());
    return TRUE;
}

void COleDropTarget::Revoke() { m_events.reset(); }

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
