// The save-file dialog of a JPEG export with its quality box; it opens on the quality the
// viewer configuration keeps ("Convert_Setting" cvt_jpg_quality).
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/FileDialog.h"

class CORBANT_EXPORT CVDlgSaveJpegWithQuality : public CFileDialog {
public:
    CVDlgSaveJpegWithQuality(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter, CWnd* parent);

    // The value of the entry selected (25, 15, 10, 5 or 1).
    int GetQualityFactor() const;
    // The configured quality (25 when none is kept) until an entry is picked, then its value.
    int GetJpegQuality() const;
    // The entry of a quality: 1, 5, 10 and 15 have their own, anything else is "Lossy - Best".
    static int EntryOf(int quality);

private:
    int m_storedQuality = 25;
    int m_initialEntry = 0;
};
