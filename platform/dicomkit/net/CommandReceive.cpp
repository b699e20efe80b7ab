#include "dicomkit/net/CommandReceive.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/internal/DatasetIO.h"
#include "dicomkit/internal/ReadGuard.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmnet/cond.h>
#include <dcmtk/dcmnet/dul.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace dicomkit {

namespace {

// Far beyond any command set a peer sends (a few hundred bytes); one that runs on past it is
// refused before its bytes take the memory.
constexpr size_t kMaxCommandSetBytes = size_t(1) << 20;
constexpr Uint16 kNoDataSet = DIMSE_DATASET_NULL;

OFCondition receiveFailed(unsigned short code, const std::string& why)
{
    return makeDcmnetSubCondition(DIMSEC_RECEIVEFAILED, OF_error, "DIMSE Failed to receive message",
                                  makeDcmnetCondition(code, OF_error, why.c_str()));
}

// The next PDV, reading the next P-DATA-TF when the last one is used up.
OFCondition nextPdv(T_ASC_Association* assoc, T_DIMSE_BlockingMode mode, int wait, DUL_PDV& pdv)
{
    if (DUL_NextPDV(&assoc->DULassociation, &pdv).good())
        return EC_Normal;
    if (mode == DIMSE_NONBLOCKING && !ASC_dataWaiting(assoc, wait))
        return DIMSE_NODATAAVAILABLE;
    OFCondition cond =
        DUL_ReadPDVs(&assoc->DULassociation, nullptr, mode == DIMSE_BLOCKING ? DUL_BLOCK : DUL_NOBLOCK, wait);
    if (cond != DUL_PDATAPDUARRIVED) {
        if (cond == DUL_NULLKEY || cond == DUL_ILLEGALKEY)
            return DIMSE_ILLEGALASSOCIATION;
        if (cond == DUL_PEERREQUESTEDRELEASE || cond == DUL_PEERABORTEDASSOCIATION)
            return cond;
        return makeDcmnetSubCondition(DIMSEC_READPDVFAILED, OF_error, "DIMSE Read PDV failed", cond);
    }
    cond = DUL_NextPDV(&assoc->DULassociation, &pdv);
    if (cond.bad())
        return makeDcmnetSubCondition(DIMSEC_READPDVFAILED, OF_error, "DIMSE Read PDV failed", cond);
    return EC_Normal;
}

// The fragments of one command set, all of one accepted context.
OFCondition receiveFragments(T_ASC_Association* assoc, T_DIMSE_BlockingMode mode, int wait,
                             T_ASC_PresentationContextID& pc, std::vector<unsigned char>& bytes)
{
    for (bool last = false, first = true; !last; first = false) {
        DUL_PDV pdv;
        const OFCondition cond = nextPdv(assoc, mode, wait, pdv);
        if (cond.bad()) {
            if (cond == DIMSE_READPDVFAILED)
                return makeDcmnetSubCondition(DIMSEC_RECEIVEFAILED, OF_error, "DIMSE Failed to receive message", cond);
            return cond; // a time-out, an abort or a release request
        }
        if (first) {
            pc = pdv.presentationContextID;
            T_ASC_PresentationContext context;
            const OFCondition found = ASC_findAcceptedPresentationContext(assoc->params, pc, &context);
            if (found.bad())
                return makeDcmnetSubCondition(DIMSEC_RECEIVEFAILED, OF_error, "DIMSE Failed to receive message", found);
        } else if (pdv.presentationContextID != pc) {
            return receiveFailed(DIMSEC_INVALIDPRESENTATIONCONTEXTID,
                                 "DIMSE: Different PresIDs inside Command Set: " + std::to_string(pc) +
                                     " != " + std::to_string(pdv.presentationContextID));
        }
        if (pdv.pdvType != DUL_COMMANDPDV)
            return receiveFailed(DIMSEC_UNEXPECTEDPDVTYPE, "DIMSE: Command PDV Expected");
        if (pdv.fragmentLength % 2 != 0)
            return receiveFailed(DIMSEC_PARSEFAILED,
                                 "DIMSE: Odd Fragment Length: " + std::to_string(pdv.fragmentLength));
        if (pdv.fragmentLength > kMaxCommandSetBytes - bytes.size())
            return receiveFailed(DIMSEC_PARSEFAILED,
                                 "DIMSE: the command set runs past " + std::to_string(kMaxCommandSetBytes) + " bytes");
        const auto* data = static_cast<const unsigned char*>(pdv.data);
        bytes.insert(bytes.end(), data, data + pdv.fragmentLength);
        last = pdv.lastPDV;
    }
    return EC_Normal;
}

bool knownCommand(Uint16 field)
{
    static const Uint16 known[] = {
        DIMSE_C_STORE_RQ,   DIMSE_C_STORE_RSP,       DIMSE_C_GET_RQ,           DIMSE_C_GET_RSP,    DIMSE_C_FIND_RQ,
        DIMSE_C_FIND_RSP,   DIMSE_C_MOVE_RQ,         DIMSE_C_MOVE_RSP,         DIMSE_C_ECHO_RQ,    DIMSE_C_ECHO_RSP,
        DIMSE_C_CANCEL_RQ,  DIMSE_N_EVENT_REPORT_RQ, DIMSE_N_EVENT_REPORT_RSP, DIMSE_N_GET_RQ,     DIMSE_N_GET_RSP,
        DIMSE_N_SET_RQ,     DIMSE_N_SET_RSP,         DIMSE_N_ACTION_RQ,        DIMSE_N_ACTION_RSP, DIMSE_N_CREATE_RQ,
        DIMSE_N_CREATE_RSP, DIMSE_N_DELETE_RQ,       DIMSE_N_DELETE_RSP};
    return std::find(std::begin(known), std::end(known), field) != std::end(known);
}

// Whether the data set flag fits the command: an echo, a store response and a cancel carry
// none; a store, get, find and move request carry one, a store request for its named instance.
bool fitsCommand(DcmDataset& command, Uint16 field, Uint16 dataSetType)
{
    const bool data = dataSetType != kNoDataSet;
    switch (field) {
    case DIMSE_C_ECHO_RQ:
    case DIMSE_C_ECHO_RSP:
    case DIMSE_C_STORE_RSP:
    case DIMSE_C_CANCEL_RQ:
        return !data;
    case DIMSE_C_STORE_RQ: {
        OFString instance;
        command.findAndGetOFString(DCM_AffectedSOPInstanceUID, instance);
        return data && !instance.empty() && instance.size() <= 64;
    }
    case DIMSE_C_GET_RQ:
    case DIMSE_C_FIND_RQ:
    case DIMSE_C_MOVE_RQ:
        return data;
    default:
        return true;
    }
}

OFCondition checkCommand(DcmDataset& command)
{
    Uint16 field = 0;
    Uint16 dataSetType = 0;
    if (command.findAndGetUint16(DCM_CommandField, field).bad() ||
        command.findAndGetUint16(DCM_CommandDataSetType, dataSetType).bad())
        return makeDcmnetCondition(DIMSEC_PARSEFAILED, OF_error,
                                   "DIMSE: the command set has no command field or data set type");
    if (!knownCommand(field))
        return DIMSE_BADCOMMANDTYPE;
    if (!fitsCommand(command, field, dataSetType))
        return DIMSE_BADMESSAGE;
    return EC_Normal;
}

} // namespace

OFCondition nestedTooDeep(const std::string& what)
{
    const std::string text =
        "DIMSE: the " + what + "'s sequences nest deeper than " + std::to_string(kMaxSequenceNesting) + " levels";
    return makeDcmnetCondition(DIMSEC_PARSEFAILED, OF_error, text.c_str());
}

OFCondition receiveCommandSet(T_ASC_Association* assoc, T_DIMSE_BlockingMode mode, int wait,
                              T_ASC_PresentationContextID& pc, std::unique_ptr<DcmDataset>& command)
{
    std::vector<unsigned char> bytes;
    OFCondition cond = receiveFragments(assoc, mode, wait, pc, bytes);
    if (cond.bad())
        return cond;
    // Command sets are always implicit VR little endian, whatever the context's syntax.
    auto read = std::make_unique<DcmDataset>();
    const ReadResult result =
        readBuffer(bytes.data(), bytes.size(), EXS_LittleEndianImplicit, *read, RefusalLine::LeftToCaller);
    if (result.status == MC_NESTING_TOO_DEEP)
        return nestedTooDeep("command set");
    if (result.status != MC_NORMAL_COMPLETION || !result.atEnd)
        return makeDcmnetCondition(DIMSEC_RECEIVEFAILED, OF_error, "DIMSE: receiveCommand: cmdSet->read() Failed");
    if ((cond = checkCommand(*read)).bad())
        return cond;
    command = std::move(read);
    return EC_Normal;
}

} // namespace dicomkit
