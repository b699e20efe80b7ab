// Where the main program keeps its files on this platform: written settings in the user's
// configuration folder, read-only settings there first and then beside the program, caches
// and data in the user's cache and data folders, scratch files in a per-user temporary folder.
#pragma once

#include "base/CString.h"

namespace pelidor {

// Each folder ends with '/' and is made when missing (the program folder excepted).
CString ProgramFolder();
CString ConfigFolder();  // $XDG_CONFIG_HOME/pelidor/, else ~/.config/pelidor/
CString CacheFolder();   // $XDG_CACHE_HOME/pelidor/, else ~/.cache/pelidor/
CString DataFolder();    // $XDG_DATA_HOME/pelidor/, else ~/.local/share/pelidor/
CString TempFolder();    // ($TMPDIR or /tmp)/pelidor-<uid>/, mode 0700

// A settings file the program only reads: the configuration folder's copy, else the
// program folder's; empty when neither exists.
CString FindReadOnlyFile(const CString& name);

// Makes the folder and its parents; FALSE when it cannot be made.
bool MakeFolders(const CString& folder);

} // namespace pelidor
