// The folder of the medium whose DICOMDIR, burn.xml and profiles the study list reads: the
// program's folder unless the host names another.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

MARNOC_EXPORT void SetWLMediumFolder(const CString& folder);
// Ends with '/'.
MARNOC_EXPORT CString GetWLMediumFolder();
