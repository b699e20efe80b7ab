/*
 * Moves a whole recording between XML and a fixed array of lead slots, and answers questions about
 * its filters and length. The array index is the lead value: ReadFromXML finds a wave's slot
 * through its Name, while ReadRE1001 goes by position. Each wave reads and writes its own element,
 * and this class handles the settings they share. A wave that cannot be loaded does not fail the
 * recording, since neither reader looks at the wave's result.
 */
#include "ecg/VyxREWaveInfo.h"

#include "ecg/DraskenNumbers.h"
#include "ecg/DraskenUtil.h"

#include "common/VyxGF.h"
#include "ecg/VyxREValueIds.h"
#include "utility/VyxXml.h"

namespace vyxrewaveinfo {

CString Read(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    CString text;
    xml.GetChildNodeText2(node, child, text, 0);
    return text;
}

// Counts first, so that an absent child gives a null pointer without asking for a node that is not
// there. Callers use this to treat Filter as optional.
IXMLDOMNodePtr FindChild(VyxXml& xml, const IXMLDOMNodePtr& node, const wchar_t* child)
{
    return xml.GetNodeCount2(node, child) > 0 ? xml.GetChildNode2(node, child, 0) : IXMLDOMNodePtr();
}

}  // namespace vyxrewaveinfo

VyxREWaveInfo::~VyxREWaveInfo() = default;

void VyxREWaveInfo::Clear()
{
    nLeadCount = 0;
    nSamplingRate = 0;
    dAmplitude = dAmplitudeExtra = 0;
    nLimbGain = nChestGain = VYX_ECG_GAIN_10;
    FilterInfo.Clear();
    for (VyxREWave& wave : Waves)
        wave.Clear();
}

void VyxREWaveInfo::AllocStandard12Lead(int samplingRate, double amplitude, int seconds)
{
    for (VyxREWave& wave : Waves)
        wave.Clear();
    dAmplitude = amplitude;
    nLeadCount = 12;
    nSamplingRate = samplingRate;
    for (int k = VYX_ECG_LEAD_I; k <= VYX_ECG_LEAD_V6; ++k)
        Waves[k].AllocWaveEx(static_cast<VYX_ECG_LEAD>(k), samplingRate, amplitude, seconds);
}

// Divides by the recording's nSamplingRate, not the slot's own, so both must agree: 5000 samples
// at 500 per second give 10 seconds. A rate of zero or less gives 0 instead of a division by zero.
float VyxREWaveInfo::GetWaveDuration() const
{
    for (const VyxREWave& wave : Waves)
        if (wave.GetWave())
            return nSamplingRate > 0 ? static_cast<float>(wave.GetSampleCount()) / static_cast<float>(nSamplingRate)
                                     : 0.0f;
    return 0.0f;
}

// Answers 1 when the id is one of the three filter ids. For other ids it returns 0 and leaves out
// untouched, so the caller can try another source.
int VyxREWaveInfo::GetValue(unsigned id, _bstr_t& out) const
{
    switch (id) {
    case VYX_RE_VALUE_HIGH_PASS: out = FilterInfo.HighPass; return 1;
    case VYX_RE_VALUE_LOW_PASS: out = FilterInfo.LowPass; return 1;
    case VYX_RE_VALUE_AC_FILTER: out = FilterInfo.AC; return 1;
    default: return 0;
    }
}

int VyxREWaveInfo::GetValueEx(unsigned id, int, _bstr_t& out) const
{
    return GetValue(id, out);
}

// Scales by ten so that 2.5 can be a case label: "2.5" becomes 25 and "20" becomes 200. Text that
// matches no case, "10" included, falls to the gain of 10.
VYX_ECG_GAIN VyxREWaveInfo::StringToGain(const CString& text)
{
    switch (static_cast<int>(VyxGF::StringToDouble(text) * 10)) {
    case 25: return VYX_ECG_GAIN_2_5;
    case 50: return VYX_ECG_GAIN_5;
    case 200: return VYX_ECG_GAIN_20;
    default: return VYX_ECG_GAIN_10;
    }
}

// The range test relies on 2.5 being the lowest gain value and 20 the highest. A value outside
// falls back to "10", the same default StringToGain uses. The text carries no unit, so
// StringToGain can read it back.
CString VyxREWaveInfo::GainToString(VYX_ECG_GAIN gain)
{
    return gain >= VYX_ECG_GAIN_2_5 && gain <= VYX_ECG_GAIN_20 ? DraskenUtil::GetGainString(gain, 0) : CString(L"10");
}

int VyxREWaveInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    Clear();
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        nLeadCount = VyxGF::StringToInt(vyxrewaveinfo::Read(xml, node, L"LeadCount"));
        nSamplingRate = VyxGF::StringToInt(vyxrewaveinfo::Read(xml, node, L"SamplingRate"));
        CString extra;
        xml.GetChildNodeAttribute2(node, L"Amplitude", L"Extra", extra, 0);
        dAmplitudeExtra = VyxGF::StringToDouble(extra);
        dAmplitude = VyxGF::StringToDouble(vyxrewaveinfo::Read(xml, node, L"Amplitude")) + dAmplitudeExtra;
        CString gain;
        xml.GetChildNodeAttribute2(node, L"UserGain", L"limb", gain, 0);
        nLimbGain = StringToGain(gain);
        xml.GetChildNodeAttribute2(node, L"UserGain", L"chest", gain, 0);
        nChestGain = StringToGain(gain);
        if (IXMLDOMNodePtr filter = vyxrewaveinfo::FindChild(xml, node, L"Filter"))
            FilterInfo.ReadFromXML(xml, filter);
        const int stored = xml.GetNodeCount2(node, L"WaveData");
        // LeadCount caps the loop even when more WaveData elements are stored, so code that fills
        // slots must keep nLeadCount in step or the later waves are not read back.
        for (int i = 0; i < nLeadCount && i < stored; ++i) {
            IXMLDOMNodePtr data = xml.GetChildNode2(node, L"WaveData", i);
            const VYX_ECG_LEAD lead = DraskenUtil::GetLeadID(vyxrewaveinfo::Read(xml, data, L"Name"));
            // An unknown name is skipped, so VYX_ECG_LEAD_NONE is not used as an index. If a name
            // occurs twice the later element wins, because the wave clears itself before reading.
            if (data && lead != VYX_ECG_LEAD_NONE)
                Waves[lead].ReadFromXML(xml, data);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxREWaveInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        xml.SetChildNodeText2(node, L"LeadCount", draskennumbers::Integer(nLeadCount), 0);
        xml.SetChildNodeText2(node, L"SamplingRate", draskennumbers::Integer(nSamplingRate), 0);
        xml.SetChildNodeText2(node, L"Amplitude", draskennumbers::Fixed(dAmplitude, 6), 0);
        xml.SetChildNodeAttribute2(node, L"Amplitude", L"Extra", draskennumbers::Fixed(dAmplitudeExtra, 6), 0);
        xml.SetChildNodeAttribute2(node, L"UserGain", L"limb", GainToString(nLimbGain), 0);
        xml.SetChildNodeAttribute2(node, L"UserGain", L"chest", GainToString(nChestGain), 0);
        IXMLDOMNodePtr filter = vyxrewaveinfo::FindChild(xml, node, L"Filter");
        if (!filter)
            filter = xml.AddChildNode2(node, L"Filter", L"", 0);
        FilterInfo.WriteToXML(xml, filter);
        // The old waves go first; otherwise writing into the same node again would add a second
        // set beside them.
        xml.RemoveChildNodeAll2(node, L"WaveData");
        for (int k = 0; k < VYX_ECG_LEAD_COUNT; ++k) {
            // Empty slots are left out. This does not shift the others on reading, as ReadFromXML
            // places waves by Name.
            if (Waves[k].nLead == VYX_ECG_LEAD_NONE)
                continue;
            if (IXMLDOMNodePtr data = xml.AddChildNode2(node, L"WaveData", L"", k))
                Waves[k].WriteToXML(xml, data);
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxREWaveInfo::ReadRE1001(VyxXml& xml, const IXMLDOMNodePtr& node)
{
    if (!xml.IsOpened() || !node)
        return 0;
    try {
        nLeadCount = VyxGF::StringToInt(vyxrewaveinfo::Read(xml, node, L"LeadCount"));
        nSamplingRate = VyxGF::StringToInt(vyxrewaveinfo::Read(xml, node, L"SamplingRate"));
        dAmplitude = VyxGF::StringToDouble(vyxrewaveinfo::Read(xml, node, L"Amplitude"));
        nLimbGain = nChestGain = VYX_ECG_GAIN_10;
        if (IXMLDOMNodePtr filter = vyxrewaveinfo::FindChild(xml, node, L"Filter"))
            FilterInfo.ReadFromXML(xml, filter);
        const int stored = xml.GetNodeCount2(node, L"WaveData");
        // The third WaveData goes to slot 2 whatever its Name says, so the elements must stand in
        // enumeration order. The bound on VYX_ECG_LEAD_COUNT keeps a longer list inside the array.
        for (int i = 0; i < stored && i < VYX_ECG_LEAD_COUNT; ++i)
            Waves[i].ReadRE1001(xml, xml.GetChildNode2(node, L"WaveData", i), nSamplingRate, dAmplitude);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
