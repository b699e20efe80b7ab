// The samples of one lead (signed 16-bit) with the lead's identity and scaling, stored as the
// content of a "WaveData" element around the sample payload.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"

#include "xmldata/VyxXMLBinary.h"

#include "base/CString.h"

class DRASKEN_EXPORT VyxREWave : public VyxXMLBinary {
public:
    VyxREWave();
    VyxREWave(const VyxREWave& other);
    VyxREWave& operator=(const VyxREWave& other);
    ~VyxREWave() override;

    void Clear() override;
    int AllocBinary(unsigned long bytes) override;
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node) override;
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node) override;
    int ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& node, int samplingRate, double amplitude);

    void SetLead(VYX_ECG_LEAD lead);
    int AllocWave(unsigned long count);
    int AllocWaveEx(VYX_ECG_LEAD lead, int samplingRate, double amplitude, int seconds);
    short* GetWave() const { return pWave; }
    int GetSampleCount() const { return m_nCountOfData; }
    int IsLimb() const { return nLead >= VYX_ECG_LEAD_I && nLead <= VYX_ECG_LEAD_AVF ? 1 : 0; }
    int IsChest() const { return nLead >= VYX_ECG_LEAD_V1 && nLead <= VYX_ECG_LEAD_V6 ? 1 : 0; }

    VYX_ECG_LEAD nLead = VYX_ECG_LEAD_NONE;
    CString strLeadName;
    int bLeadFault = 0;
    double dBaselineOffset = 0;
    double dAmplitude = 0;
    double dAmplitudeExtra = 0;
    int nSamplingRate = 0;
    int nStartOffset = 0;
    short* pWave = nullptr;

private:
    void ClearWave();
    // Reads the name into the lead; logs and answers 0 for a name not in the table.
    int ReadLead(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* function);
    void ReadCommon(VyxXml& xml, const IXMLDOMNodePtr& node);
};
