// The cap on every single request for memory while one input is read: a request above it is
// a finding, and the program aborts naming its size.
#pragma once

#include <cstddef>

namespace fuzz {

// The cap PELIDOR_MAX_ALLOCATION names (bytes), 0 without one: the one-file program's.
std::size_t CapFromEnvironment();

// Caps the requests from now on at cap bytes (0: no cap). A child of the serving program, which
// shares its parent's environment, sets its own input's cap here.
void LimitAllocations(std::size_t cap);

}  // namespace fuzz
