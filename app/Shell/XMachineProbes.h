// What the machine tells about itself that the system information hands on: its IPv4
// addresses and the date order and separator of the user's short date format.
#pragma once

#include "base/CString.h"

#include <vector>

namespace machine_probes {

// The IPv4 address of every interface that is up, loopback left out, in the system's order.
std::vector<CString> Ipv4Addresses();

// 14 December 1979 in the short date format of the environment's time locale; year first
// ("1979-12-14") when the environment names none, or the C locale.
CString ShortDateOf14December1979();

// The order (0 year first, 1 month first, 2 day first) and separator that a short date of
// 14 December 1979 shows.
void DateOrderOf(CString formatted, int& order, CString& separator);

} // namespace machine_probes
