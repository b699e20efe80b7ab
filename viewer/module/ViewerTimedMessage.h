// The viewer's timed messages: shown for the "OPTION" set's display time (value 12038, in
// seconds; 1 when the set does not answer, none when it is 0).
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

HALVEX_EXPORT float GetTimedMessageSeconds();
// 1 when the message was shown.
HALVEX_EXPORT int ShowViewerTimedMessage(const CString& text);
// The same for a display time read before (GetTimedMessageSeconds): a run of messages, one a
// record built, reads the option once.
HALVEX_EXPORT int ShowViewerTimedMessage(const CString& text, float seconds);
