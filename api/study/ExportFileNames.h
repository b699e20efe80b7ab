// File names of the site exports made from a study's records: the tokens of a name pattern
// filled with the image's texts, every value made file-safe so that the file stays inside the
// pattern's folder.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

class CVDataInstanceInfo;
class CVDataStudyInfo;

namespace corbant {

// Separators, ".." and control characters each become "_".
CORBANT_EXPORT CString FileSafeName(CString text);
// True for a text of digits and dots only, as a DICOM UID is written.
CORBANT_EXPORT bool IsPlainUID(const CString& uid);
// The pattern with "%an", "%sno", "%ino", "%sd", "%pi", "%mo" and, when patientName is set,
// "%pn" replaced in this order (each traced with the trace's name); "%seq" is left.
CORBANT_EXPORT CString FillExportNameTokens(CString pattern, CVDataStudyInfo& study, CVDataInstanceInfo* instance,
                                            bool patientName);

} // namespace corbant
