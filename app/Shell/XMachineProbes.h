// What the machine tells about itself that the system information hands on: its IPv4
// addresses and the date order and separator of the user's short date format.
#pragma once

#include "base/CString.h"

#include <vector>

namespace machine_probes {

// The IPv4 address of every interface that is up, loopback left out, in the system's order.
std::vector<CString> Ipv4Addresses();

// 14 December 1979 in the short date format of the environment's time locale; year first
// ("1979-12-14") when the environment names none, or the C locale.
CString ShortDateOf14December1979();

// The order (0 year first, 1 month first, 2 day first) and separator that a short date of
// 14 December 1979 shows.
void DateOrderOf(CString formatted, int& order, CString& separator);

// A DICOM UID: up to 64 digits and dots, no empty component, no leading zero in one.
bool IsValidUid(const CString& uid);

// The file when it exists, else an empty text.
CString ExistingFileOrEmpty(const CString& path);

// The orthopaedic planning program's home from the machine registry, with a trailing slash;
// empty when it is not installed. Run types 2 and 3 read the 32-bit view.
CString OrthoHome(int runType);

// The peer-review integration folder named in PeerVue.ini of the Common folder, with a trailing
// slash; empty when none is named or the folder holds nothing.
CString PeerVueFolder(const CString& commonFolder);

// The cardiac-analysis programs' folders of MEDIS_MRCardiac.ini in the Common folder.
struct CardiacSettings {
    CString qmassInstall, qmassTemp, qflowInstall, qflowTemp;
    bool Complete() const
    {
        return !qmassInstall.IsEmpty() && !qmassTemp.IsEmpty() && !qflowInstall.IsEmpty() && !qflowTemp.IsEmpty();
    }
};
bool ReadCardiacSettings(const CString& commonFolder, CardiacSettings& out);

// The download folders of the cardiac hand-overs, one a line in the record file: a folder is
// recorded only when it lies directly in one of the data folders and is named by a UID.
CString HandOverRecordFile();
bool RecordHandOverFolder(const CString& recordFile, const CString& folder, const std::vector<CString>& dataFolders);
// Removes every recorded folder that still lies directly in one of the data folders, and the
// record; nothing else of those folders is touched. Answers how many folders went.
int RemoveRecordedHandOverFolders(const CString& recordFile, const std::vector<CString>& dataFolders);

} // namespace machine_probes
