// The "tag" and "VR" texts of the XML form.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

namespace zarvik {

enum class VRClass { Text, Binary, Sequence };

// "#x%08X".
CString TagText(DWORD tag);

// Drops two characters; reads the rest as hexadecimal after "#x", else as decimal, up to
// the first character that is not part of the number; 0 without digits.
DWORD ParseTagText(const CString& text);

// The class a "VR" text stands for: text for the text VR names and ".", sequence for "SQ",
// binary for the binary names and for every text not in the table. Exact comparison.
VRClass ClassOfVRName(const CString& name);

} // namespace zarvik
