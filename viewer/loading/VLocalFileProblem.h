// What the user reads of a frame that has no bytes to fetch: of a local file, its name, the
// reason and the folder it lies in; else what the server did not give.
#pragma once

#include "base/CString.h"

class CVDataFrameInfo;
class CVDataInstanceInfo;

namespace vloader {

// "I7: the file is empty (/media/disc/DICOM/S2)", worked out once a frame (the file is read
// whole for it); "Err:Insufficient information from server" for a frame of no local file.
CString NoBytesMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame);
// Whether the instance's first location is a file on this machine.
bool IsLocalFile(CVDataInstanceInfo* instance);

} // namespace vloader
