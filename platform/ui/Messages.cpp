// Sending, posting and dispatching messages; registered messages; timers; message loops.
#include "ui/detail/Application.h"
#include "ui/detail/WindowState.h"
#include "ui/MessageBus.h"
#include "ui/UiThread.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

void AfxDeleteTempGdiObjects();
void AfxDeleteTempDcs();
void AfxDeleteTempWnds();

namespace ui::detail {
namespace {

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::User + 0x57);

class PostedMessage : public QEvent {
public:
    PostedMessage(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(kPostedType), msg{h, m, w, l, 0, {}} {}
    MSG msg;
};

const QEvent::Type kDueTimerType = static_cast<QEvent::Type>(QEvent::User + 0x58);

// A timer that fell due, handled once the queue holds nothing posted before it.
class DueTimer : public QEvent {
public:
    explicit DueTimer(std::function<void()> run) : QEvent(kDueTimerType), run(std::move(run)) {}
    std::function<void()> run;
};

std::vector<QEventLoop*>& Loops()
{
    static std::vector<QEventLoop*> loops;
    return loops;
}
int g_quitCode = 0;
bool g_quitPending = false;
// Qt remembers an exit asked for outside its application loop and then ends every later
// loop at once, modal ones included: the application loop is only asked while it runs.
bool g_appLoopRunning = false;

class DispatcherObject : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == kDueTimerType) {
            static_cast<DueTimer*>(e)->run();
            return true;
        }
        if (e->type() != kPostedType) return QObject::event(e);
        MSG& m = static_cast<PostedMessage*>(e)->msg;
        if (m.message == WM_QUIT && !m.hwnd) {
            g_quitCode = static_cast<int>(m.wParam);
            g_quitPending = true;
            if (!Loops().empty()) Loops().back()->exit(g_quitCode);
            else if (g_appLoopRunning) QCoreApplication::exit(g_quitCode);
            return true;
        }
        if (!m.hwnd || !IsWindow(m.hwnd)) return true;
        // The mouse-tracking notices come through the queue as input does, so the windows above
        // see them first (a tooltip relaying its tool's leave forgets the tool).
        if (IsTrackingNotice(m.message) && PreTranslate(&m)) return true;
        DispatchMessageW(&m);
        return true;
    }

private:
    static bool IsTrackingNotice(UINT message)
    {
        return message == WM_MOUSELEAVE || message == WM_MOUSEHOVER;
    }
};

DispatcherObject* g_dispatcher = nullptr;

}  // namespace

QObject* Dispatcher() { return g_dispatcher; }

void EnsureDispatcher()
{
    if (g_dispatcher || !OnUiThread()) return;
    g_dispatcher = new DispatcherObject;
    // Temporary wrappers of the class library die whenever the thread goes idle.
    if (auto* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
            AfxDeleteTempWnds();
            AfxDeleteTempGdiObjects();
            AfxDeleteTempDcs();
        });
}

namespace {
thread_local std::vector<NativeFrame*> t_frames;
thread_local int t_sendDepthFromOther = 0;

// The answer a worker's sent message waits for; the first answer counts.
class SentReply {
public:
    void Answer(LRESULT result)
    {
        std::lock_guard lock(m_mutex);
        if (m_done) return;
        m_done = true;
        m_result = result;
        m_answered.notify_all();
    }
    bool IsAnswered()
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }
    LRESULT Wait()
    {
        std::unique_lock lock(m_mutex);
        m_answered.wait(lock, [this] { return m_done; });
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_done = false;
    LRESULT m_result = 0;
};
thread_local SentReply* t_currentSend = nullptr;

// A posted message whose parameters something owns: released when the event goes.
class OwningPostedMessage : public PostedMessage {
public:
    OwningPostedMessage(HWND h, UINT m, WPARAM w, LPARAM l, std::function<void()> release)
        : PostedMessage(h, m, w, l), m_release(std::move(release)) {}
    ~OwningPostedMessage() override { if (m_release) m_release(); }

private:
    std::function<void()> m_release;
};
}  // namespace

void PushNativeFrame(NativeFrame* f) { t_frames.push_back(f); }
void PopNativeFrame() { t_frames.pop_back(); }

bool RunNativeDefault(HWND hwnd, UINT msg, bool* result)
{
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
        NativeFrame* f = *it;
        if (f->hwnd != hwnd || f->msg != msg) continue;
        if (!f->done) {
            f->done = true;
            f->result = f->native ? f->native() : false;
        }
        if (result) *result = f->result;
        return true;
    }
    return false;
}

}  // namespace ui::detail

using namespace ui::detail;

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows()) SendMessageW(h, msg, wParam, lParam);
        return 0;
    }
    if (!OnUiThread()) {
        // A worker waits until the user-interface thread has handled the message, or until
        // the handler replied early (ReplyMessage).
        QObject* d = Dispatcher();
        if (!d || !IsWindow(hwnd)) return 0;
        auto reply = std::make_shared<SentReply>();
        QMetaObject::invokeMethod(
            d, [reply, hwnd, msg, wParam, lParam] {
                SentReply* outer = t_currentSend;
                t_currentSend = reply.get();
                ++t_sendDepthFromOther;
                const LRESULT r = SendMessageW(hwnd, msg, wParam, lParam);
                --t_sendDepthFromOther;
                t_currentSend = outer;
                reply->Answer(r);
            },
            Qt::QueuedConnection);
        return reply->Wait();
    }
    WindowObj* w = FindWindowObj(hwnd);
    if (!w) return 0;
    return CallWindowProcW(w->proc, hwnd, msg, wParam, lParam);
}

BOOL InSendMessage() { return t_sendDepthFromOther > 0 ? TRUE : FALSE; }

BOOL ReplyMessage(LRESULT result)
{
    if (!t_currentSend || t_currentSend->IsAnswered()) return FALSE;
    t_currentSend->Answer(result);
    return TRUE;
}

BOOL AfxPostMessageOwning(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::function<void()> release)
{
    QObject* d = Dispatcher();
    if (!d || !hwnd || !IsWindow(hwnd)) {
        if (release) release();
        return FALSE;
    }
    QCoreApplication::postEvent(d, new OwningPostedMessage(hwnd, msg, wParam, lParam, std::move(release)));
    return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QObject* d = Dispatcher();
    if (!d) return FALSE;
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows()) PostMessageW(h, msg, wParam, lParam);
        // Registered messages also reach the other programs of the user.
        std::wstring name;
        if (msg >= 0xC000 && RegisteredMessageName(msg, name)) BusBroadcastRegisteredMessage(name.c_str(), wParam, lParam);
        return TRUE;
    }
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    QCoreApplication::postEvent(d, new PostedMessage(hwnd, msg, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) { PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

namespace {
struct RegisteredMessages {
    std::mutex mutex;
    std::map<std::wstring, UINT> ids;
    std::map<UINT, std::wstring> names;  // as first registered, for the bus
};
RegisteredMessages& Registered()
{
    static RegisteredMessages table;
    return table;
}
}  // namespace

UINT RegisterWindowMessageW(LPCWSTR name)
{
    if (!name || !*name) return 0;
    RegisteredMessages& table = Registered();
    std::wstring key(name);
    for (auto& c : key) c = static_cast<wchar_t>(towlower(c));
    std::lock_guard lock(table.mutex);
    auto it = table.ids.find(key);
    if (it != table.ids.end()) return it->second;
    const UINT id = 0xC000 + static_cast<UINT>(table.ids.size());
    if (id > 0xFFFF) return 0;
    table.ids.emplace(key, id);
    table.names.emplace(id, name);
    return id;
}

namespace ui::detail {
bool RegisteredMessageName(UINT id, std::wstring& name)
{
    RegisteredMessages& table = Registered();
    std::lock_guard lock(table.mutex);
    auto it = table.names.find(id);
    if (it == table.names.end()) return false;
    name = it->second;
    return true;
}
}  // namespace ui::detail

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !msg->hwnd) return 0;
    if (msg->message == WM_PAINT) return UpdateWindow(msg->hwnd);
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, 0);
        return 0;
    }
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT)
{
    // Only pending paint work can be picked out here; other messages stay in Qt's queue.
    if (!msg) return FALSE;
    const bool wantsPaint = (first == 0 && last == 0) || (first <= WM_PAINT && WM_PAINT <= last);
    if (!wantsPaint) return FALSE;
    WindowObj* w = FindWindowObj(hwnd);
    if (w && !w->update.isEmpty()) {
        *msg = MSG{hwnd, WM_PAINT, 0, 0, 0, {}};
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageW(MSG* msg, HWND, UINT, UINT)
{
    if (!msg) return FALSE;
    if (g_quitPending) {
        g_quitPending = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0, 0, {}};
        return FALSE;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    *msg = MSG{nullptr, WM_NULL, 0, 0, 0, {}};
    return g_quitPending ? FALSE : TRUE;
}

int AfxRunMessageLoop()
{
    EnsureApplication();
    EnsureDispatcher();
    g_quitPending = false;
    g_appLoopRunning = true;
    const int code = QApplication::exec();
    g_appLoopRunning = false;
    g_quitPending = false;
    return code;
}

void AfxPumpPendingMessages()
{
    EnsureApplication();
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace ui::detail {

// Runs a nested loop until ExitModalLoop; a quit message ends it and is posted again for the
// loops outside, as Windows' modal loops do.
int RunNestedLoop(QEventLoop& loop)
{
    Loops().push_back(&loop);
    struct Popped {
        ~Popped() { Loops().pop_back(); }
    };
    int code = 0;
    {
        const Popped popped;
        code = loop.exec();
    }
    if (g_quitPending) {
        g_quitPending = false;
        PostQuitMessage(g_quitCode);
    }
    return code;
}

}  // namespace ui::detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (!OnUiThread()) return 0;
    static UINT_PTR nextFree = 0x7FFF;
    WindowObj* w = FindWindowObj(hwnd);
    if (hwnd && !w) return 0;
    static std::map<UINT_PTR, std::unique_ptr<QTimer>> threadTimers;
    if (!hwnd) {
        if (!proc) return 0;
        id = ++nextFree;
    }
    auto& table = w ? w->timers : threadTimers;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(std::clamp<UINT>(elapse, 10, 0x7FFFFFFF)));
    // As on Windows, the interval is kept to the millisecond: a coarse timer's 33 ms falls on 32,
    // and a clip of 30 frames a second played at 31.25.
    timer->setTimerType(Qt::PreciseTimer);
    auto deliver = [hwnd, id, proc] {
        if (hwnd && !IsWindow(hwnd)) return;
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        const DWORD tick = static_cast<DWORD>(clock.elapsed());
        if (proc) proc(hwnd, WM_TIMER, id, tick);
        else SendMessageW(hwnd, WM_TIMER, id, 0);
    };
    // As on Windows, WM_TIMER comes after every posted message and paint already waiting, and
    // a timer that fell due several times meanwhile comes once: a cine step must not run ahead
    // of the view's update of the step before it on a slow machine.
    auto due = std::make_shared<bool>(false);
    QPointer<QTimer> alive(timer.get());
    QObject::connect(timer.get(), &QTimer::timeout, [deliver, due, alive] {
        if (*due) return;
        QObject* dispatcher = Dispatcher();
        if (!dispatcher) return deliver();
        *due = true;
        QCoreApplication::postEvent(dispatcher, new DueTimer([deliver, due, alive] {
            *due = false;
            // A timer killed or set anew meanwhile brings no late message.
            if (alive && alive->isActive()) deliver();
        }), Qt::LowEventPriority);
    });
    timer->start();
    table[id] = std::move(timer);
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w) return FALSE;
    auto it = w->timers.find(id);
    if (it == w->timers.end()) return FALSE;
    // The timer may be the one whose handler is running: stop now, free later.
    it->second->stop();
    it->second.release()->deleteLater();
    w->timers.erase(it);
    return TRUE;
}
