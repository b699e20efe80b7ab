// The save-file dialog of a movie export with its codec box ("No Compression" and the five
// codecs the outside encoder offers) and the bit rate of a compressing codec.
#pragma once

#include "api/framework/CorbantExport.h"
#include "ui/FileDialog.h"

class CORBANT_EXPORT CVDlgSaveAviWithCodec : public CFileDialog {
public:
    static constexpr int kCodecCount = 6;
    static constexpr int kDefaultBitRate = 2000;  // kbit/s

    CVDlgSaveAviWithCodec(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter, CWnd* parent);

    // 0 "No Compression", 1 to 5 the codecs.
    int GetCodecFactor() const;
    // The bit rate in kbit/s; 0 for "No Compression".
    int GetCodecQuality() const;
    BOOL IsCodecQualityAvailable() const { return GetCodecFactor() != 0; }
};
