// The start-up check of the configuration file's network sections: syntax lists, services,
// service lists and remote applications, each as the network calls will read it.
#pragma once

#include <string>

namespace dicomkit {

class IniData;

// Empty when every section can be used; otherwise "line <n>: <reason>; " for each problem.
std::string checkNetworkSections(const IniData& ini);

} // namespace dicomkit
