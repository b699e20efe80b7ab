#include "dicomkit/net/IncomingConnections.h"

#include "dicomkit/net/Associations.h"
#include "dicomkit/net/ClosingConnections.h"
#include "dicomkit/net/ProviderAbort.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/ToolkitLog.h"
#include "dicomkit/net/SecureTransport.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/dul.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dicomkit {

namespace {

// A connection still receiving is cut this long after its deadline, so that the secure
// handshake's own wait, which ends at the deadline, reports the time-out first.
constexpr auto kCutGrace = std::chrono::seconds(2);

int configuredValue(IntParm parm, int fallback)
{
    int value = fallback;
    KitConfig::instance().getInt(parm, &value);
    return value;
}

// The peer's host name where the association reports it, looked up on the connection's own
// thread once its request has come. DCMTK's own lookup runs within the hand-over turn, where
// one slow answer of the name server (a lost one costs seconds) held up every connection behind
// it. Without a name the numeric address DCMTK wrote stays, as its own lookup leaves it.
void namePeer(int socket, T_ASC_Association* incoming)
{
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    char name[NI_MAXHOST] = {};
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&from), &length) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&from), length, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
        return;
    auto& field = incoming->params->DULparams.callingPresentationAddress;
    std::snprintf(field, sizeof field, "%s", name);
}

// The peer's numeric address without its port: connections are counted per host.
std::string peerHostText(const sockaddr_storage& from)
{
    char host[INET6_ADDRSTRLEN] = "?";
    if (from.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&from)->sin_addr, host, sizeof host);
    else if (from.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&from)->sin6_addr, host, sizeof host);
    return host;
}

std::string peerAddressText(const sockaddr_storage& from)
{
    if (from.ss_family == AF_INET)
        return peerHostText(from) + ":" + std::to_string(ntohs(reinterpret_cast<const sockaddr_in*>(&from)->sin_port));
    if (from.ss_family == AF_INET6)
        return "[" + peerHostText(from) +
               "]:" + std::to_string(ntohs(reinterpret_cast<const sockaddr_in6*>(&from)->sin6_port));
    return peerHostText(from);
}

// One host may hold this share of the pending connections, so that a host that floods the
// listener with silent connections leaves room for every other host's association.
int pendingPerHost(int bound)
{
    return std::max(1, bound / 4);
}

// Requests of hosts over their share read at once only to be rejected, a bound of their own:
// past it a connection is closed unread.
int refusalsInFlight(int bound)
{
    return 4 * bound;
}

// What the slave cap answers too: a transient refusal, which a sender may retry.
void rejectOverLimit(T_ASC_Association* incoming)
{
    T_ASC_RejectParameters rej = {ASC_RESULT_REJECTEDTRANSIENT, ASC_SOURCE_SERVICEPROVIDER_PRESENTATION_RELATED,
                                  ASC_REASON_SP_PRES_LOCALLIMITEXCEEDED};
    ASC_rejectAssociation(incoming, &rej);
}

ino_t socketIdentity(int socket)
{
    struct stat status {};
    return ::fstat(socket, &status) == 0 ? status.st_ino : 0;
}

void dropReceived(T_ASC_Association*& incoming)
{
    if (!incoming)
        return;
    ASC_dropSCPAssociation(incoming);
    ASC_destroyAssociation(&incoming);
}

// A request the listener cannot take is answered at once, as the upper layer's state machine
// has it before an association: a PDU of an unknown type or a malformed request with an
// A-ABORT of the service provider, unless the toolkit has already answered it (an A-ABORT for
// a PDU that has no place before a request, an A-ASSOCIATE-RJ for another protocol version).
// Each is one line naming the peer and the reason. True when the connection was answered and
// is to be closed; a read that timed out or a peer that hung up is not answered.
bool answerMalformed(const OFCondition& cond, T_ASC_Association* incoming, const std::string& peer)
{
    const int state = protocolState(incoming);
    const bool rejected = cond == DUL_UNSUPPORTEDPEERPROTOCOL;
    const bool toolkitAnswered = state == kAwaitingClose;
    const bool unanswered =
        state == kAwaitingRequest && cond.bad() && cond != DUL_READTIMEOUT && cond != DUL_NETWORKCLOSED;
    if (!toolkitAnswered && !unanswered)
        return false;
    std::string reason =
        cond.good() ? std::string("a PDU that has no place before the association request") : conditionLine(cond);
    if (unanswered) {
        const AbortReason code = cond.module() == OFM_dcmnet && cond.code() == DULC_UNRECOGNIZEDPDUTYPE
                                     ? AbortReason::UnrecognizedPdu
                                     : AbortReason::InvalidParameter;
        if (!sendProviderAbort(incoming, code))
            reason += " (the abort could not be sent)";
    }
    KitConfig::instance().log(MC_LOG_ERROR,
                              "Association request from " + peer + (rejected ? " rejected: " : " aborted: ") + reason);
    return true;
}

} // namespace

// The upper layer's rule: the request is due within the ARTIM time-out of the accept.
int artimSeconds()
{
    if (KitConfig::instance().isIntSet(ARTIM_TIMEOUT)) {
        const int seconds = configuredValue(ARTIM_TIMEOUT, kDefaultRequestSeconds);
        if (seconds > 0)
            return seconds;
    }
    return kDefaultRequestSeconds;
}

std::mutex& acceptingNetworkMutex()
{
    static std::mutex mutex;
    return mutex;
}

IncomingConnections& IncomingConnections::instance()
{
    static IncomingConnections connections;
    return connections;
}

MC_STATUS IncomingConnections::wait(int listenSocket, int timeout, const WaitKind& kind, const RequestCheck& check,
                                    IncomingOutcome& outcome)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_wakeSocket < 0)
            m_wakeSocket = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    // Accepting must never block: another process may take the connection first.
    const int flags = ::fcntl(listenSocket, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK))
        ::fcntl(listenSocket, F_SETFL, flags | O_NONBLOCK);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(timeout < 0 ? 0 : timeout);
    for (;;) {
        if (take(kind, outcome))
            return outcome.status;
        int ms = -1;
        if (timeout >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            ms = left < 0 ? 0 : static_cast<int>(left);
        }
        pollfd fds[2] = {{listenSocket, POLLIN, 0}, {m_wakeSocket, POLLIN, 0}};
        const int rc = ::poll(fds, m_wakeSocket < 0 ? 1 : 2, ms);
        if (rc < 0 && errno != EINTR)
            return MC_SYSTEM_ERROR;
        if (rc > 0 && m_wakeSocket >= 0 && (fds[1].revents & POLLIN)) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeSocket, &count, sizeof count);
        }
        if (rc > 0 && (fds[0].revents & (POLLERR | POLLNVAL)))
            return MC_LISTEN_FAILED;
        if (rc > 0 && (fds[0].revents & POLLIN))
            accept(listenSocket, kind, check);
        if (timeout >= 0 && Clock::now() >= end)
            return take(kind, outcome) ? outcome.status : MC_TIMEOUT;
    }
}

void IncomingConnections::accept(int listenSocket, const WaitKind& kind, const RequestCheck& check)
{
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    const int socket = ::accept4(listenSocket, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
    if (socket < 0)
        return;
    const std::string peer = peerAddressText(from);
    const std::string host = peerHostText(from);
    const int bound = std::max(1, configuredValue(MAX_PENDING_CONNECTIONS, 32));
    std::unique_lock<std::mutex> lock(m_mutex);
    long fromHost = 0;
    long receiving = 0;
    long refusing = 0;
    for (const auto& [id, entry] : m_pending) {
        refusing += entry.refused ? 1 : 0;
        receiving += entry.refused ? 0 : 1;
        fromHost += !entry.refused && entry.host == host ? 1 : 0;
    }
    const bool overall = receiving >= bound;
    const bool overShare = !overall && fromHost >= pendingPerHost(bound);
    const std::string reason = (overall ? std::to_string(bound) + " connections are"
                                        : std::to_string(fromHost) + " connections from " + host + " are") +
                               " still sending their association request (MAX_PENDING_CONNECTIONS)";
    if (overall || (overShare && refusing >= refusalsInFlight(bound))) {
        lock.unlock();
        KitConfig::instance().log(MC_LOG_ERROR, "Connection from " + peer + " refused: " + reason);
        ::close(socket);
        return;
    }
    Pending pending;
    pending.host = host;
    pending.refused = overShare;
    pending.watchSocket = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    pending.identity = socketIdentity(socket);
    pending.context = kind.context;
    pending.deadline = Clock::now() + std::chrono::seconds(artimSeconds());
    const uint64_t id = m_nextId++;
    m_pending[id] = pending;
    if (!m_watcher.joinable())
        m_watcher = std::thread(&IncomingConnections::watch, this);
    m_changed.notify_all();
    lock.unlock();
    try {
        std::thread(&IncomingConnections::receive, this, id, socket, kind, check, pending.deadline, peer,
                    overShare ? reason : std::string())
            .detach();
    } catch (const std::system_error&) {
        KitConfig::instance().log(MC_LOG_ERROR, "Connection from " + peer + " refused: no thread to receive it");
        ::close(socket);
        finish(id, kind, IncomingOutcome{});
    }
}

// The connection's own thread: DCMTK takes the accepted socket as handed over, runs the
// secure handshake and reads the association request within the deadline.
void IncomingConnections::receive(uint64_t id, int socket, WaitKind kind, RequestCheck check,
                                  Clock::time_point deadline, std::string peer, std::string refusal)
{
    T_ASC_Network* network = nullptr;
    T_ASC_Association* incoming = nullptr;
    bool handedOver = false;
    // The toolkit's own line on a request it cannot parse names no peer; the answer's does.
    ToolkitLogAside aside;
    std::unique_lock<std::mutex> handOver(acceptingNetworkMutex());
    // The time left is taken once the connection's turn has come: the request's read must end
    // at its deadline, however long the connections accepted before it held the turn.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
    const int seconds = left < 1 ? 1 : static_cast<int>(left);
    dcmExternalSocketHandle.set(socket);
    // The peer's name is looked up after the turn (namePeer), not within it.
    dcmDisableGethostbyaddr.set(OFTrue);
    OFCondition cond = ASC_initializeNetwork(NET_ACCEPTOR, 0, seconds, &network);
    SecureTransportLayer* layer = nullptr; // owned by the network
    if (cond.good()) {
        layer = new SecureTransportLayer;
        if (kind.secure)
            layer->setSecure(kind.functions, kind.context, std::string());
        layer->setOnConnection([&] {
            handedOver = true;
            dcmExternalSocketHandle.set(-1);
            handOver.unlock();
        });
        ASC_setTransportLayer(network, layer, 1);
        cond = ASC_receiveAssociation(network, &incoming, configuredValue(PDU_MAXIMUM_LENGTH, kDefaultPduLength),
                                      nullptr, nullptr, kind.secure ? OFTrue : OFFalse, DUL_NOBLOCK, seconds);
    }
    if (handOver.owns_lock()) {
        dcmExternalSocketHandle.set(-1);
        handOver.unlock();
    }
    if (!handedOver)
        ::close(socket);
    IncomingOutcome outcome;
    // A secure peer is the listener's to answer once its handshake is over; before that the
    // secure layer reports its own failures, a time-out among them.
    const bool handshaken = !kind.secure || (layer && layer->handshaken());
    const bool answered = handshaken && answerMalformed(cond, incoming, peer);
    if (!answered)
        aside.keep();
    if (answered) {
        ClosingConnections::instance().close(incoming, nullptr);
        incoming = nullptr;
    }
    // A peer that closes before its request arrives leaves an empty request behind.
    const bool noRequest = cond.bad() || !incoming ||
                           (ASC_countPresentationContexts(incoming->params) == 0 &&
                            std::string(incoming->params->DULparams.calledAPTitle).find_first_not_of(' ') ==
                                std::string::npos);
    // A peer that hangs up in time is refused nothing. A read still going at the deadline is cut
    // by the watcher when its own time-out comes later (a connection whose thread got its turn
    // late, on a loaded machine), and ends as a closed connection: it was dropped at the time-out
    // all the same, and is logged so.
    const bool overdue = noRequest && Clock::now() >= deadline;
    if (handshaken && !answered && (cond == DUL_READTIMEOUT || overdue))
        KitConfig::instance().log(MC_LOG_ERROR, "Connection from " + peer +
                                                    " dropped: no association request"
                                                    " within the ARTIM time-out (" +
                                                    std::string(OFCondition(DUL_READTIMEOUT).text()) + ")");
    if (noRequest) {
        dropReceived(incoming);
    } else if (!refusal.empty()) {
        rejectOverLimit(incoming);
        KitConfig::instance().log(MC_LOG_WARNING, "Association from " + peer +
                                                      " rejected: local limit of associations exceeded: " + refusal);
        ClosingConnections::instance().close(incoming, nullptr);
        incoming = nullptr;
    } else {
        namePeer(socket, incoming);
        outcome = check(incoming, kind, peer);
        incoming = nullptr;
    }
    if (outcome.association)
        outcome.association->ownNetwork = network;
    else if (network)
        ASC_dropNetwork(&network);
    finish(id, kind, std::move(outcome));
}

void IncomingConnections::finish(uint64_t id, const WaitKind& kind, IncomingOutcome outcome)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto it = m_pending.find(id);
    // A refused request leaves no outcome: the waits go on accepting.
    const bool dropped = it != m_pending.end() && (it->second.dropped || it->second.refused);
    if (!dropped)
        m_outcomes.emplace_back(kind, std::move(outcome));
    lock.unlock();
    // A dropped wait's context may go once this returns: nothing of it is kept.
    outcome.association.reset();
    lock.lock();
    if (it != m_pending.end()) {
        if (it->second.watchSocket >= 0)
            ::close(it->second.watchSocket);
        m_pending.erase(it);
    }
    m_changed.notify_all();
    wake();
}

bool IncomingConnections::take(const WaitKind& kind, IncomingOutcome& outcome)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_outcomes.begin(); it != m_outcomes.end(); ++it)
        if (it->first.sameAs(kind)) {
            outcome = std::move(it->second);
            m_outcomes.erase(it);
            return true;
        }
    return false;
}

bool IncomingConnections::timeLeft(int socket, long& milliseconds) const
{
    const ino_t identity = socketIdentity(socket);
    if (identity == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, pending] : m_pending)
        if (pending.identity == identity) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(pending.deadline - Clock::now()).count();
            milliseconds = left < 0 ? 0 : static_cast<long>(left);
            return true;
        }
    return false;
}

// Cuts each connection whose request is overdue: its reads end at once.
void IncomingConnections::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopWatcher) {
        Clock::time_point next = Clock::time_point::max();
        const Clock::time_point now = Clock::now();
        for (auto& [id, pending] : m_pending) {
            if (pending.cut)
                continue;
            if (pending.deadline + kCutGrace <= now) {
                ::shutdown(pending.watchSocket, SHUT_RDWR);
                pending.cut = true;
            } else {
                next = std::min(next, pending.deadline + kCutGrace);
            }
        }
        if (next == Clock::time_point::max())
            m_changed.wait(lock);
        else
            m_changed.wait_until(lock, next);
    }
}

void IncomingConnections::cut(bool all, void* context)
{
    std::deque<std::pair<WaitKind, IncomingOutcome>> gone;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto matches = [&](void* other) { return all || other == context; };
    for (auto& [id, pending] : m_pending)
        if (matches(pending.context)) {
            pending.dropped = true;
            if (!pending.cut && pending.watchSocket >= 0)
                ::shutdown(pending.watchSocket, SHUT_RDWR);
            pending.cut = true;
        }
    for (auto it = m_outcomes.begin(); it != m_outcomes.end();) {
        if (matches(it->first.context)) {
            gone.push_back(std::move(*it));
            it = m_outcomes.erase(it);
        } else {
            ++it;
        }
    }
    m_changed.wait(lock, [&] {
        for (const auto& [id, pending] : m_pending)
            if (matches(pending.context))
                return false;
        return true;
    });
    lock.unlock();
    gone.clear();
}

IncomingConnections::~IncomingConnections()
{
    clear();
    if (m_wakeSocket >= 0)
        ::close(m_wakeSocket);
}

void IncomingConnections::drop(void* context)
{
    cut(false, context);
}

void IncomingConnections::clear()
{
    cut(true, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopWatcher = true;
        m_changed.notify_all();
    }
    if (m_watcher.joinable())
        m_watcher.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopWatcher = false;
}

void IncomingConnections::wake()
{
    if (m_wakeSocket < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeSocket, &one, sizeof one);
}

} // namespace dicomkit
