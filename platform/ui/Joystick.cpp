#include "ui/Joystick.h"

#include "ui/User.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <fcntl.h>
#include <linux/joystick.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace joystick_capture {

std::string DeviceFolder()
{
    const char* folder = std::getenv("PELIDOR_JOYSTICK_FOLDER");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/dev/input");
}

std::string DevicePath(UINT id) { return DeviceFolder() + "/js" + std::to_string(id); }

// One captured joystick: its device, the pipe that wakes the reader to stop, the reader.
class Capture {
public:
    Capture(int device, int wake[2], HWND window, UINT id)
        : m_device(device), m_wakeRead(wake[0]), m_wakeWrite(wake[1]), m_window(window), m_id(id)
    {
        m_reader = std::thread([this] { Read(); });
    }
    ~Capture()
    {
        const char stop = 1;
        (void)!::write(m_wakeWrite, &stop, 1);
        if (m_reader.joinable())
            m_reader.join();
        ::close(m_device);
        ::close(m_wakeRead);
        ::close(m_wakeWrite);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    HWND Window() const { return m_window; }
    // The device went (unplugged, or its writer closed): the capture holds nothing any more.
    bool Ended() const { return m_ended.load(); }

private:
    void Read()
    {
        ReadEvents();
        m_ended = true;
    }
    void ReadEvents()
    {
        pollfd watched[2] = {{m_device, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        for (;;) {
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if ((watched[1].revents & POLLIN) != 0 || (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                return;
            js_event event{};
            const ssize_t got = ::read(m_device, &event, sizeof event);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got != static_cast<ssize_t>(sizeof event))
                return;
            Handle(event);
        }
    }
    void Handle(const js_event& event)
    {
        // The messages name four buttons; the device's first report only gives the state.
        if ((event.type & JS_EVENT_BUTTON) == 0 || event.number >= 4)
            return;
        const WPARAM bit = JOY_BUTTON1 << event.number;
        m_held = event.value != 0 ? (m_held | bit) : (m_held & ~bit);
        if ((event.type & JS_EVENT_INIT) != 0)
            return;
        const UINT message = event.value != 0 ? (m_id == JOYSTICKID1 ? MM_JOY1BUTTONDOWN : MM_JOY2BUTTONDOWN)
                                              : (m_id == JOYSTICKID1 ? MM_JOY1BUTTONUP : MM_JOY2BUTTONUP);
        const WPARAM flags = m_held | (JOY_BUTTON1CHG << event.number);
        const HWND window = m_window;
        // Windows are the user-interface thread's: the message is posted from there.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [window, message, flags] { ::PostMessageW(window, message, flags, 0); }, Qt::QueuedConnection);
    }

    int m_device;
    int m_wakeRead;
    int m_wakeWrite;
    HWND m_window;
    UINT m_id;
    WPARAM m_held = 0;
    std::atomic<bool> m_ended{false};
    std::thread m_reader;
};

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::map<UINT, std::unique_ptr<Capture>>& Captures()
{
    static std::map<UINT, std::unique_ptr<Capture>> captures;
    return captures;
}

} // namespace joystick_capture

UINT joyGetNumDevs()
{
    std::error_code error;
    UINT count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(joystick_capture::DeviceFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 2 && name.compare(0, 2, "js") == 0 && name.find_first_not_of("0123456789", 2) == std::string::npos)
            ++count;
    }
    return count;
}

MMRESULT joySetCapture(HWND hwnd, UINT id, UINT, BOOL)
{
    namespace jc = joystick_capture;
    if (id > JOYSTICKID2 || hwnd == nullptr || !::IsWindow(hwnd))
        return MMSYSERR_INVALPARAM;
    std::error_code error;
    if (!std::filesystem::is_directory(jc::DeviceFolder(), error))
        return MMSYSERR_NODRIVER;
    const std::lock_guard<std::mutex> guard(jc::Lock());
    auto& captures = jc::Captures();
    if (auto found = captures.find(id); found != captures.end()) {
        // The window that holds it may ask again; another one waits for its release.
        if (!found->second->Ended())
            return found->second->Window() == hwnd ? JOYERR_NOERROR : JOYERR_NOCANDO;
        captures.erase(found);
    }
    const int device = ::open(jc::DevicePath(id).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0)
        return errno == ENOENT || errno == ENODEV || errno == ENXIO ? JOYERR_UNPLUGGED : JOYERR_NOCANDO;
    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(device);
        return JOYERR_NOCANDO;
    }
    captures[id] = std::make_unique<jc::Capture>(device, wake, hwnd, id);
    return JOYERR_NOERROR;
}

MMRESULT joyReleaseCapture(UINT id)
{
    namespace jc = joystick_capture;
    std::unique_ptr<jc::Capture> released;
    {
        const std::lock_guard<std::mutex> guard(jc::Lock());
        auto found = jc::Captures().find(id);
        if (found == jc::Captures().end())
            return MMSYSERR_INVALPARAM;
        released = std::move(found->second);
        jc::Captures().erase(found);
    }
    return JOYERR_NOERROR;
}
