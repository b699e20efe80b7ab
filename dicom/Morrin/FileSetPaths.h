// Names and paths inside a file set, and the checks that keep them inside its folder.
#pragma once

#include "Morrin/MorrinExport.h"
#include "base/CString.h"

#include <ctime>
#include <vector>

MORRIN_EXPORT_BEGIN

namespace morrin {

// The first eight ASCII letters or digits of the Patient ID, or "NOPATID" when none.
CString PatientFolderName(const CString& patientID);

// The Study Date when it is eight ASCII digits; otherwise the local date of `now` as
// %Y%m%d. Anything else, path separators and dots among them, never becomes a folder.
CString DateFolderName(const CString& studyDate, std::time_t now);

// Joins the values of a Referenced File ID with "/" into a path relative to the set's
// folder; false for an empty id, an empty, "." or ".." component, or one holding a path
// separator or a NUL, since such an id could name a file outside the set.
bool RelativePathFromFileID(const std::vector<CString>& components, CString& relative);

// True when `path` exists and resolves, links followed, to a file inside `folder`.
bool ResolvesInside(const CString& folder, const CString& path);

// A DICOM UID: at most 64 characters, dot-separated components of digits, no component
// empty or with a leading zero.
bool IsValidUID(const CString& uid);

} // namespace morrin

MORRIN_EXPORT_END
