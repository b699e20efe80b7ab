// The waveform objects of the tests, written once per test program by pydicom.
#pragma once

#include <filesystem>
#include <vector>

namespace kestrintest {

// The folder holding ecg12.dcm, general.dcm, hemodynamic.dcm (each with its .raw samples)
// and the damaged objects; empty when pydicom could not write them.
const std::filesystem::path& FixtureFolder();
// The raw multiplexed samples pydicom read back from <name>.dcm.
std::vector<short> RawSamples(const char* name);

} // namespace kestrintest
