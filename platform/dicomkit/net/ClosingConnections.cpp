#include "dicomkit/net/ClosingConnections.h"

#include "dicomkit/net/IncomingConnections.h"
#include "dicomkit/net/SocketOptions.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/assoc.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace dicomkit {

namespace {

// Past this many connections waiting for their peers, another is closed at once: a flood of
// peers that keep their sockets must not hold a descriptor each for the whole time-out.
constexpr size_t kMostClosing = 256;

} // namespace

ClosingConnections& ClosingConnections::instance()
{
    // Never destroyed: an association freed while the program ends, after the static objects
    // made later than the associations' table are gone, still hands its connection over.
    static ClosingConnections* connections = new ClosingConnections;
    return *connections;
}

void ClosingConnections::close(T_ASC_Association* association, T_ASC_Network* network)
{
    Closing closing;
    closing.association = association;
    closing.network = network;
    closing.socket = associationSocket(association);
    closing.deadline = Clock::now() + std::chrono::seconds(artimSeconds());
    if (closing.socket >= 0) {
        // The answer has been written: the peer reads it, then its end of file.
        ::shutdown(closing.socket, SHUT_WR);
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wakeSocket < 0)
            m_wakeSocket = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_closing.size() < kMostClosing && m_wakeSocket >= 0) {
            try {
                if (!m_thread.joinable()) {
                    m_stop = false;
                    m_thread = std::thread(&ClosingConnections::run, this);
                }
                m_closing.push_back(closing);
                wake();
                return;
            } catch (const std::system_error&) {
            }
        }
    }
    free(closing);
}

void ClosingConnections::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        wake();
    }
    if (m_thread.joinable())
        m_thread.join();
    std::vector<Closing> rest;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rest.swap(m_closing);
        m_stop = false;
    }
    for (Closing& closing : rest)
        free(closing);
}

size_t ClosingConnections::waiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closing.size();
}

// Waits on every connection at once: a connection is freed when its peer closes, fails or
// its time-out ends; whatever else the peer sends is read and dropped.
void ClosingConnections::run()
{
    std::vector<pollfd> fds;
    std::vector<Closing> done;
    for (;;) {
        int ms = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            fds.assign(1, pollfd{m_wakeSocket, POLLIN, 0});
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            for (const Closing& closing : m_closing) {
                fds.push_back(pollfd{closing.socket, POLLIN, 0});
                next = std::min(next, closing.deadline);
            }
            if (next != Clock::time_point::max())
                ms = static_cast<int>(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1));
        }
        if (::poll(fds.data(), fds.size(), ms) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeSocket, &count, sizeof count);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const Clock::time_point now = Clock::now();
            // Only the connections polled: those added since wait for the next turn.
            size_t polled = fds.size() - 1;
            for (size_t i = 0, f = 1; i < m_closing.size() && polled > 0; --polled, ++f) {
                const bool ready = (fds[f].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
                if ((ready && peerClosed(m_closing[i].socket)) || m_closing[i].deadline <= now) {
                    done.push_back(m_closing[i]);
                    m_closing.erase(m_closing.begin() + static_cast<long>(i));
                } else {
                    ++i;
                }
            }
        }
        for (Closing& closing : done)
            free(closing);
        done.clear();
    }
}

bool ClosingConnections::peerClosed(int socket)
{
    char buffer[4096];
    // A few reads a turn: a peer that keeps sending does not hold the thread.
    for (int read = 0; read < 16; ++read) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    return false;
}

// The connection ends without another wait for data: the toolkit's own drop of an accepted
// association waits for the peer first, which is what this class does in its place.
void ClosingConnections::free(Closing& closing)
{
    if (closing.association) {
        ASC_dropAssociation(closing.association);
        ASC_destroyAssociation(&closing.association);
    }
    if (closing.network)
        ASC_dropNetwork(&closing.network);
}

void ClosingConnections::wake()
{
    if (m_wakeSocket < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeSocket, &one, sizeof one);
}

} // namespace dicomkit
