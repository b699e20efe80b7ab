#include "ui/UiThread.h"

#include "ui/detail/Application.h"

#include "base/Library.h"
#include "base/Sleep.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// The interface thread's own: a count, as Windows keeps the state of a menu's loop.
std::atomic<unsigned int> g_uiWaitCancels{0};

// Queued work keeps the library of its code loaded until it has run or been dropped: a
// plug-in unloaded meanwhile would leave the queue calling into unmapped code. The task goes
// before the library does.
std::function<void()> HoldingItsLibrary(std::function<void()> task)
{
    HMODULE library = base::HoldLibraryAt(&task.target_type());
    std::shared_ptr<std::function<void()>> held(new std::function<void()>(std::move(task)),
                                                [library](std::function<void()>* f) {
                                                    delete f;
                                                    if (library != nullptr)
                                                        FreeLibrary(library);
                                                });
    return [held] { (*held)(); };
}

} // namespace

void RunOnUiThread(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!task)
        return;
    if (app == nullptr || ui::detail::OnUiThread()) {
        task();
        return;
    }
    QMetaObject::invokeMethod(app, HoldingItsLibrary(std::move(task)), Qt::QueuedConnection);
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
    task = HoldingItsLibrary(std::move(task));
    if (ui::detail::OnUiThread()) {
        QTimer::singleShot(static_cast<int>(delay), app, std::move(task));
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [app, delay, task = std::move(task)]() mutable {
            QTimer::singleShot(static_cast<int>(delay), app, std::move(task));
        },
        Qt::QueuedConnection);
}

void PauseWhileUiRuns(unsigned int milliseconds)
{
    if (QCoreApplication::instance() == nullptr || !ui::detail::OnUiThread()) {
        Sleep(milliseconds);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

unsigned int UiWaitCancelCount()
{
    return g_uiWaitCancels.load();
}

void CancelUiWaits()
{
    ++g_uiWaitCancels;
}
