// The data source of the ECG report: value ids answered from a bound report file, the two
// diagnosis lists filtered by a display mode, the speed and gain texts from its own copy of the
// display settings, and the wave of a lead for the wave objects.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "gdi/Tolvask_DataSource.h"

class VyxREFile;
class VyxREWave;

// Which diagnosis lists are shown: both, the diagnoses only, the confirmed diagnoses only.
enum VYX_ECG_DIAGNOSIS_MODE : int {
    VYX_ECG_DIAGNOSIS_BOTH = 0,
    VYX_ECG_DIAGNOSIS_DIAGNOSES = 1,
    VYX_ECG_DIAGNOSIS_CONFIRMED = 2,
};

class DRASKEN_EXPORT VyxREDataSource : public Tolvask_DataSource {
    DECLARE_DYNCREATE(VyxREDataSource)

public:
    VyxREDataSource() = default;
    ~VyxREDataSource() override;

    // The file stays its owner's; null unbinds.
    void SetREFile(VyxREFile* file) { m_pFile = file; }
    VyxREFile* GetREFile() const { return m_pFile; }
    void SetDiagnosisDisplayMode(VYX_ECG_DIAGNOSIS_MODE mode) { m_nDiagnosisMode = mode; }
    VYX_ECG_DIAGNOSIS_MODE GetDiagnosisDisplayMode() const { return m_nDiagnosisMode; }
    __VYX_RE_DISPLAY_INFO& GetDisplayInfo() { return m_DisplayInfo; }
    void SetDisplayInfo(const __VYX_RE_DISPLAY_INFO& info) { m_DisplayInfo = info; }

    VyxREWave* GetWave(VYX_ECG_LEAD lead);
    float GetWaveDuration();
    int GetCurrentDiagnosisCount();
    int GetCurrentDiagnosisCount(VYX_ECG_DIAGNOSIS_MODE list);

    _bstr_t GetValue(unsigned valueId) override;
    _bstr_t GetValueEx(unsigned valueId, int index) override;

protected:
    int GetDiagnosisCountEx(VYX_ECG_DIAGNOSIS_MODE list);

private:
    VyxREFile* m_pFile = nullptr;
    __VYX_RE_DISPLAY_INFO m_DisplayInfo;
    VYX_ECG_DIAGNOSIS_MODE m_nDiagnosisMode = VYX_ECG_DIAGNOSIS_BOTH;
};
