// The user's colours and pen widths of the ECG drawing and the face of its texts, kept in an
// ini file of its own (UTF-16LE with its mark). Colours are ARGB, widths in millimetres.
#pragma once

#include "ecg/DraskenExport.h"

#include "base/CString.h"
#include "base/Types.h"

class DRASKEN_EXPORT VyxREPage_Setting {
public:
    VyxREPage_Setting();
    VyxREPage_Setting(const VyxREPage_Setting& other) = default;
    VyxREPage_Setting& operator=(const VyxREPage_Setting& other) = default;
    virtual ~VyxREPage_Setting();

    void Default();
    // 1 when the file was read; 0 for a file without the UTF-16 mark (the setting unchanged).
    int Open(LPCTSTR path);
    int Save(LPCTSTR path) const;

    DWORD m_nWaveColor = 0xFF000000;
    float m_fWaveWidth = 0;
    DWORD m_nGainColor = 0xFF000000;
    float m_fGainWidth = 0;
    DWORD m_nSplitColor = 0xFF000000;
    float m_fSplitWidth = 0;
    DWORD m_nGridInColor = 0xFF000000;
    float m_fGridInWidth = 0;
    DWORD m_nGridOutColor = 0xFF000000;
    float m_fGridOutWidth = 0;
    DWORD m_nLabelColor = 0xFF000000;
    int m_bLabelBold = 0;
    CString m_strFontName;
};
