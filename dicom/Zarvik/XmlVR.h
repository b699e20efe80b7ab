// The toolkit's value representations by their names in the XML form.
#pragma once

#include "Zarvik/ZarvikExport.h"
#include "base/CString.h"
#include "dicomkit/McTypes.h"

namespace zarvik {

// The name Export writes; "UNKNOWN_VR" for codes without one.
ZARVIK_EXPORT const wchar_t* VRName(MC_VR vr);

// The code of a name, for attributes the dictionary cannot type (private ones); false
// for names that are not the name of a representation.
ZARVIK_EXPORT bool VRFromName(const CString& name, MC_VR& vr);

} // namespace zarvik
