// The folder of the medium whose DICOMDIR, burn.xml and profiles the study list reads: the
// program's folder unless the host names another.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

MARNOC_EXPORT void SetWLMediumFolder(const CString& folder);
// Ends with '/'.
MARNOC_EXPORT CString GetWLMediumFolder();

// The user's own writable protocol store (created, changed and deleted protocols); empty when
// the host names none. Ends with '/'.
MARNOC_EXPORT void SetWLProtocolStoreFolder(const CString& folder);
MARNOC_EXPORT CString GetWLProtocolStoreFolder();
