// A reference to one DICOM instance.
#pragma once

#include "Vantry/VantryExport.h"
#include "base/CString.h"

// Pairs two UIDs as plain strings without checking either; a default-constructed pair is empty,
// and CDcmSimpleSR lists its images this way.
struct VANTRY_EXPORT DcmSOP {
    DcmSOP() = default;
    DcmSOP(const CString& sopClassUID, const CString& sopInstanceUID)
        : SOPClassUID(sopClassUID), SOPInstanceUID(sopInstanceUID) {}
    DcmSOP(const DcmSOP&) = default;
    DcmSOP& operator=(const DcmSOP&) = default;
    ~DcmSOP() = default;

    CString SOPClassUID;
    CString SOPInstanceUID;
};
