// The report control's display options as the EKG viewer keeps them: cell size, speed, gains,
// rhythm leads, design, magnifier and fit, in an XML file of their own. Values read from a file
// are checked against their ranges, and an out-of-range one takes its default.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "base/CString.h"

enum VYX_ECG_DIAGNOSIS_MODE : int;

class DRASKEN_EXPORT VyxRECtrlOption {
public:
    VyxRECtrlOption();
    VyxRECtrlOption(const VyxRECtrlOption& other) = default;
    VyxRECtrlOption& operator=(const VyxRECtrlOption& other) = default;
    ~VyxRECtrlOption();

    void Clear();
    // 0 when the file is no XML document or its root is another one; the defaults then stay.
    BOOL Open(const wchar_t* path);
    BOOL Save(const wchar_t* path) const;

    int nCellSize;
    VYX_ECG_SPEED nSpeed;
    VYX_ECG_GAIN nLimbGain;
    VYX_ECG_GAIN nChestGain;
    VYX_ECG_LEAD nRhythmLead1;
    VYX_ECG_LEAD nRhythmLead2;
    VYX_ECG_LEAD nRhythmLead3;
    // Applied with the option set but never stored in the file.
    int nSepStyle;
    int nGainStyle;
    int nGainDisplay;
    CString strDateFormat;
    CString strTimeFormat;
    // -1 selects the design file path.
    int nDesignID;
    CString strDesignFilePath;
    int bUseXMLGain;
    VYX_ECG_DIAGNOSIS_MODE nDiagnosisMode;
    int nGlassShape;
    int nGlassMode;
    int nGlassWidth;
    int nGlassHeight;
    int nGlassMagnification;
    int nFitMode;
    int nFitFlags;
};
