// Grey-level morphology over a region of interest, in place. The region's neighbours outside
// it are read but never written, as the commercial kit's in-place filters do, so a caller
// that wants a fixed border passes the interior.
#pragma once

#include <cstdint>

namespace imaging {

// 3 x 3 minimum of each pixel of the width x height region at roi (step in bytes between
// rows); every pixel reads the values from before the pass. The pixels around the region
// must be readable. Returns false, writing nothing, for an empty region or a short step.
bool Erode3x3_8u_C1IR(std::uint8_t* roi, int step, int width, int height);
// The same with the 3 x 3 maximum.
bool Dilate3x3_8u_C1IR(std::uint8_t* roi, int step, int width, int height);

} // namespace imaging
