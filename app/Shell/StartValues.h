// The rules that decide the system information's start-up values from the settings files,
// apart from the host so that each can be read and tested alone.
#pragma once

#include "base/CString.h"
#include "base/UiLanguage.h"

namespace pelidor {

// Run types of the memory budget: plain 32-bit, 32-bit with a large address space, 32-bit
// on a 64-bit system, 64-bit.
enum RunType { kRunType32bitOS = 0, kRunType32bitOS3GB = 1, kRunType32bitAppOnWow64 = 2, kRunType64bit = 3 };

// setting.ini's values, with their defaults for a missing file or key.
struct StartSettings {
    double reserve64 = 0.0;      // MEMORY 64BIT: held back on a 64-bit process
    double budget32on64 = 3.5;   // MEMORY 32BITON64
    double budget32on3gb = 3.0;  // MEMORY 32BITON3GB
    double budget32 = 2.0;       // MEMORY 32BIT
    int studyMaxCount = -1;      // MEMORY STUDY_MAX_COUNT
    int useRdp = 0;              // REMOTE_DESKTOP_PROTOCOL USE_RDP
    // ARCHIVE: the archive's web server (a URL) and the paths of its WADO and DICOM store
    // services on it; empty when the site names no archive.
    CString webServerUrl;  // WEB_SERVER_URL
    CString wadoPath;      // WADO_PATH
    CString storePath;     // STORE_PATH
};

// An empty path reads nothing. Values that do not parse, and 0 for the three 32-bit budgets,
// keep the default.
StartSettings ReadStartSettings(const CString& settingIni);

// The memory budget in gigabytes.
double MemoryBudget(int runType, double totalGigabytes, const StartSettings& settings);

// The text of local_aetitle.xml's local_aetitle, at most 16 characters; "Tessarin_PACS" when
// the file is missing, does not parse or the title is empty.
CString ReadLocalAETitle(const CString& path);

// UpdateList.xml's version (every "," read as ".") and date; FALSE when the file is missing
// or does not parse, which leaves both empty.
BOOL ReadUpdateList(const CString& path, CString& version, CString& date);

// The user-interface language from ZeltoPACS.ini's UILANG section, the user's default where
// it is missing; a language the program has no texts for gives the user's default.
void ReadUiLanguage(const CString& zeltoPacsIni, LANGID userDefault, short& language, short& subLanguage);

// The last-modification day of the file in local time as eight digits; "00000" (year 0,
// month and day 00) when the time cannot be read.
CString FileDateText(const CString& path);

} // namespace pelidor
