/*
 * Reaches below the toolkit's association interface to send an abort PDU directly and to read the
 * protocol state, and flattens condition texts for the log. Both association functions accept a
 * null association or one without its lower-level key.
 */
#include "dicomkit/net/ProviderAbort.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/dcmnet/dul.h>
#include <dcmtk/dcmnet/dulstruc.h>

namespace dicomkit {

namespace {

constexpr unsigned char kAbortPdu = 0x07;
constexpr unsigned char kServiceProvider = 0x02;

// The search resumes after the inserted text, so a replacement is never searched again. An empty
// from would loop forever.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

bool sendProviderAbort(T_ASC_Association* association, AbortReason reason)
{
    if (!association || !association->DULassociation)
        return false;
    DcmTransportConnection* connection = DUL_getTransportConnection(association->DULassociation);
    if (!connection)
        return false;
    // Type, reserved, length 4, two reserved bytes, source, reason.
    unsigned char abort[10] = {kAbortPdu, 0, 0, 0, 0, 4, 0, 0, kServiceProvider, static_cast<unsigned char>(reason)};
    // A short write counts as failure. The connection stays open either way; closing it is left to
    // the caller.
    return connection->write(abort, sizeof abort) == static_cast<ssize_t>(sizeof abort);
}

int protocolState(T_ASC_Association* association)
{
    if (!association || !association->DULassociation)
        return 0;
    // The key is opaque in the public interface; this cast relies on the toolkit's internal
    // structure from dulstruc.h.
    return reinterpret_cast<const PRIVATE_ASSOCIATIONKEY*>(association->DULassociation)->protocolState;
}

std::string conditionLine(const OFCondition& cond)
{
    std::string text = cond.text();
    // A cause that tells nothing.
    replaceAll(text, "\n0000:0000 Normal", "");
    // Must follow the removal above, whose pattern begins with the line break: "A\n0000:0000
    // Normal" becomes "A", while "A\nB" becomes "A; B".
    replaceAll(text, "\n", "; ");
    replaceAll(text, " in file", " in the message");
    return text;
}

} // namespace dicomkit
