// The values of a multi-valued text element of a DICOM header.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <vector>

class CDcmObjectCommon;

// Every value of the element, trimmed, whether the toolkit hands them one at a time or as one
// text with its backslash separators; empty when the header lacks the element.
CORBANT_EXPORT std::vector<CString> DicomTextValues(CDcmObjectCommon* header, unsigned long tag);
