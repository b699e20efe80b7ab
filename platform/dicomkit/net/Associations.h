// Open associations, known to callers by integer ids that are never reused, and the
// listening network shared by every wait. Internal to the layer.
#pragma once

#include "dicomkit/McNetworkTypes.h"
#include "dicomkit/internal/NetConfig.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmnet/assoc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dicomkit {

class SecureTransportLayer;

struct AcceptedService {
    MC_Service_Info info{};
    std::string serviceName;
};

// The request read last on an association, which a response answers.
struct LastRequest {
    bool valid = false;
    unsigned short messageId = 0;
    unsigned short command = 0;
    T_ASC_PresentationContextID presentationContext = 0;
    std::string sopClassUid;
    std::string sopInstanceUid;
};

struct Association {
    int id = 0;
    int applicationId = 0;
    bool requestor = false;
    bool secure = false;
    bool answered = false;     // acceptor: accepted or rejected
    bool released = false;     // the peer released or aborted
    bool abortSent = false;    // the layer aborted it: closed once the peer has gone
    T_ASC_Network* ownNetwork = nullptr; // requester's network
    T_ASC_Association* assoc = nullptr;
    std::string serviceList;
    std::string remoteHost;
    int remotePort = 0;
    std::string peerAddress; // acceptor: the peer's numeric address and port, for the log
    std::vector<AcceptedService> accepted;
    size_t cursor = 0;
    std::map<std::string, std::vector<unsigned char>> negotiationReceived;
    LastRequest lastRequest;
    std::unique_ptr<DcmDataset> pending; // the rest of a message read to a tag
    int pendingMessageId = 0;
    uint32_t pendingFrom = 0;            // the tag the pending rest starts at
    std::string lastServiceName;         // what MC_Read_Message hands out
    std::vector<unsigned char> negotiationOut;
    std::mutex use;                      // one call at a time on this association

    ~Association();
};

class Associations {
public:
    static Associations& instance();

    int add(std::shared_ptr<Association> association);
    std::shared_ptr<Association> find(int id);
    std::shared_ptr<Association> remove(int id);
    void clear();

    // The listening network on the configured port, made at the first wait.
    MC_STATUS listenNetwork(T_ASC_Network*& network, SecureTransportLayer*& layer);
    std::mutex& listenMutex() { return m_listenMutex; }
    // The socket of the listening network; the listen mutex is held by the caller.
    MC_STATUS listenSocket(unsigned int* socket) const;

    // Extended negotiation data that applications set per service.
    void setNegotiation(int applicationId, const std::string& service, std::vector<unsigned char> data);
    bool clearNegotiation(int applicationId, const std::string& service);
    bool negotiation(int applicationId, const std::string& service, std::vector<unsigned char>& data) const;

private:
    Associations() = default;
    mutable std::mutex m_mutex;
    int m_nextId = 1;
    std::map<int, std::shared_ptr<Association>> m_associations;
    std::map<std::pair<int, std::string>, std::vector<unsigned char>> m_negotiation;

    std::mutex m_listenMutex; // held by the thread that waits
    T_ASC_Network* m_listenNetwork = nullptr;
    SecureTransportLayer* m_listenLayer = nullptr;
    int m_listenPort = 0;
};

// Frees the associations and the listening network (library release).
void releaseNetwork();

} // namespace dicomkit
