/*
 * Opens, awaits, answers, closes and queries DICOM associations through DCMTK. Opening and waiting
 * both end by adding an Association record to the Associations registry, and the id they hand out
 * is what later calls use to look the record up. An outgoing association is negotiated at once and
 * marked answered; an incoming one has its contexts chosen by checkRequest on its connection's
 * thread and stays unanswered until it is accepted, rejected, closed or aborted. Calls that work
 * on a record hold its `use` mutex, and its `answered` and `released` flags decide what closing or
 * aborting still sends to the peer.
 */
#include "dicomkit/McAssociation.h"
#include "dicomkit/McOpenRequest.h"
#include "dicomkit/McStatus.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/internal/Applications.h"
#include "dicomkit/net/Associations.h"
#include "dicomkit/net/ClosingConnections.h"
#include "dicomkit/net/ContextProposal.h"
#include "dicomkit/net/IncomingConnections.h"
#include "dicomkit/net/OpenProblem.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/NetConfig.h"
#include "dicomkit/net/SecureTransport.h"
#include "dicomkit/net/SocketOptions.h"
#include "dicomkit/internal/XferTable.h"

#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/dul.h>
#include <dcmtk/dcmnet/extneg.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <mutex>

using namespace dicomkit;

namespace {

// The status of getInt is not looked at: the fallback stands whenever getInt leaves the value
// untouched.
int configured(IntParm parm, int fallback)
{
    int value = fallback;
    KitConfig::instance().getInt(parm, &value);
    return value;
}

bool configuredBool(BoolParm parm)
{
    int value = 0;
    KitConfig::instance().getBool(parm, &value);
    return value != 0;
}

// Strips spaces at both ends but no other white space, because application titles may come padded
// with spaces. A null pointer and a text of spaces alone both give an empty string; "  STORE 1 "
// gives "STORE 1", the inner space kept.
std::string trimmed(const char* text)
{
    std::string value = text ? text : "";
    const auto begin = value.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return value.substr(begin, value.find_last_not_of(' ') - begin + 1);
}

// Fills a fixed-size field of a public structure. Text that does not fit is cut to size - 1
// characters without notice, and the last byte is set by hand because strncpy writes no terminator
// then. The size must be at least 1, or size - 1 wraps around.
void copyText(char* target, size_t size, const std::string& text)
{
    std::strncpy(target, text.c_str(), size - 1);
    target[size - 1] = '\0';
}

// With neither flag set the result is the default role, which proposes no role selection, so the
// standard roles hold: the requestor is SCU and the acceptor SCP.
T_ASC_SC_ROLE roleOf(int scu, int scp)
{
    if (scu && scp)
        return ASC_SC_ROLE_SCUSCP;
    if (scu)
        return ASC_SC_ROLE_SCU;
    if (scp)
        return ASC_SC_ROLE_SCP;
    return ASC_SC_ROLE_DEFAULT;
}

// Turns a negotiated role back into two flags. Explicit roles give the same flags on both sides;
// only the default role depends on the side, giving SCU to the requestor and SCP to the acceptor.
void rolesOf(T_ASC_SC_ROLE role, bool requestor, int& scu, int& scp)
{
    switch (role) {
    case ASC_SC_ROLE_SCU:
        scu = 1;
        scp = 0;
        break;
    case ASC_SC_ROLE_SCP:
        scu = 0;
        scp = 1;
        break;
    case ASC_SC_ROLE_SCUSCP:
        scu = 1;
        scp = 1;
        break;
    default:
        scu = requestor ? 1 : 0;
        scp = requestor ? 0 : 1;
        break;
    }
}

// Expects a context read after its acceptance: the accepted transfer syntax and the accepted role
// are filled in only then. This is why negotiateContexts reads the context a second time before it
// calls this.
MC_Service_Info serviceInfo(const ServiceDef& service, const T_ASC_PresentationContext& pc, bool requestor)
{
    MC_Service_Info info{};
    copyText(info.ServiceName, sizeof info.ServiceName, service.name);
    copyText(info.SOPClassUID, sizeof info.SOPClassUID, pc.abstractSyntax);
    copyText(info.SyntaxUID, sizeof info.SyntaxUID, pc.acceptedTransferSyntax);
    info.SyntaxType = static_cast<TRANSFER_SYNTAX>(codeFromUid(pc.acceptedTransferSyntax));
    info.PresentationContextID = pc.presentationContextID;
    rolesOf(pc.acceptedRole, requestor, info.ScuRole, info.ScpRole);
    return info;
}

// Extended negotiation items the peer sent, keyed by our service names.
void keepNegotiation(Association& a, SOPClassExtendedNegotiationSubItemList* list,
                     const std::vector<ServiceDef>& services)
{
    // Cleared before the null check, so that a peer that sent no items leaves an empty map rather
    // than older entries.
    a.negotiationReceived.clear();
    if (!list)
        return;
    for (SOPClassExtendedNegotiationSubItem* item : *list) {
        // No break after a match: several services of the list may share one SOP class, and each
        // of their names gets the bytes. They are copied, since the item stays in the
        // association's parameters.
        for (const ServiceDef& service : services) {
            if (service.sopClassUid == item->sopClassUID.c_str()) {
                a.negotiationReceived[service.name].assign(item->serviceClassAppInfo,
                                                           item->serviceClassAppInfo + item->serviceClassAppInfoLength);
            }
        }
    }
}

// Builds the items to send from what the application set for each service, and returns null when
// there is nothing to send. With `only` given, a service is skipped unless the peer sent an item
// for it, so that an acceptor answers just what was asked. The list is allocated here and the
// caller hands it on to the association parameters.
SOPClassExtendedNegotiationSubItemList* negotiationItems(int applicationId, const std::vector<ServiceDef>& services,
                                                         const std::map<std::string, std::vector<unsigned char>>* only)
{
    SOPClassExtendedNegotiationSubItemList* list = nullptr;
    for (const ServiceDef& service : services) {
        if (only && only->count(service.name) == 0)
            continue;
        std::vector<unsigned char> data;
        if (!Associations::instance().negotiation(applicationId, service.name, data) || data.empty())
            continue;
        // Created with the first item, so that a null result means that no extended negotiation
        // takes place, rather than an empty list being sent.
        if (!list)
            list = new SOPClassExtendedNegotiationSubItemList;
        auto* item = new SOPClassExtendedNegotiationSubItem;
        item->sopClassUID = service.sopClassUid.c_str();
        // The item's length is a 16-bit number. Clipping comes before the cast, because a plain
        // cast of 65536 would give 0.
        item->serviceClassAppInfoLength = static_cast<unsigned short>(std::min<size_t>(data.size(), 0xFFFF));
        item->serviceClassAppInfo = new unsigned char[item->serviceClassAppInfoLength];
        std::memcpy(item->serviceClassAppInfo, data.data(), item->serviceClassAppInfoLength);
        list->push_back(item);
    }
    return list;
}

// Translates a failed request into a status. Condition codes are unique only within a DCMTK
// module, so the module is compared before the code is. On a secure open, a peer abort and the
// codes not listed here are reported as a failed secure connection, since a failing handshake can
// show itself in either way.
MC_STATUS openStatus(const OFCondition& cond, bool secure)
{
    if (cond.module() != OFM_dcmnet)
        return MC_NETWORK_ERROR;
    switch (cond.code()) {
    case DULC_ASSOCIATIONREJECTED:
        return MC_ASSOCIATION_REJECTED;
    case DULC_TLSERROR:
        return MC_SECURE_CONNECTION_FAILED;
    case DULC_TCPINITERROR:
    case DULC_UNKNOWNHOST:
        return MC_CONNECT_FAILED;
    case DULC_READTIMEOUT:
        return MC_TIMEOUT;
    case DULC_PEERABORTEDASSOCIATION:
        return secure ? MC_SECURE_CONNECTION_FAILED : MC_ASSOCIATION_ABORTED;
    default:
        return secure ? MC_SECURE_CONNECTION_FAILED : MC_NETWORK_ERROR;
    }
}

// The toolkit takes its connect time-out from one process-wide value when it connects: the
// value and the request go together, one open at a time, so that each association connects
// with its own time-out.
std::mutex& connectLock()
{
    static std::mutex lock;
    return lock;
}

// What one open asks beyond the service list, and what it tells of a failure.
struct OpenExtras {
    // A negative value means the configured CONNECT_TIMEOUT; 0 counts as given and is passed on as
    // it is.
    int connectTimeout = -1;
    const MC_Proposed_Use* uses = nullptr;
    int useCount = 0;
    bool namedServicesOnly = false;
    // Where the text about a failure goes; when null, no text is made.
    std::string* problem = nullptr;
};

// Opens in four stages: settle the address and service list, build the parameters, send the
// request, and record what the peer accepted. The id is written only when everything succeeded.
// Null `functions` mean plain TCP, and `context` is then unused.
MC_STATUS openAssociation(int applicationId, int* associationId, const char* remoteTitle, int* remotePort,
                          const char* remoteHost, const char* serviceListName, SecureSocketFunctions* functions,
                          void* context, const OpenExtras& extras)
{
    if (!associationId || !remoteTitle)
        return MC_NULL_POINTER_PARM;
    Application application;
    MC_STATUS status = Applications::instance().find(applicationId, application);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    const std::string title = trimmed(remoteTitle);
    // DICOM limits an application entity title to 16 characters. The check follows the trimming,
    // so that padding does not count.
    if (title.empty() || title.size() > 16)
        return MC_INVALID_APPLICATION_TITLE;
    RemoteAE remote;
    // The result is not checked, because a caller may give host, port and service list itself.
    // Each argument replaces the configured value on its own: with a host given but port 0, the
    // port still comes from the configuration. The range check below catches whatever neither
    // source supplied.
    NetConfig::instance().remoteAE(title, remote);
    const std::string host = (remoteHost && *remoteHost) ? remoteHost : remote.host;
    const int port = (remotePort && *remotePort != 0) ? *remotePort : remote.port;
    const std::string listName = (serviceListName && *serviceListName) ? serviceListName : remote.serviceList;
    if (host.empty() || port <= 0 || port > 65535)
        return MC_INVALID_REMOTE_AE;
    std::vector<ServiceDef> services;
    status = NetConfig::instance().serviceList(listName, services);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    size_t needed = 0;
    // Each proposed context names its service by index into `services`, so that vector must keep
    // its order and contents until the answers have been read.
    const std::vector<ProposedContext> contexts =
        proposeContexts(services, extras.uses, extras.useCount, extras.namedServicesOnly, needed);
    if (contexts.empty()) {
        // An empty result has more than one cause; a text of its own is written only for a list
        // that needs more contexts than fit. For the others MC_Open_Association_Request falls back
        // on the message of the status.
        if (extras.problem && needed > kMaxProposedContexts)
            *extras.problem = "service list \"" + listName + "\" needs " + std::to_string(needed) +
                              " presentation contexts; an association holds at most " +
                              std::to_string(kMaxProposedContexts);
        return MC_INVALID_SERVICE_LIST_NAME;
    }

    // Writing to a connection that the peer has closed raises SIGPIPE, which by default ends the
    // process. Once it is ignored, the write fails with an error that can be handled. The setting
    // holds for the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    auto a = std::make_shared<Association>();
    a->applicationId = applicationId;
    a->requestor = true;
    a->secure = functions != nullptr;
    a->serviceList = listName;
    a->remoteHost = host;
    a->remotePort = port;
    // Each open has a network of its own, so that its time-out and transport layer affect no other
    // association. Port 0 goes with the requestor role, which does not listen.
    if (ASC_initializeNetwork(NET_REQUESTOR, 0, configured(ARTIM_TIMEOUT, 30), &a->ownNetwork).bad())
        return MC_NETWORK_ERROR;
    if (functions) {
        // The layer must be in place before the request below, which connects through it. The
        // final argument 1 makes the network the owner of the layer, so it is not deleted here.
        auto* layer = new SecureTransportLayer;
        layer->setSecure(*functions, context, host);
        ASC_setTransportLayer(a->ownNetwork, layer, 1);
    }
    T_ASC_Parameters* params = nullptr;
    ASC_createAssociationParameters(&params, configured(PDU_MAXIMUM_LENGTH, kDefaultPduLength));
    ASC_setAPTitles(params, application.aeTitle.c_str(), title.c_str(), nullptr);
    // The toolkit expects the peer's address as one text, host and port joined by a colon, such as
    // "archive:104". The same text goes into the description of a failure.
    const std::string address = host + ":" + std::to_string(port);
    ASC_setPresentationAddresses(params, "localhost", address.c_str());
    ASC_setTransportLayerType(params, a->secure ? OFTrue : OFFalse);
    // DICOM requires odd context ids, so they run 1, 3, 5 and so on: contexts[n] gets id 2n + 1.
    // The reading of the answers below relies on this to find the service again.
    T_ASC_PresentationContextID pcId = 1;
    for (const ProposedContext& proposed : contexts) {
        const ServiceDef& service = services[proposed.service];
        std::vector<std::string> uids;
        for (int code : proposed.syntaxes)
            uids.push_back(DcmXfer(xferFromCode(code)).getXferID());
        // The pointers are collected in a second loop, once `uids` has stopped growing. Taken
        // while it grew, they could be left dangling, since a reallocation moves the strings.
        std::vector<const char*> list;
        for (const std::string& uid : uids)
            list.push_back(uid.c_str());
        ASC_addPresentationContext(params, pcId, service.sopClassUid.c_str(), list.data(),
                                   static_cast<int>(list.size()), roleOf(service.scuRole, service.scpRole));
        pcId = static_cast<T_ASC_PresentationContextID>(pcId + 2);
    }
    if (auto* ext = negotiationItems(applicationId, services, nullptr))
        ASC_setRequestedExtNegList(params, ext);

    OFCondition cond = EC_Normal;
    {
        std::lock_guard<std::mutex> hold(connectLock());
        // Must be set under the lock and before the request, because the toolkit reads it while
        // connecting. The time to wait for the peer's answer is separate: it is the last argument
        // of the request.
        dcmConnectionTimeout.set(extras.connectTimeout >= 0 ? extras.connectTimeout : configured(CONNECT_TIMEOUT, 15));
        cond = ASC_requestAssociation(a->ownNetwork, params, &a->assoc, nullptr, nullptr, DUL_NOBLOCK,
                                      configured(ASSOC_REPLY_TIMEOUT, 15));
    }
    if (cond.bad()) {
        if (extras.problem)
            *extras.problem = openProblem(cond, a->assoc ? a->assoc->params : params, address);
        // Once an association exists it holds the parameters, and they go with it. Only when none
        // was made are they still ours to destroy; doing so in both cases would free them twice.
        // The text above reads them, so it has to come first.
        if (!a->assoc)
            ASC_destroyAssociationParameters(&params);
        return openStatus(cond, a->secure);
    }
    applySocketOptions(a->assoc);
    const int count = ASC_countPresentationContexts(a->assoc->params);
    for (int i = 0; i < count; ++i) {
        T_ASC_PresentationContext pc;
        ASC_getPresentationContext(a->assoc->params, i, &pc);
        // Refused contexts are passed over. If the peer refused them all, the open still succeeds
        // with an empty `accepted`, and MC_Get_First_Acceptable_Service then gives
        // MC_NO_MORE_SERVICES.
        if (pc.resultReason != ASC_P_ACCEPTANCE)
            continue;
        // Undoes the numbering used for the proposal: id 7 gives (7 - 1) / 2 = 3, that is
        // contexts[3]. The bound is checked because an index past the end would read outside the
        // vector.
        const size_t index = static_cast<size_t>(pc.presentationContextID - 1) / 2;
        if (index >= contexts.size())
            continue;
        const ServiceDef& service = services[contexts[index].service];
        AcceptedService accepted;
        accepted.serviceName = service.name;
        accepted.info = serviceInfo(service, pc, true);
        a->accepted.push_back(accepted);
    }
    SOPClassExtendedNegotiationSubItemList* received = nullptr;
    ASC_getAcceptedExtNegList(a->assoc->params, &received);
    keepNegotiation(*a, received, services);
    // An outgoing association has nothing left to answer. The flag makes MC_Close_Association
    // release it instead of rejecting it.
    a->answered = true;
    *associationId = Associations::instance().add(a);
    return MC_NORMAL_COMPLETION;
}

// Sends the refusal only; closing the connection is left to closeRefused. The meaning of a reason
// depends on its source, so congestion and an exceeded local limit must name the presentation side
// of the service provider, while the other reasons come from the service user.
void reject(T_ASC_Association* assoc, T_ASC_RejectParametersResult result, T_ASC_RejectParametersReason reason)
{
    T_ASC_RejectParameters rej = {result, ASC_SOURCE_SERVICEUSER, reason};
    if (reason == ASC_REASON_SP_PRES_TEMPORARYCONGESTION || reason == ASC_REASON_SP_PRES_LOCALLIMITEXCEEDED)
        rej.source = ASC_SOURCE_SERVICEPROVIDER_PRESENTATION_RELATED;
    ASC_rejectAssociation(assoc, &rej);
}

// A refused association's connection is closed once its peer has read the refusal and gone,
// on the thread that closes them all: the caller, often the loop that accepts every peer,
// never waits on a peer that keeps its socket open.
void closeRefused(T_ASC_Association*& assoc, T_ASC_Network*& network)
{
    ClosingConnections::instance().close(assoc, network);
    // Both references are cleared because the closing thread now has the objects. The caller's
    // Association record, where there is one, must not touch or free them again.
    assoc = nullptr;
    network = nullptr;
}

// Closes the connection without sending any answer and frees the association. The reference is
// null afterwards, and a null one is accepted.
void dropIncoming(T_ASC_Association*& assoc)
{
    if (!assoc)
        return;
    ASC_dropSCPAssociation(assoc);
    ASC_destroyAssociation(&assoc);
}

// Accepts each proposed context whose SOP class is a service of the list, with the
// first syntax of the service's list that the peer proposed.
void negotiateContexts(Association& a, const std::vector<ServiceDef>& services)
{
    T_ASC_Parameters* params = a.assoc->params;
    const int count = ASC_countPresentationContexts(params);
    for (int i = 0; i < count; ++i) {
        T_ASC_PresentationContext pc;
        ASC_getPresentationContext(params, i, &pc);
        // The first service with this SOP class decides alone. If none of its syntaxes was
        // proposed the context is refused, even if a later service of the same class would have
        // matched.
        const ServiceDef* match = nullptr;
        for (const ServiceDef& service : services)
            if (service.sopClassUid == pc.abstractSyntax) {
                match = &service;
                break;
            }
        if (!match) {
            ASC_refusePresentationContext(params, pc.presentationContextID, ASC_P_ABSTRACTSYNTAXNOTSUPPORTED);
            continue;
        }
        // The service's own order of syntaxes wins over the peer's: with A, B in the service and
        // B, A proposed, A is chosen. `uid` ends with each turn of the loop, so the match is
        // copied to `chosenUid`, which lives until the context has been accepted.
        const char* chosen = nullptr;
        std::string chosenUid;
        for (int code : match->syntaxes) {
            const std::string uid = DcmXfer(xferFromCode(code)).getXferID();
            for (int t = 0; t < pc.transferSyntaxCount && !chosen; ++t)
                if (uid == pc.proposedTransferSyntaxes[t]) {
                    chosenUid = uid;
                    chosen = chosenUid.c_str();
                }
            if (chosen)
                break;
        }
        if (!chosen) {
            ASC_refusePresentationContext(params, pc.presentationContextID, ASC_P_TRANSFERSYNTAXESNOTSUPPORTED);
            continue;
        }
        // A proposed role is granted as far as the service allows it.
        T_ASC_SC_ROLE role = ASC_SC_ROLE_DEFAULT;
        if (pc.proposedRole != ASC_SC_ROLE_DEFAULT) {
            // SCU is withheld only from a service marked SCP alone, whereas SCP needs the
            // service's SCP flag. A service with neither flag, asked for both roles, thus grants
            // SCU. A service with only SCP, asked for SCU, grants nothing, and the role falls back
            // to the default.
            const bool scu = (pc.proposedRole == ASC_SC_ROLE_SCU || pc.proposedRole == ASC_SC_ROLE_SCUSCP) &&
                             (match->scuRole || !match->scpRole);
            const bool scp =
                (pc.proposedRole == ASC_SC_ROLE_SCP || pc.proposedRole == ASC_SC_ROLE_SCUSCP) && match->scpRole;
            role = roleOf(scu, scp);
        }
        ASC_acceptPresentationContext(params, pc.presentationContextID, chosen, role);
        T_ASC_PresentationContext accepted;
        // `pc` was copied before the acceptance and lacks its result, so the context is read again
        // for the accepted syntax and role.
        ASC_getPresentationContext(params, i, &accepted);
        AcceptedService entry;
        entry.serviceName = match->name;
        entry.info = serviceInfo(*match, accepted, false);
        a.accepted.push_back(entry);
    }
}

// Checks a request received on a connection's own thread: the called title must be
// registered and some proposed context must be in the wait's service list.
IncomingOutcome checkRequest(T_ASC_Association* incoming, const WaitKind& kind, const std::string& peer)
{
    IncomingOutcome outcome;
    applySocketOptions(incoming);
    std::vector<ServiceDef> services;
    // The wait passes only the list's name, so the services are looked up here again. If that
    // fails the peer gets no answer, the connection is dropped, and the outcome keeps its initial
    // status MC_NEGOTIATION_ABORTED.
    if (NetConfig::instance().serviceList(kind.serviceList, services) != MC_NORMAL_COMPLETION) {
        dropIncoming(incoming);
        return outcome;
    }
    Application application;
    const std::string called = trimmed(incoming->params->DULparams.calledAPTitle);
    if (Applications::instance().findByTitle(called, configuredBool(ACCEPT_ANY_APPLICATION_TITLE), application) !=
        MC_NORMAL_COMPLETION) {
        KitConfig::instance().log(MC_LOG_WARNING,
                                  "Association from " + peer + " to unknown AE title \"" + called + "\" rejected");
        reject(incoming, ASC_RESULT_REJECTEDPERMANENT, ASC_REASON_SU_CALLEDAETITLENOTRECOGNIZED);
        // No Association record exists yet and so there is no network to hand over; closeRefused
        // takes a reference and needs a variable to clear.
        T_ASC_Network* none = nullptr;
        closeRefused(incoming, none);
        outcome.status = MC_ASSOCIATION_REJECTED;
        return outcome;
    }
    auto a = std::make_shared<Association>();
    // From here on the record holds the association, which is why the later refusal passes
    // a->assoc and not `incoming`: clearing it there keeps the record from using a connection that
    // has been handed over.
    a->assoc = incoming;
    a->applicationId = application.id;
    a->secure = kind.secure;
    a->serviceList = kind.serviceList;
    a->remoteHost = incoming->params->DULparams.callingPresentationAddress;
    a->peerAddress = peer;
    // For an accepted association the remote port is recorded as the configured listening port, or
    // 0 if getInt supplies none. The port the peer really connected from is only in `peerAddress`.
    int port = 0;
    KitConfig::instance().getInt(TCPIP_LISTEN_PORT, &port);
    a->remotePort = port;
    negotiateContexts(*a, services);
    // One accepted context is enough to go on; the refused ones are reported to the peer in the
    // acknowledgement.
    if (a->accepted.empty()) {
        KitConfig::instance().log(MC_LOG_WARNING, "Association from " + peer + " proposing no service of list \"" +
                                                      kind.serviceList + "\" rejected");
        reject(a->assoc, ASC_RESULT_REJECTEDPERMANENT, ASC_REASON_SU_NOREASON);
        closeRefused(a->assoc, a->ownNetwork);
        outcome.status = MC_ASSOCIATION_REJECTED;
        return outcome;
    }
    SOPClassExtendedNegotiationSubItemList* received = nullptr;
    ASC_getRequestedExtNegList(a->assoc->params, &received);
    keepNegotiation(*a, received, services);
    // Nothing has been sent to the peer at this point. The chosen contexts rest in the parameters
    // until MC_Accept_Association acknowledges them, and `answered` stays false.
    outcome.status = MC_NORMAL_COMPLETION;
    outcome.applicationId = application.id;
    outcome.association = std::move(a);
    return outcome;
}

// Shared by the plain and the secure wait; null `functions` mean plain TCP. The output parameters
// are written only when an association arrived, not after a time-out or a rejected request.
MC_STATUS waitForAssociation(const char* serviceListName, int timeout, int* applicationId, int* associationId,
                             SecureSocketFunctions* functions, void* context)
{
    if (!serviceListName || !associationId)
        return MC_NULL_POINTER_PARM;
    // The services themselves are not used here: the lookup makes a wrong list name fail before
    // the listening socket is touched.
    std::vector<ServiceDef> services;
    MC_STATUS status = NetConfig::instance().serviceList(serviceListName, services);
    if (status != MC_NORMAL_COMPLETION)
        return status;

    // Held during the whole wait, so that one thread at a time accepts on the socket. Another
    // wait, or MC_Get_Listen_Socket, blocks here until this one ends.
    std::unique_lock<std::mutex> listening(Associations::instance().listenMutex());
    T_ASC_Network* network = nullptr;
    SecureTransportLayer* layer = nullptr;
    status = Associations::instance().listenNetwork(network, layer);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    unsigned int listenSocket = 0;
    status = Associations::instance().listenSocket(&listenSocket);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    WaitKind kind;
    kind.serviceList = serviceListName;
    kind.secure = functions != nullptr;
    if (functions)
        kind.functions = *functions;
    // The context is part of what tells waits apart: a queued association is meant for a wait with
    // the same list, security and context. It is also the key by which MC_End_Pending_Associations
    // finds its connections.
    kind.context = context;
    IncomingOutcome outcome;
    // checkRequest is passed on rather than called: it runs on the thread of each connection, so
    // it may not rely on anything local to this function.
    status = IncomingConnections::instance().wait(static_cast<int>(listenSocket), timeout, kind, checkRequest, outcome);
    // The outcome is already ours, so the next wait can start while this one is registered.
    listening.unlock();
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (applicationId)
        *applicationId = outcome.applicationId;
    *associationId = Associations::instance().add(std::move(outcome.association));
    return MC_NORMAL_COMPLETION;
}

} // namespace

MC_STATUS MC_Open_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                              int* remotePort, const char* remoteHostName, const char* serviceListName)
{
    return guarded([&]() -> MC_STATUS {
        return openAssociation(applicationId, associationId, remoteApplicationTitle, remotePort, remoteHostName,
                               serviceListName, nullptr, nullptr, OpenExtras());
    });
}

// Like MC_Open_Association, but with a connect time-out for this call alone. A negative one gives
// the configured value.
MC_STATUS MC_Open_Association_Timed(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                    int* remotePort, const char* remoteHostName, const char* serviceListName,
                                    int connectTimeout)
{
    return guarded([&]() -> MC_STATUS {
        OpenExtras extras;
        extras.connectTimeout = connectTimeout;
        return openAssociation(applicationId, associationId, remoteApplicationTitle, remotePort, remoteHostName,
                               serviceListName, nullptr, nullptr, extras);
    });
}

MC_STATUS MC_Open_Association_Request(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                      int* remotePort, const char* remoteHostName, const char* serviceListName,
                                      MC_Open_Request* request)
{
    return guarded([&]() -> MC_STATUS {
        // No uses at all is valid, and `Uses` may then be null. A negative count is reported with
        // the same status as a missing pointer. When `request` itself is refused here, its Problem
        // field is left unwritten.
        if (!request || (request->UseCount > 0 && !request->Uses) || request->UseCount < 0)
            return MC_NULL_POINTER_PARM;
        std::string problem;
        OpenExtras extras;
        extras.connectTimeout = request->ConnectTimeout;
        extras.uses = request->Uses;
        extras.useCount = request->UseCount;
        extras.namedServicesOnly = request->NamedServicesOnly != 0;
        extras.problem = &problem;
        const MC_STATUS status = openAssociation(applicationId, associationId, remoteApplicationTitle, remotePort,
                                                 remoteHostName, serviceListName, nullptr, nullptr, extras);
        // openAssociation writes a text only for a list needing too many contexts and for a failed
        // request. Other failures, such as an invalid title, get the general message of their
        // status, so that a failure does not come back without a text.
        if (status != MC_NORMAL_COMPLETION && problem.empty())
            problem = MC_Error_Message(status);
        // Written on success too, as an empty string, so that a request structure used again does
        // not keep the problem of an earlier call.
        copyText(request->Problem, sizeof request->Problem, status == MC_NORMAL_COMPLETION ? std::string() : problem);
        return status;
    });
}

MC_STATUS MC_Open_Secure_Association(int applicationId, int* associationId, const char* remoteApplicationTitle,
                                     int* remotePort, const char* remoteHostName, const char* serviceListName,
                                     SecureSocketFunctions* functions, void* applicationContext)
{
    return guarded([&]() -> MC_STATUS {
        // The four functions are required before anything is opened. The application context is
        // not checked and may be null.
        if (!functions || !functions->SecureOpen || !functions->SecureRead || !functions->SecureWrite ||
            !functions->SecureClose)
            return MC_NULL_POINTER_PARM;
        return openAssociation(applicationId, associationId, remoteApplicationTitle, remotePort, remoteHostName,
                               serviceListName, functions, applicationContext, OpenExtras());
    });
}

MC_STATUS MC_Wait_For_Association(const char* serviceListName, int timeout, int* applicationId, int* associationId)
{
    return guarded([&]() -> MC_STATUS {
        return waitForAssociation(serviceListName, timeout, applicationId, associationId, nullptr, nullptr);
    });
}

MC_STATUS MC_Wait_For_Secure_Association(const char* serviceListName, int timeout, int* applicationId,
                                         int* associationId, SecureSocketFunctions* functions, void* applicationContext)
{
    return guarded([&]() -> MC_STATUS {
        // The check for null also keeps the call secure: waitForAssociation takes null functions
        // to mean plain TCP and would accept unencrypted connections.
        if (!functions || !functions->SecureOpen || !functions->SecureRead || !functions->SecureWrite ||
            !functions->SecureClose)
            return MC_NULL_POINTER_PARM;
        return waitForAssociation(serviceListName, timeout, applicationId, associationId, functions,
                                  applicationContext);
    });
}

MC_STATUS MC_Accept_Association(int associationId)
{
    return guarded([&]() -> MC_STATUS {
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        // The shared pointer keeps the record alive even if another thread removes its id
        // meanwhile, and the lock keeps two calls from answering the same association.
        std::lock_guard<std::mutex> use(a->use);
        // Only an incoming association that has had no answer can be accepted. A second accept, or
        // one after a rejection, is treated as an unknown id.
        if (a->requestor || a->answered)
            return MC_INVALID_ASSOC_ID;
        std::vector<ServiceDef> services;
        NetConfig::instance().serviceList(a->serviceList, services);
        // Limited to the services for which the peer sent an item, and among those to the ones for
        // which the application has set data. It must come before the acknowledgement, which
        // carries the items.
        if (auto* ext = negotiationItems(a->applicationId, services, &a->negotiationReceived))
            ASC_setAcceptedExtNegList(a->assoc->params, ext);
        // Set before sending, so that after a failed acknowledgement the association is not
        // answered a second time. `released` then tells closing and aborting that there is nothing
        // more to send. The id stays registered, and the caller still has to close it.
        a->answered = true;
        if (ASC_acknowledgeAssociation(a->assoc).bad()) {
            a->released = true;
            return MC_NETWORK_ERROR;
        }
        return MC_NORMAL_COMPLETION;
    });
}

namespace {

// Wording for the log only. Transient and permanent refusals without a reason read the same here,
// though the peer is told them apart.
const char* rejectReasonText(REJECT_REASON reason)
{
    switch (reason) {
    case TRANSIENT_NO_REASON_GIVEN:
        return "no reason given";
    case PERMANENT_NO_REASON_GIVEN:
        return "no reason given";
    case PERMANENT_CALLING_AE_TITLE_NOT_RECOGNIZED:
        return "calling AE title not recognized";
    case TRANSIENT_TEMPORARY_CONGESTION:
        return "temporary congestion";
    case TRANSIENT_LOCAL_LIMIT_EXCEEDED:
        return "local limit of associations exceeded";
    case PERMANENT_CALLED_AE_TITLE_NOT_RECOGNIZED:
        return "called AE title not recognized";
    case PERMANENT_APPLICATION_CONTEXT_NOT_SUPPORTED:
        return "application context not supported";
    default:
        return "rejected by the application";
    }
}

} // namespace

MC_STATUS MC_Reject_Association(int associationId, REJECT_REASON reason)
{
    return guarded([&]() -> MC_STATUS {
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        {
            std::lock_guard<std::mutex> use(a->use);
            if (a->requestor || a->answered)
                return MC_INVALID_ASSOC_ID;
            // Set under the lock, so that a call that gets the lock next sees the association as
            // answered.
            a->answered = true;
            // A permanent refusal without a reason is the starting point, and each case changes
            // only what differs. An unlisted value is sent as that. TRANSIENT_LOCAL_LIMIT_EXCEEDED
            // changes both, and reject() then also changes the source.
            T_ASC_RejectParametersResult result = ASC_RESULT_REJECTEDPERMANENT;
            T_ASC_RejectParametersReason why = ASC_REASON_SU_NOREASON;
            switch (reason) {
            case TRANSIENT_NO_REASON_GIVEN:
                result = ASC_RESULT_REJECTEDTRANSIENT;
                break;
            case PERMANENT_CALLING_AE_TITLE_NOT_RECOGNIZED:
                why = ASC_REASON_SU_CALLINGAETITLENOTRECOGNIZED;
                break;
            case TRANSIENT_TEMPORARY_CONGESTION:
                result = ASC_RESULT_REJECTEDTRANSIENT;
                why = ASC_REASON_SP_PRES_TEMPORARYCONGESTION;
                break;
            case TRANSIENT_LOCAL_LIMIT_EXCEEDED:
                result = ASC_RESULT_REJECTEDTRANSIENT;
                why = ASC_REASON_SP_PRES_LOCALLIMITEXCEEDED;
                break;
            case PERMANENT_CALLED_AE_TITLE_NOT_RECOGNIZED:
                why = ASC_REASON_SU_CALLEDAETITLENOTRECOGNIZED;
                break;
            case PERMANENT_APPLICATION_CONTEXT_NOT_SUPPORTED:
                why = ASC_REASON_SU_APPCONTEXTNAMENOTSUPPORTED;
                break;
            default:
                break;
            }
            reject(a->assoc, result, why);
            closeRefused(a->assoc, a->ownNetwork);
            // Only the record's own copy of the address is used, since a->assoc has been handed
            // over and is null by now.
            KitConfig::instance().log(MC_LOG_WARNING,
                                      "Association from " + a->peerAddress + " rejected: " + rejectReasonText(reason));
        }
        Associations::instance().remove(associationId);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Listen_Socket(unsigned int* socket)
{
    return guarded([&]() -> MC_STATUS {
        if (!socket)
            return MC_NULL_POINTER_PARM;
        // Waits for a running MC_Wait_For_Association to end, as that holds the same mutex. The
        // socket is asked for only after listenNetwork has succeeded.
        std::lock_guard<std::mutex> listening(Associations::instance().listenMutex());
        T_ASC_Network* network = nullptr;
        SecureTransportLayer* layer = nullptr;
        const MC_STATUS status = Associations::instance().listenNetwork(network, layer);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return Associations::instance().listenSocket(socket);
    });
}

MC_STATUS MC_Close_Association(int* associationId)
{
    return guarded([&]() -> MC_STATUS {
        if (!associationId)
            return MC_NULL_POINTER_PARM;
        // The id leaves the registry first, so that later calls no longer find it, and the lock
        // below then waits for a call still at work on the record. The caller's variable is set to
        // 0 even if the id was unknown.
        auto a = Associations::instance().remove(*associationId);
        *associationId = 0;
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        MC_STATUS status = MC_NORMAL_COMPLETION;
        // What is sent depends on the state. An incoming association without an answer is rejected
        // as transient, so that the peer may try again. One that was answered goes through the
        // release exchange, and one marked released gets nothing.
        if (!a->answered) {
            reject(a->assoc, ASC_RESULT_REJECTEDTRANSIENT, ASC_REASON_SU_NOREASON);
            closeRefused(a->assoc, a->ownNetwork);
        } else if (!a->released) {
            const OFCondition cond = ASC_releaseAssociation(a->assoc);
            if (cond.bad()) {
                // Without a completed release the peer is told by an abort. The association is
                // gone for the caller either way; the status only reports that it did not end in
                // order.
                ASC_abortAssociation(a->assoc);
                status = MC_NETWORK_ERROR;
            }
        }
        return status;
    });
}

MC_STATUS MC_Abort_Association(int* associationId)
{
    return guarded([&]() -> MC_STATUS {
        if (!associationId)
            return MC_NULL_POINTER_PARM;
        auto a = Associations::instance().remove(*associationId);
        *associationId = 0;
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        // Unlike closing, this also aborts an incoming association that has had no answer, instead
        // of rejecting it.
        if (!a->released)
            ASC_abortAssociation(a->assoc);
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Association_Info(int associationId, MC_Assoc_Info* info)
{
    return guarded([&]() -> MC_STATUS {
        if (!info)
            return MC_NULL_POINTER_PARM;
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        // The parameters name the titles by who called whom, not by local and remote. Each pair
        // below is therefore swapped by `requestor`: for an accepted association the calling side
        // is the remote one.
        const DUL_ASSOCIATESERVICEPARAMETERS& p = a->assoc->params->DULparams;
        *info = MC_Assoc_Info{};
        copyText(info->LocalApplicationTitle, sizeof info->LocalApplicationTitle,
                 trimmed(a->requestor ? p.callingAPTitle : p.calledAPTitle));
        copyText(info->RemoteApplicationTitle, sizeof info->RemoteApplicationTitle,
                 trimmed(a->requestor ? p.calledAPTitle : p.callingAPTitle));
        copyText(info->RemoteHostName, sizeof info->RemoteHostName, a->remoteHost);
        // For an outgoing association this repeats the host as it was given or configured, which
        // can be a name; for an incoming one it is the calling address from the parameters.
        copyText(info->RemoteIPAddress, sizeof info->RemoteIPAddress,
                 a->requestor ? a->remoteHost : std::string(p.callingPresentationAddress));
        info->RemotePort = a->remotePort;
        info->LocalMaximumPDUSize = static_cast<long>(p.maxPDU);
        info->RemoteMaximumPDUSize = static_cast<long>(p.peerMaxPDU);
        copyText(info->RemoteImplementationClassUID, sizeof info->RemoteImplementationClassUID,
                 a->requestor ? p.calledImplementationClassUID : p.callingImplementationClassUID);
        copyText(info->RemoteImplementationVersion, sizeof info->RemoteImplementationVersion,
                 a->requestor ? p.calledImplementationVersionName : p.callingImplementationVersionName);
        copyText(info->ServiceListName, sizeof info->ServiceListName, a->serviceList);
        info->Secure = a->secure ? 1 : 0;
        // No socket is given out; -1 stands for none.
        info->Tcp_socket = -1;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_First_Acceptable_Service(int associationId, MC_Service_Info* info)
{
    return guarded([&]() -> MC_STATUS {
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        // The position is kept in the record, not by the caller, so two loops over the same
        // association disturb each other. With two services, this call gives entry 0 and leaves
        // the cursor at 1; the next gives entry 1, and a third call finds 2 >= 2 and ends.
        a->cursor = 0;
        if (a->accepted.empty())
            return MC_NO_MORE_SERVICES;
        if (info)
            *info = a->accepted[a->cursor].info;
        ++a->cursor;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Next_Acceptable_Service(int associationId, MC_Service_Info* info)
{
    return guarded([&]() -> MC_STATUS {
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        if (a->cursor >= a->accepted.size())
            return MC_NO_MORE_SERVICES;
        // A null `info` skips the entry: the cursor moves on without anything being copied.
        if (info)
            *info = a->accepted[a->cursor].info;
        ++a->cursor;
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Set_Negotiation_Info(int applicationId, const char* serviceName, void* data, int length)
{
    return guarded([&]() -> MC_STATUS {
        // Null data is allowed with length 0. This stores an empty value, which negotiationItems
        // skips, so no item is sent for the service.
        if (!serviceName || (!data && length > 0))
            return MC_NULL_POINTER_PARM;
        // An item's length has 16 bits on the wire; larger data is refused here, so that
        // negotiationItems has nothing to cut.
        if (length < 0 || length > 0xFFFF)
            return MC_INVALID_LENGTH;
        Application application;
        const MC_STATUS status = Applications::instance().find(applicationId, application);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The bytes are copied into a vector, so the caller may reuse its buffer. The name is not
        // compared with any service list: data under a name that the association's list lacks is
        // simply not sent.
        Associations::instance().setNegotiation(applicationId, serviceName,
                                                std::vector<unsigned char>(bytes, bytes + length));
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Clear_Negotiation_Info(int applicationId, const char* serviceName)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName)
            return MC_NULL_POINTER_PARM;
        Application application;
        // Looked up only to tell an unknown application from one that has set nothing for this
        // service, which gives MC_NO_NEGOTIATION_INFO.
        const MC_STATUS status = Applications::instance().find(applicationId, application);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        return Associations::instance().clearNegotiation(applicationId, serviceName) ? MC_NORMAL_COMPLETION
                                                                                     : MC_NO_NEGOTIATION_INFO;
    });
}

MC_STATUS MC_Get_Negotiation_Info(int associationId, const char* serviceName, void** data, int* length)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName || !data || !length)
            return MC_NULL_POINTER_PARM;
        auto a = Associations::instance().find(associationId);
        if (!a)
            return MC_INVALID_ASSOC_ID;
        std::lock_guard<std::mutex> use(a->use);
        const auto it = a->negotiationReceived.find(serviceName);
        if (it == a->negotiationReceived.end())
            return MC_NO_NEGOTIATION_INFO;
        // The caller gets a pointer into this copy, owned by the record. It holds until the next
        // successful call of this function for the same association, for whatever service, or
        // until the record goes, and must not be freed by the caller.
        a->negotiationOut = it->second;
        *data = a->negotiationOut.data();
        *length = static_cast<int>(a->negotiationOut.size());
        return MC_NORMAL_COMPLETION;
    });
}

MC_STATUS MC_Get_Secure_Peer_Host(int socket, char* buffer, int bufferSize)
{
    return guarded([&]() -> MC_STATUS {
        if (!buffer)
            return MC_NULL_POINTER_PARM;
        std::string host;
        if (!secureHandshakeHost(socket, host))
            return MC_INVALID_PARAMETER;
        // Equal sizes are too small as well, because the terminator needs a byte: a host of 9
        // characters needs a buffer of 10. The comparison is made in int, so that a negative
        // buffer size is refused and not taken for a huge one.
        if (static_cast<int>(host.size()) >= bufferSize)
            return MC_BUFFER_TOO_SMALL;
        std::memcpy(buffer, host.c_str(), host.size() + 1);
        return MC_NORMAL_COMPLETION;
    });
}

// Tells how long the exchange on a socket may still take. Connections being received are asked
// first, and secureHandshakeTimeLeft only if the socket is not among them. The result is clipped
// to the largest int, since a long may hold more.
MC_STATUS MC_Get_Secure_Handshake_Time(int socket, int* milliseconds)
{
    return guarded([&]() -> MC_STATUS {
        if (!milliseconds)
            return MC_NULL_POINTER_PARM;
        long left = 0;
        if (!IncomingConnections::instance().timeLeft(socket, left) && !secureHandshakeTimeLeft(socket, left))
            return MC_INVALID_PARAMETER;
        *milliseconds = static_cast<int>(std::min<long>(left, 0x7FFFFFFF));
        return MC_NORMAL_COMPLETION;
    });
}

// To be called before the application frees a context that it used for waiting. Plain waits run
// with a null context, so a null argument stands for those.
MC_STATUS MC_End_Pending_Associations(void* applicationContext)
{
    return guarded([&]() -> MC_STATUS {
        IncomingConnections::instance().drop(applicationContext);
        return MC_NORMAL_COMPLETION;
    });
}
