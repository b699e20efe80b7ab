// The built-in presets' pack ("PRESET_OTF.dat"): the preset files of the eight categories one
// after another, in the table's order. Names and categories are fixed here; the members' sizes
// and the pack's first and last byte come from the report that made the pack
// ("PRESET_OTF.csv", written beside it), so a pack is unpacked only as it was made.
#pragma once

#include "Gorvane/GorvaneExport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace otfpresetpack {

struct GORVANE_EXPORT Member {
    std::string category;
    std::string file; // the ".pst" file name
};

// The categories in the pack's order and the members in the table's order.
GORVANE_EXPORT const std::vector<const char*>& Categories();
GORVANE_EXPORT const std::vector<Member>& Members();

struct GORVANE_EXPORT Report {
    std::vector<std::int64_t> sizes; // per member, in the table's order
    int first = -1;
    int last = -1;
};

// Appends every ".pst" of each category folder under root (ascending names) into
// folder/PRESET_OTF.dat and writes folder/PRESET_OTF.csv; false when the root is missing or an
// output cannot be written.
GORVANE_EXPORT bool Pack(const std::string& root, const std::string& folder);
// The report beside a pack; false when it is missing, damaged or names other members.
GORVANE_EXPORT bool ReadReport(const std::string& path, Report& out);
// Installs the pack's members under root: checks the first and last byte and the length
// against the report, then writes each member whose file does not exist yet. False when a check
// fails (nothing is written) or the pack cannot be read.
GORVANE_EXPORT bool Unpack(const std::string& pack, const std::string& report, const std::string& root);

} // namespace otfpresetpack
