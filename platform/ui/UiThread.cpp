#include "ui/UiThread.h"

#include "ui/detail/Application.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

void RunOnUiThread(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task)
        return;
    if (app == nullptr || ui::detail::OnUiThread()) {
        task();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

bool MakeUiThread()
{
    ui::detail::EnsureApplication();
    return ui::detail::OnUiThread();
}

void RunQueuedUiWork()
{
    if (ui::detail::OnUiThread())
        QCoreApplication::processEvents();
}

void RunOnUiThreadAfter(unsigned int delay, std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task)
        return;
    if (app == nullptr) {
        task();
        return;
    }
    if (ui::detail::OnUiThread()) {
        QTimer::singleShot(static_cast<int>(delay), app, std::move(task));
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [app, delay, task = std::move(task)]() mutable { QTimer::singleShot(static_cast<int>(delay), app, std::move(task)); },
        Qt::QueuedConnection);
}
