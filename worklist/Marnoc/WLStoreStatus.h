// What a DIMSE response status means, in the words of the storage service's status table and the
// general statuses every service may answer: the send dialog names a failure by them, not by the
// number alone.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

namespace wl_store_status {

// "Refused: Out of Resources" for 0xA7xx, "Warning: Coercion of Data Elements" for 0xB000 ...;
// a status of no named meaning by the kind its range gives ("Failure", "Warning").
MARNOC_EXPORT CString Meaning(int status);

} // namespace wl_store_status
