/*
 * Turns Qt file drops into WM_DROPFILES messages and answers queries about them. DragAcceptFiles
 * puts an event filter on the window's widget; on a drop the filter fills an HDROP__ with paths
 * and point and sends it to the window. The receiver reads it with the DragQuery functions and
 * must end with DragFinish, which deletes it.
 */
#include "ui/DropFiles.h"

#include "base/CodePage.h"
#include "ui/User.h"
#include "ui/detail/WindowState.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

struct HDROP__ {
    std::vector<std::wstring> paths;
    POINT point{};
    BOOL inClient = FALSE;
};

namespace drop_files {

class Target : public QObject {
public:
    explicit Target(HWND hwnd) : m_hwnd(hwnd) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            auto* de = static_cast<QDropEvent*>(e);
            // A drag without URLs falls through to the base filter and stays unaccepted here.
            if (de->mimeData()->hasUrls()) {
                de->acceptProposedAction();
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            Drop(static_cast<QDropEvent*>(e));
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void Drop(QDropEvent* de)
    {
        auto* drop = new HDROP__;
        // URLs that name no local file are left out, so the path list can be empty.
        for (const QUrl& url : de->mimeData()->urls())
            if (url.isLocalFile())
                drop->paths.push_back(url.toLocalFile().toStdWString());
        POINT p{de->position().toPoint().x(), de->position().toPoint().y()};
        // The widget's origin is the window's; the drop point is wanted in client coordinates.
        POINT screen = p;
        // Goes from widget to screen to client coordinates: a drop at (10, 40) in a window at
        // (100, 200) is (110, 240) on the screen, and ScreenToClient then takes off the client
        // origin.
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        screen.x += window.left;
        screen.y += window.top;
        ScreenToClient(m_hwnd, &screen);
        RECT client{};
        GetClientRect(m_hwnd, &client);
        drop->point = screen;
        drop->inClient = PtInRect(&client, screen);
        de->acceptProposedAction();
        // The receiver frees the handle with DragFinish.
        SendMessageW(m_hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    HWND m_hwnd;
};

} // namespace drop_files

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    if (w == nullptr || w->widget == nullptr)
        return;
    QWidget* widget = w->widget;
    // The target has no meta-object of its own, so findChild would take any child for it.
    drop_files::Target* existing = nullptr;
    // The loop only notes the target; deleting it changes the list of children, so that waits
    // until the loop is over.
    for (QObject* child : widget->children())
        if (auto* target = dynamic_cast<drop_files::Target*>(child))
            existing = target;
    if (accept && existing == nullptr) {
        // The widget owns the filter as its child. An existing target is kept, so accepting twice
        // does not send each drop twice.
        auto* target = new drop_files::Target(hwnd);
        target->setParent(widget);
        widget->installEventFilter(target);
    } else if (!accept && existing != nullptr) {
        // Destroying a QObject also takes it out of the widget's event filters and children.
        delete existing;
    }
    widget->setAcceptDrops(accept != FALSE);
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size)
{
    if (drop == nullptr)
        return 0;
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->paths.size());
    if (index >= drop->paths.size())
        return 0;
    const std::wstring& path = drop->paths[index];
    if (buffer == nullptr || size == 0)
        return static_cast<UINT>(path.size());
    // One place is kept for the ending null: "/a/b.csv" with size 5 copies "/a/b" and returns 4.
    // With no buffer the answer is 8, so the caller needs room for 9.
    const size_t count = std::min<size_t>(path.size(), size - 1);
    std::copy_n(path.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<UINT>(count);
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    if (drop == nullptr)
        return FALSE;
    if (point != nullptr)
        *point = drop->point;
    return drop->inClient;
}

HDROP DragMakeDrop(const LPCWSTR* paths, UINT count, POINT point, BOOL inClient)
{
    auto* drop = new HDROP__;
    // A null entry becomes an empty path, so indexes still match the caller's array.
    for (UINT i = 0; paths != nullptr && i < count; ++i)
        drop->paths.emplace_back(paths[i] != nullptr ? paths[i] : L"");
    drop->point = point;
    drop->inClient = inClient;
    return drop;
}

void DragFinish(HDROP drop) { delete drop; }
