// Connections the listener has answered with a refusal or an abort. The upper layer's rule
// after such an answer is to wait for the peer to close, and to close the connection itself
// when the ARTIM time-out ends; that wait runs here, on one thread for every such
// connection, so that no thread that accepts or serves others waits on a peer that keeps its
// socket open. Internal to the layer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

struct T_ASC_Association;
struct T_ASC_Network;

namespace dicomkit {

class ClosingConnections {
public:
    static ClosingConnections& instance();

    // Takes the association, whose answer has been sent, and the network it came on (may be
    // null): both are freed once the peer has closed, at the latest after the ARTIM time-out.
    void close(T_ASC_Association* association, T_ASC_Network* network);
    // Closes every connection still waiting at once (library release).
    void clear();
    // Connections still waiting for their peer to close.
    size_t waiting() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Closing {
        T_ASC_Association* association = nullptr;
        T_ASC_Network* network = nullptr;
        int socket = -1;
        Clock::time_point deadline;
    };

    ClosingConnections() = default;
    ~ClosingConnections() = default;
    void run();
    // Reads what is there; true once the peer has closed or the connection failed.
    static bool peerClosed(int socket);
    static void free(Closing& closing);
    void wake();

    mutable std::mutex m_mutex;
    std::vector<Closing> m_closing;
    std::thread m_thread;
    bool m_stop = false;
    int m_wakeSocket = -1;
};

} // namespace dicomkit
