// The whole value of an element as bytes: texts as they stand, binary values as
// little-endian bytes. Used by the value functions and byte swapping.
#pragma once

#include "dicomkit/McTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcelem.h>

#include <vector>

namespace dicomkit {

// Replaces the element's values by the bytes.
MC_STATUS putRawValue(DcmElement* element, const unsigned char* data, size_t length);
// Points `data` at the value's bytes (in the element, or in `scratch` when they had to
// be converted); valid until the element changes.
MC_STATUS rawValue(DcmElement* element, const unsigned char*& data, size_t& length, std::vector<unsigned char>& scratch);

// The representation of the element's value (OB or OW for pixel data).
DcmEVR valueVr(DcmElement* element);

} // namespace dicomkit
