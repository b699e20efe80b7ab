// Tooth lists between the FDI notation of the images and layouts and the Universal
// notation of sites in the United States, in the order a full-mouth layout expects.
#pragma once

#include "base/CString.h"

namespace tooth_list {

// "BiteWing" for a list whose first code is 91 to 97; the list unchanged unless the country
// is exactly "US"; otherwise every code the template's tables know, converted and ordered,
// each followed by ":".
CString ConvertToothList(const CString& country, const CString& toothList, const CString& templateName);

} // namespace tooth_list
