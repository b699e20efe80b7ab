#pragma once

#include <string>

namespace benchkit {

// The base file (explicit or implicit VR little endian) with `count` tiny private elements
// added, written by testkit/heavy_dicom.py; false when the writer failed.
bool AddManyElements(const std::string& base, const std::string& out, int count);
// The base file with a content sequence `depth` levels deep, written by testkit/heavy_dicom.py.
bool AddDeepContent(const std::string& base, const std::string& out, int depth);
// A small Comprehensive SR, the base of a heavy report.
bool MakeBaseReport(const std::string& out);
// The base file made heavy by testkit/heavy_dicom.py's writer of that kind ("creators",
// "public", "wide", "fragments" ...) with `count` of what it adds.
bool AddHeavy(const std::string& kind, const std::string& base, const std::string& out, int count);

} // namespace benchkit
