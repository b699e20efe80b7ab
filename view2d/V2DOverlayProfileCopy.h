// The copy of the demographic overlay layouts into the system profile that a disc carries for
// its viewer: "Ravelin/Dovrane/Pelidor/SYSTEM_PROFILE.xml" below the program's folder.
#pragma once

#include "base/CString.h"

class CVProperties;

namespace v2doverlaycopy {

enum class CopyResult {
    Copied,
    NoSettings,     // no settings object
    NoSiteProfile,  // no global object 1014
    BadUserText,    // the user's name is no plain file name
    NoTarget,       // no profile file, unreadable, or without the overlay element
    NoSource,       // the published configuration holds no overlay element
    SaveFailed,
};

// The user text of the site profile after its last "/", when it is a plain name: not empty, no
// "\", no "..", no control characters. Empty otherwise.
CString PlainUserName(const CString& userText);
// Publishes the settings object, then replaces the children of the disc profile's overlay
// element by those of the configuration just published. The disc file is written only when
// both elements were found; its read-only attribute is kept.
CopyResult CopyOverlayToDiscProfile(CVProperties* settings, const CString& programFolder);

} // namespace v2doverlaycopy
