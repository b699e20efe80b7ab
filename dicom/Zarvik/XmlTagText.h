// The "tag" and "VR" texts of the XML form.
#pragma once

#include "Zarvik/ZarvikExport.h"
#include "base/CString.h"
#include "base/Types.h"

namespace zarvik {

enum class VRClass { Text, Binary, Sequence };

// "#x%08X".
ZARVIK_EXPORT CString TagText(DWORD tag);

// Drops two characters; reads the rest as hexadecimal after "#x", else as decimal, up to
// the first character that is not part of the number; 0 without digits.
ZARVIK_EXPORT DWORD ParseTagText(const CString& text);

// The class a "VR" text stands for: text for the text VR names and ".", sequence for "SQ",
// binary for the binary names and for every text not in the table. Exact comparison.
ZARVIK_EXPORT VRClass ClassOfVRName(const CString& name);

} // namespace zarvik
