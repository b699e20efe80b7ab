// The upper layer's answer to a PDU a listener cannot take: an A-ABORT of the service
// provider on the connection, and the toolkit's reason as one line of the log. Internal to
// the layer.
#pragma once

#include <string>

struct T_ASC_Association;
class OFCondition;

namespace dicomkit {

// The provider's reasons of an A-ABORT that a listener gives.
enum class AbortReason : unsigned char {
    NotSpecified = 0,
    UnrecognizedPdu = 1,
    UnexpectedPdu = 2,
    InvalidParameter = 6,
};

// Writes an A-ABORT PDU (source: the service provider) on the association's connection, plain
// or secure; false when there was no connection to write it on or the write failed.
bool sendProviderAbort(T_ASC_Association* association, AbortReason reason);
// The upper layer's state of the association (Sta1 to Sta13 by number), 0 without one.
int protocolState(T_ASC_Association* association);
constexpr int kAwaitingRequest = 2; // connection open, awaiting the A-ASSOCIATE-RQ
constexpr int kDataTransfer = 6;
constexpr int kAwaitingClose = 13; // the toolkit has answered: an A-ABORT or A-ASSOCIATE-RJ went out
// The toolkit's text of a condition and its causes on one line; a message read from the
// network is no file, whatever the data set parser says.
std::string conditionLine(const OFCondition& cond);

} // namespace dicomkit
