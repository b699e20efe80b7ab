/*
 * Turns the condition of a failed association request into one sentence that names the address. A
 * rejection is worded from the parameters the peer's answer left in the association, an abort gets
 * a fixed sentence, and everything else falls back to the toolkit's own text.
 */
#include "dicomkit/net/OpenProblem.h"

#include <dcmtk/dcmnet/cond.h>

namespace dicomkit {

namespace {

// The reasons as the standard names them.
const char* rejectReason(T_ASC_RejectParametersReason reason)
{
    // User and provider reasons share one enumeration, so one switch serves both. A value outside
    // the list reaches the return below it.
    switch (reason) {
    case ASC_REASON_SU_NOREASON:
    case ASC_REASON_SP_ACSE_NOREASON: return "No Reason Given";
    case ASC_REASON_SU_APPCONTEXTNAMENOTSUPPORTED: return "Application Context Name Not Supported";
    case ASC_REASON_SU_CALLINGAETITLENOTRECOGNIZED: return "Calling AE Title Not Recognized";
    case ASC_REASON_SU_CALLEDAETITLENOTRECOGNIZED: return "Called AE Title Not Recognized";
    case ASC_REASON_SP_ACSE_PROTOCOLVERSIONNOTSUPPORTED: return "Protocol Version Not Supported";
    case ASC_REASON_SP_PRES_TEMPORARYCONGESTION: return "Temporary Congestion";
    case ASC_REASON_SP_PRES_LOCALLIMITEXCEEDED: return "Local Limit Exceeded";
    }
    return "No Reason Given";
}

} // namespace

std::string openProblem(const OFCondition& cond, T_ASC_Parameters* params, const std::string& address)
{
    // Without params there is nothing to read a reason from, and a rejection then ends in the
    // general sentence at the bottom.
    if (cond == DUL_ASSOCIATIONREJECTED && params != nullptr) {
        T_ASC_RejectParameters rejection{};
        if (ASC_getRejectParameters(params, &rejection).good()) {
            // A transient Temporary Congestion from host:104 reads "the server at host:104
            // rejected the association for now: Temporary Congestion".
            const bool transient = rejection.result == ASC_RESULT_REJECTEDTRANSIENT;
            return std::string("the server at ") + address + " rejected the association" +
                   (transient ? " for now" : "") + ": " + rejectReason(rejection.reason);
        }
        // The rejection is certain but its parameters could not be read.
        return "the server at " + address + " rejected the association";
    }
    if (cond == DUL_PEERABORTEDASSOCIATION)
        return "the server at " + address + " aborted the association request";
    return "no association with " + address + ": " + cond.text();
}

} // namespace dicomkit
