// Coded entries of the objects the viewer writes, read from the site's code table
// ("JqCode.xml" in the program folder) on every call.
#pragma once

#include "Ambrel/DcmCode.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

// The entry of that meaning in the group of that name; the group's own code when the meaning
// is not among its entries; the empty code without the file, its root or the group.
HALVEX_EXPORT DcmCode LookupCodeTable(CString name, CString meaning);
