// Reading the tagged blocks of the object records and the mapper.
#pragma once

#include "api/host/CorbantExport.h"

#include <functional>

class CVPresentationStateAgent;

namespace segmentstream {

// The element's data into size bytes at field: a longer element is cut, a shorter one fills
// what it holds.
CORBANT_EXPORT void LoadBoundedField(CVPresentationStateAgent* agent, void* field, unsigned int size);
// The elements up to the end tag, each given to known (false: stepped over); answers the tag
// after the end tag, or -1 at the end of the stream.
CORBANT_EXPORT int LoadBlock(CVPresentationStateAgent* agent, unsigned short endTag, const std::function<bool(int)>& known);

} // namespace segmentstream
