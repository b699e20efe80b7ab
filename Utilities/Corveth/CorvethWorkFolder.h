// The folder of one running copy of the EKG viewer for the files it makes itself (converted
// reports, pictures): made under the user's temporary folder ($TMPDIR/pelidor-<uid>/), for
// the user alone (mode 0700) and with a name no other copy has; emptied and removed when the
// object goes.
#pragma once

#include "base/CString.h"

class CCorvethWorkFolder {
public:
    CCorvethWorkFolder() = default;
    ~CCorvethWorkFolder();
    CCorvethWorkFolder(const CCorvethWorkFolder&) = delete;
    CCorvethWorkFolder& operator=(const CCorvethWorkFolder&) = delete;

    // The folder with a trailing "/", made at the first call; empty when it cannot be made.
    const CString& Path();
    // Removes the folder and what it holds; the next Path() makes a new one.
    void Remove();

private:
    CString m_path;
};
