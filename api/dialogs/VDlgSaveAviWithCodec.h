// The save-file dialog of a movie export with its codec panel: "No Compression" and the five
// codecs of the outside encoder, "MPEG4" first chosen, and the bit rate in kbps that the
// compressing codecs take, typed in a number field. Picking a codec stores its type as
// option 12024.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/FileDialog.h"

class CORBANT_EXPORT CVDlgSaveAviWithCodec : public CFileDialog {
public:
    static constexpr int kCodecCount = 6;
    static constexpr int kDefaultBitRate = 2000; // kbps
    static constexpr int kMinBitRate = 1;
    static constexpr int kMaxBitRate = 100000;
    static constexpr int kDefaultCodec = 1;      // "MPEG4"
    static constexpr UINT kCodecProperty = 12024;
    enum { kPanelTemplate = 30084, kCodecList = 30210, kQualityTrack = 30211, kQualityField = 30212 };

    CVDlgSaveAviWithCodec(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                          CWnd* parent, DWORD size = 0, BOOL vistaStyle = TRUE);
    CVDlgSaveAviWithCodec(LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter, CWnd* parent);

    // The codec type of the selection: 0 "No Compression", 1 to 5 the codecs.
    int GetCodecFactor() const;
    // The bit rate in kbps, kept also while a codec without one is chosen.
    int GetCodecQuality() const;
    BOOL IsCodecQualityAvailable() const;
    static CString GetCodecTypeString(int type);
    int GetSelectedIndex() const;

    // What the panel does when the user picks a codec: the bit-rate field is enabled by the
    // codec's table row and the type is stored as option 12024. FALSE for no such entry.
    BOOL SelectCodec(int index);
    // What the panel does when the user types a bit rate: FALSE, the last rate kept, for text
    // that is no whole number in [kMinBitRate, kMaxBitRate] or while the field is disabled.
    BOOL SetBitRateText(const CString& text);
    BOOL IsBitRateEnabled() const;

protected:
    void OnChoiceChange(int choice) override;

private:
    void AddPanel();
    void StoreCodec() const;
};
