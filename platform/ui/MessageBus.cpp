/*
 * Carries window messages between programs of one user over Unix sockets. Each listening program
 * binds a socket named after its process id in a shared runtime folder, so senders reach one
 * program by building its path or all of them by reading the folder. A connection carries one text
 * message, ended by the sender closing its writing side. Broadcasts and class posts are sent
 * without a reply; messages to a titled window and property questions wait for one line back.
 * Incoming connections are handled from a Qt socket notifier, so a receiver must run its event
 * loop to answer.
 */
#include "ui/MessageBus.h"

#include "base/CodePage.h"
#include "base/DebugOutput.h"
#include "ui/User.h"
#include "ui/detail/Application.h"
#include "ui/detail/RuntimeFolder.h"
#include "ui/detail/WindowState.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace message_bus {

// A message has to stay below this size: ReadMessage gives up once it has collected this many
// bytes without seeing the end.
constexpr size_t kMaxMessageBytes = 4096;
// In ReadMessage this limits each wait for more data, not the whole message; in AskOnSocket it is
// the limit for the whole reply.
constexpr int kPeerWaitMs = 500;
// How long a post to a titled window waits for the program to say it took the message: a busy
// program takes it late, and the sender must not free what it handed over before then.
constexpr UINT kTitledPostWaitMs = 5000;

std::string Folder() { return ui::detail::RuntimeSubfolder("pelidor-bus"); }

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero. With Linux's 108-byte sun_path, 107 characters
    // fit and 108 are refused; a shortened path would name a different socket.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// An object with fd -1 records a start that failed. The path is removed only when fd is set, which
// happens after the socket was bound and is listening.
struct Listener {
    int fd = -1;
    std::string path;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Listener()
    {
        // The notifier goes first, so that it never watches a descriptor that is closed or already
        // reused.
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
    }
};

std::unique_ptr<Listener>& TheListener()
{
    static std::unique_ptr<Listener> listener;
    return listener;
}

// One message per connection: the kind, the number, wParam, lParam and the name (a registered
// message's or a class), one field per line, UTF-8. Kinds: "R" broadcast a registered message,
// "P" post a plain one to a class; to the window of a title (a sixth line) "S" send a registered
// message and answer its result, "T" post one, "F" only answer whether the window is there;
// "Q" answers whether a top-level window carries the window property of the name.
// Answers are one line: "1 <result>" or "0".
struct Message {
    char kind = 0;
    std::wstring name;
    // Only "P" uses the number. Registered messages leave it 0 and travel by name, since each
    // program may have a different number for them.
    UINT number = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::wstring title;
};

// Decides whether a title line is present, so Encode and Decode must both go by it; it also
// selects the kinds that DeliverToWindow answers.
bool IsToWindow(char kind) { return kind == 'S' || kind == 'T' || kind == 'F'; }

// A post of message 273 with wParam 1 and lParam 0 to class Main becomes the lines P, 273, 1, 0
// and Main. The field order must match what Decode reads.
std::string Encode(const Message& m)
{
    std::ostringstream out;
    out << m.kind << '\n' << m.number << '\n' << m.wParam << '\n' << m.lParam << '\n'
        << base::ToNarrow(m.name, CP_UTF8) << '\n';
    if (IsToWindow(m.kind))
        out << base::ToNarrow(m.title, CP_UTF8) << '\n';
    return out.str();
}

// On false the message may be partly filled and must not be used.
bool Decode(const std::string& data, Message& m)
{
    std::istringstream in(data);
    std::string kind, name;
    long long wParam = 0, lParam = 0;
    unsigned long number = 0;
    if (!(in >> kind >> number >> wParam >> lParam) || kind.size() != 1
        || (kind[0] != 'R' && kind[0] != 'P' && kind[0] != 'Q' && !IsToWindow(kind[0])))
        return false;
    // Reading the numbers stops before the newline that ends the lParam line. Without this step
    // getline would return that empty rest as the name.
    in.get();
    std::getline(in, name);
    m.kind = kind[0];
    m.number = static_cast<UINT>(number);
    m.wParam = static_cast<WPARAM>(wParam);
    m.lParam = static_cast<LPARAM>(lParam);
    m.name = base::ToWide(name, CP_UTF8);
    if (IsToWindow(m.kind)) {
        std::string title;
        if (!std::getline(in, title))
            return false;
        m.title = base::ToWide(title, CP_UTF8);
        // At most 255 characters, which is what the 256-element buffer in TitledWindow can hold
        // with its terminator.
        if (m.title.empty() || m.title.size() >= 256)
            return false;
    }
    // An empty name is refused for all kinds, even "F", which makes no use of it.
    return !m.name.empty() && m.name.size() < 256;
}

bool SameUser(int fd)
{
    // The kernel supplies these credentials, so they do not depend on anything the peer writes.
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// Returns true only when the sender has ended its side, because nothing in the text marks the end
// of a message. Silence for longer than one wait, a read error or too much data gives false.
bool ReadMessage(int fd, std::string& data)
{
    char buffer[512];
    while (data.size() < kMaxMessageBytes) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPeerWaitMs) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

// The title must match exactly, and the first match wins when several windows share it.
HWND TitledWindow(const std::wstring& title)
{
    for (HWND h : ui::detail::TopLevelWindows()) {
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        if (title == text)
            return h;
    }
    return nullptr;
}

// The one-line answer to a message for a titled window.
std::string DeliverToWindow(const Message& m)
{
    const HWND window = TitledWindow(m.title);
    if (window == nullptr)
        return "0\n";
    // Registering the name gives the number this program uses for the message, whatever the
    // sender's number is.
    const UINT id = RegisterWindowMessageW(m.name.c_str());
    LRESULT result = 0;
    if (m.kind == 'S')
        result = SendMessageW(window, id, m.wParam, m.lParam);
    else if (m.kind == 'T')
        PostMessageW(window, id, m.wParam, m.lParam);
    // "S" waits for the window's handler, so a handler that returns 42 answers "1 42". "T" answers
    // "1 0" once the message is posted, not handled, and "F" answers the same without touching the
    // window.
    return "1 " + std::to_string(static_cast<long long>(result)) + "\n";
}

// Handles the two kinds without a reply: "R" goes to all top-level windows, "P" only to those
// whose class name matches.
void Deliver(const Message& m)
{
    if (m.kind == 'R') {
        const UINT id = RegisterWindowMessageW(m.name.c_str());
        for (HWND h : ui::detail::TopLevelWindows())
            PostMessageW(h, id, m.wParam, m.lParam);
        return;
    }
    if (m.number >= 0xC000)
        return;  // registered numbers differ between programs: they travel by name
    for (HWND h : ui::detail::TopLevelWindows()) {
        wchar_t cls[256] = {};
        GetClassNameW(h, cls, 256);
        if (m.name == cls)
            PostMessageW(h, m.number, m.wParam, m.lParam);
    }
}

bool HasPropertyWindow(const std::wstring& property)
{
    // A property stored with a null value looks the same as one that is absent.
    for (HWND h : ui::detail::TopLevelWindows())
        if (GetPropW(h, property.c_str()) != nullptr)
            return true;
    return false;
}

void AcceptOne(int listenFd)
{
    // The listening socket is non-blocking, so this returns at once if the caller has already
    // gone. The accepted socket does block, which is why ReadMessage polls before each read.
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    std::string data;
    Message m;
    // The user is checked before any byte is read. A refused or malformed message gets no reply,
    // so a program waiting for one sees the connection close and counts it as unanswered.
    if (!SameUser(fd))
        OutputDebugStringW(L"Message bus: a message from another user was refused\n");
    else if (ReadMessage(fd, data) && Decode(data, m)) {
        if (m.kind == 'Q') {
            const std::string answer = HasPropertyWindow(m.name) ? "1 0\n" : "0\n";
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        } else if (IsToWindow(m.kind)) {
            const std::string answer = DeliverToWindow(m);
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        } else {
            Deliver(m);
        }
    }
    ::close(fd);
}

// The connected peer is the program of that process id, run by this user.
bool IsPeer(int fd, DWORD processId)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    // For a connecting socket these are the listener's credentials, so a socket file that carries
    // the right number but belongs to another process is rejected.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid()
           && static_cast<DWORD>(peer.pid) == processId;
}

// Sends the message to the program of that process id and reads its one-line answer within
// the time; false when it is not reached or does not answer.
bool AskOnSocket(int fd, const Message& m, UINT timeoutMs, LRESULT* result);

bool Exchange(DWORD processId, const Message& m, UINT timeoutMs, LRESULT* result)
{
    const std::string folder = Folder();
    sockaddr_un address;
    // A program cannot ask itself: the thread waiting here could be the one that has to answer.
    // For process 4242 the path ends in "/4242.sock".
    if (processId == 0 || processId == static_cast<DWORD>(::getpid()) || folder.empty()
        || !MakeAddress(folder + "/" + std::to_string(processId) + ".sock", address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The checks run left to right, so nothing is sent until the peer's identity is confirmed.
    const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                          && IsPeer(fd, processId) && AskOnSocket(fd, m, timeoutMs, result);
    ::close(fd);
    return answered;
}

// Sends the message on the connected socket and reads its one-line answer within the time.
bool AskOnSocket(int fd, const Message& m, UINT timeoutMs, LRESULT* result)
{
    const std::string data = Encode(m);
    bool answered = false;
    // Closing only the writing side tells the receiver that the message is complete and keeps the
    // other direction open for the reply. Without it ReadMessage would wait, time out and drop the
    // message.
    if (::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size())
        && ::shutdown(fd, SHUT_WR) == 0) {
        std::string reply;
        char buffer[64];
        // The limit covers the whole reply. With 5000 ms allowed and 1200 ms spent, the next poll
        // waits at most 3800 ms, so a peer sending piecemeal cannot stretch it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The peer closing its end is the normal way out; the size check stops a reply that
            // goes on too long.
            if (n <= 0 || reply.size() > 64)
                break;
            reply.append(buffer, static_cast<size_t>(n));
        }
        long long value = 0;
        // "1 42" with its newline is five characters and yields 42. "0" with its newline is only
        // two and fails the length check, so a negative answer and no answer both come back as
        // false.
        answered = reply.size() > 2 && reply[0] == '1' && std::sscanf(reply.c_str() + 1, "%lld", &value) == 1;
        if (answered && result != nullptr)
            *result = static_cast<LRESULT>(value);
    }
    return answered;
}

// The process id of the first other program of this user whose socket answers the question.
DWORD FirstAnsweringPeer(const Message& m)
{
    const std::string folder = Folder();
    if (folder.empty())
        return 0;
    const std::string own = std::to_string(::getpid()) + ".sock";
    // 0 stands for nobody found and also keeps the loop going.
    DWORD found = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (found == 0) {
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr)
                break;
            const std::string name = entry->d_name;
            sockaddr_un address;
            // Only names longer than the five characters of ".sock" are tried, and this program's
            // own socket is skipped.
            if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".sock") != 0 || name == own
                || !MakeAddress(folder + "/" + name, address))
                continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            ucred peer {};
            socklen_t size = sizeof peer;
            // The id returned comes from the peer's credentials, not from the file name. Programs
            // are asked one after another, each with its own time limit, so the total wait grows
            // with the number that stay silent.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid()
                && peer.pid != ::getpid() && AskOnSocket(fd, m, kPeerWaitMs, nullptr))
                found = static_cast<DWORD>(peer.pid);
            ::close(fd);
        }
        ::closedir(dir);
    }
    return found;
}

bool SendTo(const std::string& path, const std::string& data)
{
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // True means the bytes were handed to the socket, not that the program has read them.
        // Closing the descriptor afterwards marks the end of the message, so no shutdown is needed
        // here.
        sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    } else if (errno == ECONNREFUSED) {
        ::unlink(path.c_str());  // left by a program that died
    }
    ::close(fd);
    return sent;
}

// Encodes the message once and returns how many other programs it was handed to, which says
// nothing about whether they had a matching window.
int SendToOthers(const Message& m)
{
    const std::string folder = Folder();
    if (folder.empty())
        return 0;
    const std::string own = std::to_string(::getpid()) + ".sock";
    const std::string data = Encode(m);
    int reached = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0 && name != own
                && SendTo(folder + "/" + name, data))
                ++reached;
        }
        ::closedir(dir);
    }
    return reached;
}

} // namespace message_bus

BOOL BusStartListening()
{
    auto& listener = message_bus::TheListener();
    // A repeated call reports how the first one ended. After a failure the empty listener stays,
    // so a new attempt is made only once BusStopListening has cleared it.
    if (listener)
        return listener->fd >= 0;
    // The notifier made below works through Qt's event loop, so the application has to exist
    // first.
    ui::detail::EnsureApplication();
    listener = std::make_unique<message_bus::Listener>();
    const std::string folder = message_bus::Folder();
    sockaddr_un address;
    // Process ids are reused, so a program that died may have left a file of this name. It is
    // unlinked before binding, because bind fails on a path that already exists.
    listener->path = folder + "/" + std::to_string(::getpid()) + ".sock";
    if (folder.empty() || !message_bus::MakeAddress(listener->path, address))
        return FALSE;
    ::unlink(listener->path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return FALSE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return FALSE;
    }
    // Set only now, so that after an earlier failure the destructor neither closes nor unlinks
    // anything.
    listener->fd = fd;
    listener->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The descriptor is captured by value, which holds because Listener destroys the notifier
    // before closing it.
    QObject::connect(listener->notifier.get(), &QSocketNotifier::activated, [fd] { message_bus::AcceptOne(fd); });
    return TRUE;
}

// Destroying the listener closes the socket and removes its file, so other programs no longer find
// this one. Without a listener it does nothing.
void BusStopListening() { message_bus::TheListener().reset(); }

// Returns the number of programs reached, 0 for a null or empty name. This program's own windows
// do not get the message.
int BusBroadcastRegisteredMessage(LPCWSTR name, WPARAM wParam, LPARAM lParam)
{
    if (name == nullptr || *name == 0)
        return 0;
    message_bus::Message m{'R', name, 0, wParam, lParam};
    return message_bus::SendToOthers(m);
}

// Numbers from 0xC000 up are still sent and counted, but the receiver drops them; such messages
// have to go by name.
int BusPostMessage(LPCWSTR className, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (className == nullptr || *className == 0)
        return 0;
    message_bus::Message m{'P', className, message, wParam, lParam};
    return message_bus::SendToOthers(m);
}

BOOL BusSendRegisteredMessageTimeout(DWORD processId, LPCWSTR windowName, LPCWSTR name, WPARAM wParam,
                                     LPARAM lParam, UINT timeoutMs, LRESULT* result)
{
    if (name == nullptr || *name == 0 || windowName == nullptr || *windowName == 0)
        return FALSE;
    const message_bus::Message m{'S', name, 0, wParam, lParam, windowName};
    // FALSE covers an unreachable program, a missing window and a late answer alike. After a
    // timeout the window may still handle the message, and the result is left unwritten.
    return message_bus::Exchange(processId, m, timeoutMs, result) ? TRUE : FALSE;
}

BOOL BusPostRegisteredMessageTo(DWORD processId, LPCWSTR windowName, LPCWSTR name, WPARAM wParam, LPARAM lParam)
{
    if (name == nullptr || *name == 0 || windowName == nullptr || *windowName == 0)
        return FALSE;
    const message_bus::Message m{'T', name, 0, wParam, lParam, windowName};
    // Success means the other program has posted the message to the window, not that the window
    // has handled it.
    return message_bus::Exchange(processId, m, message_bus::kTitledPostWaitMs, nullptr) ? TRUE : FALSE;
}

BOOL BusFindWindow(DWORD processId, LPCWSTR windowName)
{
    if (windowName == nullptr || *windowName == 0)
        return FALSE;
    // The name is only a filler, needed because Decode refuses a message with an empty one.
    const message_bus::Message m{'F', L"find", 0, 0, 0, windowName};
    return message_bus::Exchange(processId, m, message_bus::kPeerWaitMs, nullptr) ? TRUE : FALSE;
}

// Returns a process id, not a window handle, and 0 when no other program has such a window.
DWORD BusFindPropertyWindow(LPCWSTR property)
{
    if (property == nullptr || *property == 0)
        return 0;
    const message_bus::Message m{'Q', property, 0, 0, 0};
    return message_bus::FirstAnsweringPeer(m);
}
