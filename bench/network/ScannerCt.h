// CT images as a scanner writes them, made with DCMTK for the network benchmark: 512 x 512
// 12-bit pixels with noise (so that nothing downstream can take a short cut on flat data)
// and a scanner's header of a hundred and more attributes, sequences and private groups.
#pragma once

#include <string>

namespace scannerct {

// Writes image `index` of a series to path (explicit VR little endian); false when DCMTK
// could not write it.
bool WriteCt(const std::string& path, int index);

} // namespace scannerct
