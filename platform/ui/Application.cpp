#include "ui/detail/Application.h"

#include "ui/detail/LabelFit.h"

#include "ui/UiExport.h"

#include <QApplication>
#include <QThread>

namespace ui::detail {

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "pelidor";
    static char* argv[] = {name, nullptr};
    // Kept for the life of the process: windows and fonts may outlive any scope here.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    InstallLabelFitCheck();
}

bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace ui::detail

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, D-Bus and the X client libraries keep caches that Qt never frees while the
// process lives; they are not leaks of ours, so leak checking of programs on this layer
// leaves them out.
extern "C" PLATFORM_UI_EXPORT const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libxcb\nleak:libX11.so\nleak:libGLX\nleak:libEGL\n";
}
#endif
