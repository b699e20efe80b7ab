// A copy of one single-sample frame through the header's modality table into a caller's
// buffer, with the range of the copied values. The widths follow the stored bits; nothing is
// read or written past the source record or the destination.
#pragma once

#include "base/Types.h"

#include <cstddef>

class CLData;
struct CLMlutTable;

class CLLutCopy {
public:
    // False when nothing was copied; refused tells a size mismatch from an unusual depth.
    bool Run(CLData& source, WORD* destination, DWORD destinationBytes);

    bool isSigned = false;
    int bitsStored = 0;
    std::size_t count = 0;  // pixels of the header's image
    bool signExtend = true;
    const CLMlutTable* table = nullptr;

    bool refused = false;
    int minimum = 99999;
    int maximum = -99999;

private:
    template <typename Source, typename Target>
    void Copy(Source* source, Target* destination, bool extend);
};
