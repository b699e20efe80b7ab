#include "ui/UiThread.h"

#include "ui/detail/Application.h"

#include <QCoreApplication>
#include <QMetaObject>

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
