// Why an association request failed, in the words of the peer (its rejection's reason) or of
// the network (the connect's error), for the requester to show.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/assoc.h>

#include <string>

namespace dicomkit {

std::string openProblem(const OFCondition& cond, T_ASC_Parameters* params, const std::string& address);

} // namespace dicomkit
