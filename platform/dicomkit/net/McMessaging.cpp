#include "dicomkit/McMessaging.h"
#include "dicomkit/internal/Guard.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/internal/Applications.h"
#include "dicomkit/net/Associations.h"
#include "dicomkit/net/CommandReceive.h"
#include "dicomkit/net/OutgoingData.h"
#include "dicomkit/net/ProviderAbort.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/ToolkitLog.h"
#include "dicomkit/internal/AttributeCallbacks.h"
#include "dicomkit/internal/DatasetIO.h"
#include "dicomkit/internal/ListWalk.h"
#include "dicomkit/internal/Registry.h"
#include "dicomkit/internal/XferTable.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmnet/dimse.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace dicomkit;

namespace {

constexpr Uint16 kNoDataSet = 0x0101;
constexpr Uint16 kDataSetPresent = 0x0000;
// The piece of an encoding written at a time before it is appended to the whole.
constexpr size_t kEncodePiece = 65536;

// The whole encoding of a data set (or command set) in one transfer syntax.
bool encode(DcmDataset& data, E_TransferSyntax xfer, E_GrpLenEncoding groupLength, std::vector<char>& out)
{
    out.clear();
    std::vector<char> buffer(kEncodePiece);
    DcmOutputBufferStream stream(buffer.data(), buffer.size());
    data.transferInit();
    OFCondition cond = EC_Normal;
    const auto take = [&] {
        void* bytes = nullptr;
        offile_off_t length = 0;
        stream.flushBuffer(bytes, length);
        out.insert(out.end(), static_cast<char*>(bytes), static_cast<char*>(bytes) + length);
    };
    do {
        cond = data.write(stream, xfer, EET_ExplicitLength, nullptr, groupLength, EPD_withoutPadding);
        take();
    } while (cond == EC_StreamNotifyClient);
    // A deflated set's compressor holds its last bytes until flushed, a buffer's worth at a time.
    while (cond.good() && !stream.isFlushed()) {
        stream.flush();
        take();
    }
    data.transferEnd();
    return cond.good();
}

// The data set in the context's syntax: for a deflated context, compressed, and only when its
// bytes inflate whole to the set's plain encoding, so that nothing goes out under that context
// in another form.
bool encodeForContext(DcmDataset& data, E_TransferSyntax xfer, std::vector<char>& out)
{
    if (!data.chooseRepresentation(xfer, nullptr).good() || !data.canWriteXfer(xfer) ||
        !encode(data, xfer, EGL_withoutGL, out))
        return false;
    if (!isStreamCompressed(xfer))
        return true;
    // Deflate carries explicit VR little endian; a stream of odd length takes one NUL byte, as
    // every value on the wire is of even length.
    if (!inflatesTo(out.data(), out.size(), data.getLength(EXS_LittleEndianExplicit, EET_ExplicitLength)))
        return false;
    if (out.size() % 2 != 0)
        out.push_back('\0');
    return true;
}

MC_STATUS writePdvs(Association& a, T_ASC_PresentationContextID pc, DUL_DATAPDV type, char* data, size_t size)
{
    const size_t maxLength = a.assoc->sendPDVLength > 0 ? a.assoc->sendPDVLength : 16384;
    size_t done = 0;
    do {
        const size_t length = std::min(maxLength, size - done);
        DUL_PDV pdv;
        pdv.fragmentLength = static_cast<unsigned long>(length);
        pdv.presentationContextID = pc;
        pdv.pdvType = type;
        pdv.lastPDV = done + length == size ? OFTrue : OFFalse;
        pdv.data = data + done;
        DUL_PDVLIST list;
        list.count = 1;
        list.scratch = nullptr;
        list.scratchLength = 0;
        list.abort = DUL_ABORTITEMS();
        list.pdv = &pdv;
        if (DUL_WritePDVs(&a.assoc->DULassociation, &list).bad()) {
            a.released = true; // the connection is gone; a close only frees it
            return MC_NETWORK_ERROR;
        }
        done += length;
    } while (done < size);
    return MC_NORMAL_COMPLETION;
}

// Copies a message's attributes: group 0000 into the command set, the rest into the data set.
struct Outgoing {
    DcmDataset command;
    DcmDataset data;
    std::string serviceName;
    unsigned short commandField = 0;
    int syntax = 0;
    // The data set is still in the message (takeMessage without withData); its SOP instance.
    bool inPlace = false;
    std::string sopInstanceUid;
};

// Attributes whose callback the message took over get their values from it first. Without
// withData the data set stays in the message, to be encoded from there (OutgoingData.h).
MC_STATUS takeMessage(int messageId, Outgoing& out, bool withData = true)
{
    auto lock = Registry::lock();
    ObjectEntry* entry = nullptr;
    MC_STATUS status = Registry::instance().lookupMessage(messageId, entry);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if ((status = supplyFromCallbacks(lock, messageId)) != MC_NORMAL_COMPLETION)
        return status;
    if ((status = Registry::instance().lookupMessage(messageId, entry)) != MC_NORMAL_COMPLETION)
        return status;
    for (DcmObject* object = entry->data->nextInContainer(nullptr); object != nullptr;
         object = entry->data->nextInContainer(object)) {
        auto* element = static_cast<DcmElement*>(object);
        const DcmTagKey key = element->getTag();
        if (key.getGroup() == 0x0000) {
            if (key.getElement() != 0x0000)
                out.command.insert(static_cast<DcmElement*>(element->clone()), OFTrue);
        } else if (key.getGroup() != 0x0002 && withData) {
            out.data.insert(static_cast<DcmElement*>(element->clone()), OFTrue);
        }
    }
    if (!withData) {
        out.inPlace = hasDataSet(*entry->data);
        OFString instance;
        if (entry->data->findAndGetOFString(DCM_SOPInstanceUID, instance).good())
            out.sopInstanceUid = instance.c_str();
    }
    out.serviceName = entry->serviceName;
    out.commandField = entry->command;
    out.syntax = entry->transferSyntax;
    return MC_NORMAL_COMPLETION;
}

bool isRequest(unsigned short command)
{
    return (command & 0x8000) == 0;
}

bool usesRequestedUid(unsigned short command)
{
    const unsigned short base = command & 0x7FFF;
    return base == N_GET_RQ || base == N_SET_RQ || base == N_ACTION_RQ || base == N_DELETE_RQ;
}

void putIfAbsent(DcmDataset& set, const DcmTagKey& tag, const std::string& value)
{
    if (!value.empty() && !set.tagExists(tag))
        set.putAndInsertString(tag, value.c_str());
}

// dataBytes, when given, is the data set already encoded in the service's transfer syntax.
MC_STATUS sendOutgoing(Association& a, Outgoing& out, const AcceptedService& service, OutgoingBytes* encoded = nullptr)
{
    const unsigned short base = out.commandField;
    const bool hasData = encoded != nullptr || out.data.card() > 0;
    out.command.putAndInsertUint16(DCM_CommandField, out.commandField);
    out.command.putAndInsertUint16(DCM_CommandDataSetType, hasData ? kDataSetPresent : kNoDataSet);
    if (isRequest(base)) {
        putIfAbsent(out.command, usesRequestedUid(base) ? DCM_RequestedSOPClassUID : DCM_AffectedSOPClassUID,
                    service.info.SOPClassUID);
        if (!out.command.tagExists(DCM_MessageID))
            out.command.putAndInsertUint16(DCM_MessageID, a.assoc->nextMsgID++);
        if ((base == C_STORE_RQ || base == C_FIND_RQ || base == C_MOVE_RQ || base == C_GET_RQ) &&
            !out.command.tagExists(DCM_Priority))
            out.command.putAndInsertUint16(DCM_Priority, 0);
        if (base == C_STORE_RQ) {
            OFString instance(out.sopInstanceUid.c_str());
            if (encoded == nullptr)
                out.data.findAndGetOFString(DCM_SOPInstanceUID, instance);
            putIfAbsent(out.command, DCM_AffectedSOPInstanceUID, instance.c_str());
        }
    }
    const T_ASC_PresentationContextID pc = static_cast<T_ASC_PresentationContextID>(service.info.PresentationContextID);
    std::vector<char> bytes;
    if (!encode(out.command, EXS_LittleEndianImplicit, EGL_withGL, bytes))
        return MC_INVALID_VALUE_FOR_VR;
    std::vector<char> dataBytes;
    if (hasData && encoded == nullptr) {
        if (!encodeForContext(out.data, xferFromCode(service.info.SyntaxType), dataBytes))
            return MC_CANNOT_CONVERT_PIXELS;
    }
    MC_STATUS status = writePdvs(a, pc, DUL_COMMANDPDV, bytes.data(), bytes.size());
    if (status == MC_NORMAL_COMPLETION && hasData)
        status = encoded != nullptr ? writePdvs(a, pc, DUL_DATASETPDV, encoded->data(), encoded->size())
                                    : writePdvs(a, pc, DUL_DATASETPDV, dataBytes.data(), dataBytes.size());
    return status;
}

const AcceptedService* findService(const Association& a, const std::string& name, int syntax)
{
    const AcceptedService* first = nullptr;
    for (const AcceptedService& service : a.accepted) {
        if (service.serviceName != name)
            continue;
        if (service.info.SyntaxType == syntax)
            return &service;
        if (!first)
            first = &service;
    }
    return first;
}

std::shared_ptr<Association> usable(int associationId, MC_STATUS& status)
{
    auto a = Associations::instance().find(associationId);
    status = MC_NORMAL_COMPLETION;
    if (!a)
        status = MC_INVALID_ASSOC_ID;
    return a;
}

// Sends the request with its data set encoded from the message itself; a data set whose pixels
// need converting for the syntax goes the way of a copy. `a.use` is held by the caller.
MC_STATUS sendInPlace(Association& a, int messageId, Outgoing& out, const AcceptedService& service)
{
    const E_TransferSyntax xfer = xferFromCode(service.info.SyntaxType);
    OutgoingBytes& bytes = outgoingBuffer();
    bool encoded = false;
    {
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        const MC_STATUS status = Registry::instance().lookupMessage(messageId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        if (canEncodeInPlace(*entry->data, xfer))
            encoded = encodeDataSetInPlace(*entry->data, xfer, bytes);
        if (!encoded)
            for (DcmObject* object = entry->data->nextInContainer(nullptr); object != nullptr;
                 object = entry->data->nextInContainer(object)) {
                auto* element = static_cast<DcmElement*>(object);
                const Uint16 group = element->getTag().getGroup();
                if (group != 0x0000 && group != 0x0002)
                    out.data.insert(static_cast<DcmElement*>(element->clone()), OFTrue);
            }
    }
    const MC_STATUS status = sendOutgoing(a, out, service, encoded ? &bytes : nullptr);
    releaseLargeBuffer(bytes);
    return status;
}

MC_STATUS sendRequest(int associationId, int messageId, const char* serviceName)
{
    MC_STATUS status;
    auto a = usable(associationId, status);
    if (!a)
        return status;
    Outgoing out;
    status = takeMessage(messageId, out, false);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    std::lock_guard<std::mutex> use(a->use);
    if (a->released || !a->answered)
        return MC_ASSOCIATION_CLOSED;
    const std::string name = serviceName ? serviceName : out.serviceName;
    if (name.empty() || !isRequest(out.commandField))
        return MC_NO_SERVICE_COMMAND;
    const AcceptedService* service = findService(*a, name, out.syntax);
    if (!service)
        return MC_NOT_NEGOTIATED;
    if (!out.inPlace)
        return sendOutgoing(*a, out, *service);
    return sendInPlace(*a, messageId, out, *service);
}

// A message that does not read aborts the association at once, as the upper layer's state
// machine has it for a PDU it cannot take in data transfer: an A-ABORT of the service
// provider (unless the toolkit has sent one for a PDU that has no place there), one line
// naming the peer and the toolkit's reason, and the connection closed once the peer has gone
// (at the latest at the ARTIM time-out).
void abortMalformed(Association& a, const OFCondition& cond, bool toolkitAborted)
{
    const std::string peer = !a.peerAddress.empty() ? a.peerAddress : a.remoteHost + ":" + std::to_string(a.remotePort);
    const bool sent = toolkitAborted || sendProviderAbort(a.assoc, AbortReason::InvalidParameter);
    a.abortSent = true;
    const char* what = toolkitAborted ? " aborted: a PDU that has no place in data transfer: "
                                      : " aborted: a message that does not read: ";
    KitConfig::instance().log(MC_LOG_ERROR, "Association with " + peer + what + conditionLine(cond) +
                                                (sent ? "" : " (the abort could not be sent)"));
}

MC_STATUS readStatus(Association& a, const OFCondition& cond)
{
    const unsigned short code = cond.module() == OFM_dcmnet ? cond.code() : 0;
    if (code == DIMSEC_NODATAAVAILABLE)
        return MC_TIMEOUT;
    // A read that failed while the connection is still in data transfer failed on what the
    // peer sent, not on a connection that went or a peer that stopped within a message; one
    // that left it awaiting the close had the toolkit abort a PDU out of place.
    const int state = protocolState(a.assoc);
    const bool timedOut = std::string(cond.text()).find(OFCondition(DUL_READTIMEOUT).text()) != std::string::npos;
    a.released = true;
    switch (code) {
    case DULC_PEERREQUESTEDRELEASE:
        ASC_acknowledgeRelease(a.assoc);
        return MC_ASSOCIATION_CLOSED;
    case DULC_PEERABORTEDASSOCIATION:
        return MC_ASSOCIATION_ABORTED;
    default:
        break;
    }
    const bool malformed = code == DIMSEC_PARSEFAILED || code == DIMSEC_BADCOMMANDTYPE ||
                           code == DIMSEC_UNEXPECTEDPDVTYPE || code == DIMSEC_INVALIDPRESENTATIONCONTEXTID ||
                           code == DIMSEC_BADDATA;
    if (!malformed && (timedOut || (state != kDataTransfer && state != kAwaitingClose)))
        return MC_NETWORK_ERROR;
    abortMalformed(a, cond, state == kAwaitingClose);
    return MC_PROTOCOL_ERROR;
}

void rememberRequest(Association& a, DcmDataset& command, T_ASC_PresentationContextID pc, unsigned short field)
{
    LastRequest& r = a.lastRequest;
    r = LastRequest();
    r.valid = true;
    r.command = field;
    r.presentationContext = pc;
    command.findAndGetUint16(DCM_MessageID, r.messageId);
    OFString text;
    if (command.findAndGetOFString(DCM_AffectedSOPClassUID, text).good() ||
        command.findAndGetOFString(DCM_RequestedSOPClassUID, text).good())
        r.sopClassUid = text.c_str();
    text.clear();
    if (command.findAndGetOFString(DCM_AffectedSOPInstanceUID, text).good() ||
        command.findAndGetOFString(DCM_RequestedSOPInstanceUID, text).good())
        r.sopInstanceUid = text.c_str();
}

void dropPending(Association& a)
{
    a.pending.reset();
    a.pendingMessageId = 0;
}

// What one read took off the association.
struct Received {
    int messageId = 0;
    unsigned short command = 0;
};

// The data set that follows a command, read as bytes and parsed by the kit's guarded reader in
// the syntax its presentation context accepted: DCMTK's own in-memory receive would parse it
// unbounded, and a peer's data set nested some thousands of levels deep would end the program.
MC_STATUS receiveDataSet(Association& a, T_DIMSE_BlockingMode mode, int wait, std::unique_ptr<DcmDataset>& data)
{
    std::vector<unsigned char> bytes;
    PieceSink into = [&bytes](const unsigned char* piece, unsigned long length, bool, bool) {
        bytes.insert(bytes.end(), piece, piece + length);
        return true;
    };
    T_ASC_PresentationContextID pc = 0;
    ChunkOutputStream out(into);
    OFCondition cond = DIMSE_receiveDataSetInFile(a.assoc, mode, wait, &pc, &out, nullptr, nullptr);
    if (cond.bad())
        return readStatus(a, cond);
    out.finish();
    T_ASC_PresentationContext context;
    if (ASC_findAcceptedPresentationContext(a.assoc->params, pc, &context).bad())
        return readStatus(a, DIMSE_PARSEFAILED);
    data = std::make_unique<DcmDataset>();
    const ReadResult result = readBuffer(bytes.data(), bytes.size(), DcmXfer(context.acceptedTransferSyntax).getXfer(),
                                         *data, RefusalLine::LeftToCaller);
    if (result.status == MC_NESTING_TOO_DEEP)
        return readStatus(a, nestedTooDeep("data set"));
    if (result.status != MC_NORMAL_COMPLETION || !result.atEnd)
        return readStatus(a, DIMSE_PARSEFAILED);
    return MC_NORMAL_COMPLETION;
}

// Reads the next message into a new message object that has the application's
// attribute callbacks; `a.use` is held by the caller.
MC_STATUS receive(Association& a, int timeout, unsigned long stopTag, Received& out)
{
    if (a.released || !a.answered)
        return MC_ASSOCIATION_CLOSED;
    Application application;
    Applications::instance().find(a.applicationId, application);
    const T_DIMSE_BlockingMode mode = timeout < 0 ? DIMSE_BLOCKING : DIMSE_NONBLOCKING;
    const int wait = timeout < 0 ? 0 : timeout;
    T_ASC_PresentationContextID pc = 0;
    std::unique_ptr<DcmDataset> commandHolder;
    // The toolkit's own lines on a message that does not read name no peer; the abort's does.
    ToolkitLogAside aside;
    OFCondition cond = receiveCommandSet(a.assoc, mode, wait, pc, commandHolder);
    const auto failed = [&](const OFCondition& why) {
        const MC_STATUS status = readStatus(a, why);
        if (status != MC_PROTOCOL_ERROR)
            aside.keep();
        return status;
    };
    if (cond.bad())
        return failed(cond);
    DcmDataset* commandSet = commandHolder.get();
    Uint16 dataSetType = kNoDataSet;
    Uint16 field = 0;
    commandSet->findAndGetUint16(DCM_CommandDataSetType, dataSetType);
    commandSet->findAndGetUint16(DCM_CommandField, field);
    std::unique_ptr<DcmDataset> data;
    if (dataSetType != kNoDataSet) {
        const MC_STATUS status = receiveDataSet(a, mode, wait, data);
        if (status != MC_NORMAL_COMPLETION) {
            if (status != MC_PROTOCOL_ERROR)
                aside.keep();
            return status;
        }
    } else {
        data = std::make_unique<DcmDataset>();
    }
    aside.keep();
    for (DcmObject* object = commandSet->nextInContainer(nullptr); object != nullptr;
         object = commandSet->nextInContainer(object)) {
        if (object->getTag().getElement() != 0x0000)
            data->insert(static_cast<DcmElement*>(object->clone()), OFTrue);
    }
    if (isRequest(field))
        rememberRequest(a, *commandSet, pc, field);

    const AcceptedService* service = nullptr;
    for (const AcceptedService& s : a.accepted)
        if (s.info.PresentationContextID == pc)
            service = &s;
    dropPending(a);
    if (stopTag != 0) {
        auto rest = std::make_unique<DcmDataset>();
        const DcmTagKey from(static_cast<Uint16>(stopTag >> 16), static_cast<Uint16>(stopTag & 0xFFFF));
        takeTailFrom(*data, from, [&rest](DcmElement* element) { rest->insert(element, OFTrue); });
        a.pending = std::move(rest);
        a.pendingFrom = static_cast<uint32_t>(stopTag);
    }
    a.lastServiceName = service ? service->serviceName : std::string();
    {
        auto lock = Registry::lock();
        out.messageId = Registry::instance().addMessage(std::move(data));
        ObjectEntry* entry = Registry::instance().find(out.messageId);
        entry->serviceName = a.lastServiceName;
        entry->command = field;
        entry->transferSyntax = service ? service->info.SyntaxType : IMPLICIT_LITTLE_ENDIAN;
        entry->callbacks = application.callbacks;
    }
    if (a.pending)
        a.pendingMessageId = out.messageId;
    out.command = field;
    return MC_NORMAL_COMPLETION;
}

// Hands the values read in [fromTag, untilTag) to the message's attribute callbacks;
// runs without the association's lock, so that a callback may use the association.
MC_STATUS provideRead(int messageId, uint32_t fromTag, uint64_t untilTag)
{
    auto lock = Registry::lock();
    return provideToCallbacks(lock, messageId, fromTag, untilTag);
}

MC_STATUS readMessage(int associationId, int timeout, unsigned long stopTag, int* messageId, char** serviceName,
                      unsigned short* command)
{
    if (!messageId)
        return MC_NULL_POINTER_PARM;
    MC_STATUS status;
    auto a = usable(associationId, status);
    if (!a)
        return status;
    Received received;
    {
        std::lock_guard<std::mutex> use(a->use);
        if ((status = receive(*a, timeout, stopTag, received)) != MC_NORMAL_COMPLETION)
            return status;
    }
    status = provideRead(received.messageId, 0, stopTag != 0 ? stopTag : kAllTags);
    if (status != MC_NORMAL_COMPLETION) {
        // A refused value fails the read; the request can still be answered.
        std::lock_guard<std::mutex> use(a->use);
        if (a->pendingMessageId == received.messageId)
            dropPending(*a);
        auto lock = Registry::lock();
        Registry::instance().free(received.messageId, ObjectKind::Message);
        return status;
    }
    *messageId = received.messageId;
    if (serviceName)
        *serviceName = const_cast<char*>(a->lastServiceName.c_str());
    if (command)
        *command = received.command;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS continueRead(int associationId, unsigned long stopTag, int* messageId)
{
    if (!messageId)
        return MC_NULL_POINTER_PARM;
    MC_STATUS status;
    auto a = usable(associationId, status);
    if (!a)
        return status;
    uint32_t from = 0;
    {
        std::lock_guard<std::mutex> use(a->use);
        if (!a->pending || a->pendingMessageId != *messageId)
            return MC_NO_PENDING_DATA;
        auto lock = Registry::lock();
        ObjectEntry* entry = nullptr;
        status = Registry::instance().lookupMessage(*messageId, entry);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        // The pending elements are in tag order: those before the stop tag are the head of their
        // list, taken off its front (a removal by element, or a look-up by position further in,
        // walks the list from its head).
        while (a->pending->card() > 0) {
            const DcmTagKey key = a->pending->getElement(0)->getTag();
            if (stopTag != 0 && (static_cast<unsigned long>(key.getGroup()) << 16 | key.getElement()) >= stopTag)
                break;
            entry->data->insert(a->pending->remove(static_cast<unsigned long>(0)), OFTrue);
        }
        from = a->pendingFrom;
        if (stopTag != 0 && stopTag > from)
            a->pendingFrom = static_cast<uint32_t>(stopTag);
        if (a->pending->card() == 0)
            dropPending(*a);
    }
    return provideRead(*messageId, from, stopTag != 0 ? std::max<uint64_t>(stopTag, from) : kAllTags);
}

} // namespace

MC_STATUS MC_Send_Request_Message(int associationId, int messageId)
{
    return guarded([&]() -> MC_STATUS { return sendRequest(associationId, messageId, nullptr); });
}

MC_STATUS MC_Send_Request_Message_For_Service(int associationId, int messageId, const char* serviceName)
{
    return guarded([&]() -> MC_STATUS {
        if (!serviceName)
            return MC_NULL_POINTER_PARM;
        return sendRequest(associationId, messageId, serviceName);
    });
}

MC_STATUS MC_Send_Response_Message(int associationId, unsigned short status, int messageId)
{
    return guarded([&]() -> MC_STATUS {
        MC_STATUS result;
        auto a = usable(associationId, result);
        if (!a)
            return result;
        Outgoing out;
        result = takeMessage(messageId, out);
        if (result != MC_NORMAL_COMPLETION)
            return result;
        std::lock_guard<std::mutex> use(a->use);
        if (a->released || !a->answered)
            return MC_ASSOCIATION_CLOSED;
        if (!a->lastRequest.valid)
            return MC_NO_SERVICE_COMMAND;
        const LastRequest& request = a->lastRequest;
        if (isRequest(out.commandField))
            out.commandField = static_cast<unsigned short>(request.command | 0x8000);
        const AcceptedService* service = nullptr;
        for (const AcceptedService& s : a->accepted)
            if (s.info.PresentationContextID == request.presentationContext)
                service = &s;
        if (!service)
            return MC_NOT_NEGOTIATED;
        putIfAbsent(out.command, DCM_AffectedSOPClassUID, request.sopClassUid);
        out.command.putAndInsertUint16(DCM_MessageIDBeingRespondedTo, request.messageId);
        out.command.putAndInsertUint16(DCM_Status, status);
        const unsigned short base = out.commandField & 0x7FFF;
        if (base == C_STORE_RQ || base == N_CREATE_RQ || base == N_SET_RQ || base == N_ACTION_RQ ||
            base == N_DELETE_RQ || base == N_GET_RQ || base == N_EVENT_REPORT_RQ)
            putIfAbsent(out.command, DCM_AffectedSOPInstanceUID, request.sopInstanceUid);
        return sendOutgoing(*a, out, *service);
    });
}

MC_STATUS MC_Read_Message(int associationId, int timeout, int* messageId, char** serviceName, unsigned short* command)
{
    return guarded(
        [&]() -> MC_STATUS { return readMessage(associationId, timeout, 0, messageId, serviceName, command); });
}

MC_STATUS MC_Read_Message_To_Tag(int associationId, int timeout, unsigned long tag, int* messageId, char** serviceName,
                                 unsigned short* command)
{
    return guarded([&]() -> MC_STATUS {
        return readMessage(associationId, timeout, tag == 0 ? 1 : tag, messageId, serviceName, command);
    });
}

MC_STATUS MC_Continue_Read_Message(int associationId, int* messageId)
{
    return guarded([&]() -> MC_STATUS { return continueRead(associationId, 0, messageId); });
}

MC_STATUS MC_Continue_Read_Message_To_Tag(int associationId, unsigned long tag, int* messageId)
{
    return guarded([&]() -> MC_STATUS { return continueRead(associationId, tag, messageId); });
}
