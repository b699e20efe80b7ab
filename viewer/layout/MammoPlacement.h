// One image of a mammography layout: the study, the SOP Instance UID of the image, a further
// key (empty when the placement names that one image) and the property text of its cell.
#pragma once

#include "base/CString.h"

struct _MAMMO_PLACEMENT {
    CString StudyUID;
    CString SOPInstanceUID;
    CString Key;
    CString FUProperty;
};
