/*
 * Reads one attribute through the object's own GetValue and reduces a failed read to an empty
 * string.
 */
#include "Ambrel/ObjectText.h"

#include "Ambrel/DcmObjectCommon.h"

namespace ambrel {

CString ReadText(CDcmObjectCommon& object, unsigned long tag)
{
    CString value;
    if (object.GetValue(tag, value) != DCM_SUCCESS)
        value.Empty();
    return value;
}

} // namespace ambrel
