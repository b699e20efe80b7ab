/*
 * Keeps the open associations under integer ids, the negotiation data per application and service,
 * and one listening network that is reused between calls. Associations are shared pointers, so an
 * entry taken out of the map lives until its last holder lets go, and its destructor then closes
 * the connection. The map and the negotiation data are guarded by m_mutex, which is held only for
 * the lookup or change itself.
 */
#include "dicomkit/net/Associations.h"

#include "dicomkit/net/ClosingConnections.h"
#include "dicomkit/net/IncomingConnections.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/net/SecureTransport.h"

#include <dcmtk/dcmnet/dulstruc.h>

#include <csignal>

namespace dicomkit {

Association::~Association()
{
    // Both pointers are handed over here, so the early return keeps them from being freed a second
    // time below.
    if (assoc && abortSent) {
        // The peer reads the abort and closes; the thread that freed this does not wait for it.
        ClosingConnections::instance().close(assoc, ownNetwork);
        return;
    }
    // The association is dropped and destroyed before the network it may run on.
    if (assoc) {
        ASC_dropSCPAssociation(assoc);
        ASC_destroyAssociation(&assoc);
    }
    if (ownNetwork)
        ASC_dropNetwork(&ownNetwork);
}

Associations& Associations::instance()
{
    static Associations associations;
    return associations;
}

int Associations::add(std::shared_ptr<Association> association)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int id = m_nextId++;
    // The id is set before the entry can be found by another thread. clear() does not reset
    // m_nextId, so an id from before it does not name a later association.
    association->id = id;
    m_associations[id] = std::move(association);
    return id;
}

std::shared_ptr<Association> Associations::find(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_associations.find(id);
    return it == m_associations.end() ? nullptr : it->second;
}

std::shared_ptr<Association> Associations::remove(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_associations.find(id);
    if (it == m_associations.end())
        return nullptr;
    // Keeping a reference across the erase means the destructor, which may do network work, does
    // not run under m_mutex.
    auto association = it->second;
    m_associations.erase(it);
    return association;
}

void Associations::clear()
{
    // Order matters: destroying associations can pass aborted ones to ClosingConnections, so that
    // is cleared only after them.
    IncomingConnections::instance().clear();
    std::map<int, std::shared_ptr<Association>> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping the map out lets the destructors run after m_mutex is released.
        gone.swap(m_associations);
        m_negotiation.clear();
    }
    gone.clear();
    ClosingConnections::instance().clear();
    std::lock_guard<std::mutex> listen(m_listenMutex);
    if (m_listenNetwork)
        ASC_dropNetwork(&m_listenNetwork); // owns the layer
    m_listenNetwork = nullptr;
    m_listenLayer = nullptr;
    m_listenPort = 0;
}

MC_STATUS Associations::listenNetwork(T_ASC_Network*& network, SecureTransportLayer*& layer)
{
    int port = 104;
    KitConfig::instance().getInt(TCPIP_LISTEN_PORT, &port);
    // A changed port reopens the listener: one open on 104 is dropped when the setting becomes
    // 11112. A new ARTIM timeout alone does not, as it is read only when a network is opened.
    if (m_listenNetwork && m_listenPort != port)
        ASC_dropNetwork(&m_listenNetwork);
    if (!m_listenNetwork) {
        int artim = 30;
        KitConfig::instance().getInt(ARTIM_TIMEOUT, &artim);
        // A peer that goes away must not end the process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        std::lock_guard<std::mutex> accepting(acceptingNetworkMutex());
        if (ASC_initializeNetwork(NET_ACCEPTOR, port, artim, &m_listenNetwork).bad()) {
            m_listenNetwork = nullptr;
            return MC_LISTEN_FAILED;
        }
        m_listenLayer = new SecureTransportLayer;
        // The 1 gives the layer to the network, which deletes it when dropped; m_listenLayer only
        // borrows it.
        ASC_setTransportLayer(m_listenNetwork, m_listenLayer, 1);
        m_listenPort = port;
    }
    network = m_listenNetwork;
    layer = m_listenLayer;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS Associations::listenSocket(unsigned int* socket) const
{
    if (!m_listenNetwork)
        return MC_LISTEN_FAILED;
    *socket = static_cast<unsigned int>(
        static_cast<PRIVATE_NETWORKKEY*>(m_listenNetwork->network)->networkSpecific.TCP.listenSocket);
    return MC_NORMAL_COMPLETION;
}

void Associations::setNegotiation(int applicationId, const std::string& service, std::vector<unsigned char> data)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_negotiation[{applicationId, service}] = std::move(data);
}

bool Associations::clearNegotiation(int applicationId, const std::string& service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_negotiation.erase({applicationId, service}) != 0;
}

bool Associations::negotiation(int applicationId, const std::string& service,
                               std::vector<unsigned char>& data) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The data is copied out under the lock, and left untouched when there is no entry. An entry
    // holding an empty vector still returns true.
    const auto it = m_negotiation.find({applicationId, service});
    if (it == m_negotiation.end())
        return false;
    data = it->second;
    return true;
}

void releaseNetwork()
{
    Associations::instance().clear();
}

} // namespace dicomkit
