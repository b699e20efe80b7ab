// Connections accepted on the listening socket. The waiting thread only accepts; each
// connection's secure handshake and association request are received on a thread of its
// own, within one deadline from the accept, so that a silent or slow peer holds up nobody
// else. What those threads receive is queued for the waits. Internal to the layer.
#pragma once

#include "dicomkit/McNetworkTypes.h"

#include <chrono>
#include <cstdint>
#include <sys/types.h>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct T_ASC_Association;

namespace dicomkit {

struct Association;

// Seconds from accept to association request when ARTIM_TIMEOUT is not configured.
constexpr int kDefaultRequestSeconds = 100;
// The ARTIM time-out in seconds: ARTIM_TIMEOUT, else the default above.
int artimSeconds();

// How a wait receives: its service list and secure transport (none: plain TCP).
struct WaitKind {
    std::string serviceList;
    bool secure = false;
    SecureSocketFunctions functions{};
    void* context = nullptr;
    bool sameAs(const WaitKind& other) const
    {
        return secure == other.secure && context == other.context && serviceList == other.serviceList;
    }
};

// What one accepted connection gave: an association whose request passed the checks, or
// the status of a connection that gave none.
struct IncomingOutcome {
    MC_STATUS status = MC_NEGOTIATION_ABORTED;
    std::shared_ptr<Association> association;
    int applicationId = 0;
};

// Checks a received request against the wait's service list and makes its association;
// runs on the connection's thread and takes ownership of `incoming`.
// `peer` is the connection's numeric address and port, for what is logged of it.
using RequestCheck =
    std::function<IncomingOutcome(T_ASC_Association* incoming, const WaitKind& kind, const std::string& peer)>;

class IncomingConnections {
public:
    static IncomingConnections& instance();

    // Accepts on the listening socket until an outcome of this kind is queued or the
    // time-out (seconds, -1 without limit) ends: MC_TIMEOUT then.
    MC_STATUS wait(int listenSocket, int timeout, const WaitKind& kind, const RequestCheck& check,
                   IncomingOutcome& outcome);
    // Milliseconds left before the association request of the connection on this socket
    // is due; false for a socket that is not receiving one.
    bool timeLeft(int socket, long& milliseconds) const;
    // Cuts the connections still receiving for waits with this context and frees the
    // outcomes that no wait took, so that the context may go away.
    void drop(void* context);
    // The same for every wait (library release).
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        int watchSocket = -1; // a duplicate: cutting it never reaches a socket that reused the number
        ino_t identity = 0;   // of the accepted socket, which OnOpen is handed
        void* context = nullptr;
        std::string host; // the peer's numeric address
        Clock::time_point deadline;
        bool cut = false;
        bool dropped = false; // its outcome is not kept
        bool refused = false; // a host over its share: its request is read to be rejected
    };

    IncomingConnections() = default;
    // A program that ends without releasing the library still ends its connections' threads
    // and the watcher, instead of destroying a running thread.
    ~IncomingConnections();
    void accept(int listenSocket, const WaitKind& kind, const RequestCheck& check);
    // A nonempty refusal is why the request is rejected once it arrives.
    void receive(uint64_t id, int socket, WaitKind kind, RequestCheck check, Clock::time_point deadline,
                 std::string peer, std::string refusal);
    void finish(uint64_t id, const WaitKind& kind, IncomingOutcome outcome);
    bool take(const WaitKind& kind, IncomingOutcome& outcome);
    void watch();
    void cut(bool all, void* context);
    void wake();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<uint64_t, Pending> m_pending; // connections receiving their request
    uint64_t m_nextId = 1;
    std::deque<std::pair<WaitKind, IncomingOutcome>> m_outcomes;
    std::thread m_watcher;
    bool m_stopWatcher = false;
    int m_wakeSocket = -1; // an event descriptor that the waiting thread polls beside the listener
};

// Held around every creation of an accepting network: DCMTK reads the socket handed
// over to it from one process-wide value.
std::mutex& acceptingNetworkMutex();

} // namespace dicomkit
