// The toolkit's value representations by their names in the XML form.
#pragma once

#include "base/CString.h"
#include "dicomkit/McTypes.h"

namespace zarvik {

// The name Export writes; "UNKNOWN_VR" for codes without one.
const wchar_t* VRName(MC_VR vr);

// The code of a name, for attributes the dictionary cannot type (private ones); false
// for names that are not the name of a representation.
bool VRFromName(const CString& name, MC_VR& vr);

} // namespace zarvik
