// The first value of an attribute as text, for the companions that read objects field by field.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "base/CString.h"

class CDcmObjectCommon;

namespace ambrel {

// Empty when the attribute is absent, empty or not readable as text.
AMBREL_EXPORT CString ReadText(CDcmObjectCommon& object, unsigned long tag);

} // namespace ambrel
