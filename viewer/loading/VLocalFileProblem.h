// What the user reads of a frame that has no bytes to fetch: of a local file, its name, the
// reason and the folder it lies in; else what the server did not give.
#pragma once

#include "base/CString.h"

class CVDataFrameInfo;
class CVDataInstanceInfo;

namespace vloader {

// "I7: the file is empty (/media/disc/DICOM/S2)", worked out once a frame (the file is read
// whole for it); for a medium's record that names no file, why the study list refused it, as
// its first frame was told ("I7: its file ID ..\I7 leads outside the medium (/media/disc/DICOMDIR)");
// "Err:Insufficient information from server" for any other frame of no local file.
CString NoBytesMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
// "I7: the file is empty (/media/disc/DICOM/S2)" of a local file's frame, worked out anew.
CString LocalFileMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
// What a frame that could not be fetched or decoded reads: of a local file, its name, the
// reason and its folder as above; else "Err:Download failure".
CString FailureMessage(CVDataFrameInfo* frame);
// Whether the instance's first location is a file on this machine.
bool IsLocalFile(CVDataInstanceInfo* instance);
// Whether the instance is a medium's record that names no file, its first frame told why.
bool IsRefusedFile(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);

} // namespace vloader
