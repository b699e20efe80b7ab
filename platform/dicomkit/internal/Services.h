// Service names of SOP classes, and the application check of the file calls.
#pragma once

#include "dicomkit/McTypes.h"

#include <string>

namespace dicomkit {

// The service name of a SOP class UID ("DICOMDIR" for the media storage directory,
// otherwise DCMTK's keyword of the UID); empty when unknown.
std::string serviceOfUid(const std::string& uid);
// The SOP class UID of a service name (run-time and configured services first); empty when
// unknown.
std::string uidOfService(const std::string& name);
// The UID of a standard SOP class name only ("DICOMDIR" or DCMTK's keyword); empty when unknown.
std::string standardUidOfName(const std::string& name);
bool isKnownService(const char* name);

// MC_NORMAL_COMPLETION when the id is a registered application.
MC_STATUS checkApplication(int applicationId);

} // namespace dicomkit
