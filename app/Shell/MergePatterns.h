// The merge patterns that monitors of equal size standing side by side allow: one digit per
// merged window, left to right, the number of adjacent monitors it spans.
#pragma once

#include "base/CString.h"

#include <vector>

namespace merge_patterns {

// The patterns of a group of g equal monitors in table order; empty outside 1 to 10.
std::vector<CString> Row(int g);

// Every pattern of monitors with these sizes (width, height), left to right: adjacent
// monitors of one size form a group, and the groups' rows are combined in order.
std::vector<CString> ForMonitors(const std::vector<std::pair<long, long>>& sizes);

} // namespace merge_patterns
