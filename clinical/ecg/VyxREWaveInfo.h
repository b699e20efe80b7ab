// The whole recording ("WaveInfo"): lead count, sampling rate, amplitude, the user's gains, the
// filter settings and one wave slot per lead value.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"
#include "ecg/VyxREFilterInfo.h"
#include "ecg/VyxREWave.h"

#include "base/Bstr.h"
#include "base/CString.h"

class DRASKEN_EXPORT VyxREWaveInfo {
public:
    VyxREWaveInfo() = default;
    VyxREWaveInfo(const VyxREWaveInfo& other) = default;
    VyxREWaveInfo& operator=(const VyxREWaveInfo& other) = default;
    virtual ~VyxREWaveInfo();

    virtual void Clear();
    virtual int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node);
    virtual int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node);
    // The older layout: the waves in enumeration order, their samples as one Data text each.
    int ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& node);

    void AllocStandard12Lead(int samplingRate, double amplitude, int seconds);
    // Seconds of the first slot that holds samples; 0 when none does.
    float GetWaveDuration() const;
    int GetValue(unsigned id, _bstr_t& out) const;
    int GetValueEx(unsigned id, int index, _bstr_t& out) const;

    static VYX_ECG_GAIN StringToGain(const CString& text);
    static CString GainToString(VYX_ECG_GAIN gain);

    int nLeadCount = 0;
    int nSamplingRate = 0;
    double dAmplitude = 0;
    double dAmplitudeExtra = 0;
    VYX_ECG_GAIN nLimbGain = VYX_ECG_GAIN_10;
    VYX_ECG_GAIN nChestGain = VYX_ECG_GAIN_10;
    VyxREFilterInfo FilterInfo;
    VyxREWave Waves[VYX_ECG_LEAD_COUNT];
};
