// The MFER file's side of the conversion.
#include "Corveth/EcgConvert.h"

#include "ecg/VyxREFile.h"
#include "mfer/Quorra.h"

#include "base/CString.h"

#include <algorithm>

namespace ecg_mfer {

struct MferLead {
    int code;
    VYX_ECG_LEAD lead;
};

// MFER's lead codes of the leads the report engine draws.
constexpr MferLead kMferLeads[] = {
    {1, VYX_ECG_LEAD_I},     {2, VYX_ECG_LEAD_II},    {3, VYX_ECG_LEAD_V1},    {4, VYX_ECG_LEAD_V2},
    {5, VYX_ECG_LEAD_V3},    {6, VYX_ECG_LEAD_V4},    {7, VYX_ECG_LEAD_V5},    {8, VYX_ECG_LEAD_V6},
    {9, VYX_ECG_LEAD_V7},    {11, VYX_ECG_LEAD_V3R},  {12, VYX_ECG_LEAD_V4R},  {13, VYX_ECG_LEAD_V5R},
    {14, VYX_ECG_LEAD_V6R},  {15, VYX_ECG_LEAD_V7R},  {61, VYX_ECG_LEAD_III},  {62, VYX_ECG_LEAD_AVR},
    {63, VYX_ECG_LEAD_AVL},  {64, VYX_ECG_LEAD_AVF},  {66, VYX_ECG_LEAD_V8},   {67, VYX_ECG_LEAD_V9},
    {68, VYX_ECG_LEAD_V8R},  {69, VYX_ECG_LEAD_V9R},
};

// The slot of the wave: its lead by code; by position for a wave that names no lead.
int SlotOf(const _LEADDATA& lead, int index)
{
    if (lead.code < 0)
        return index < VYX_ECG_LEAD_COUNT ? index : -1;
    return EngineLeadOfMferCode(lead.code);
}

} // namespace ecg_mfer

int EngineLeadOfMferCode(int code)
{
    for (const ecg_mfer::MferLead& m : ecg_mfer::kMferLeads)
        if (m.code == code)
            return m.lead;
    return VYX_ECG_LEAD_NONE;
}

int ReadMferWaves(const wchar_t* path, VyxREFile& file)
{
    Quorra mfer;
    if (path == nullptr || !mfer.ReadMWF(path))
        return 0;
    VyxREWaveInfo& info = file.m_WaveInfo;
    info.FilterInfo.LowPass = _bstr_t(mfer.GetFilter(0, 0));
    if (mfer.GetFrameCount() == 0)
        return 1;
    const int rate = mfer.GetSamplingRate(0);
    if (rate != -1)
        info.nSamplingRate = rate;
    const double resolution = mfer.GetSamplingResolution(0);
    if (resolution > 0)
        info.dAmplitude = resolution;
    const int count = static_cast<int>(mfer.GetWaveCount(0));
    for (int i = 0; i < count; ++i) {
        const _LEADDATA* lead = mfer.GetLeadDataByIdx(0, i);
        if (lead == nullptr)
            continue;
        const int slot = ecg_mfer::SlotOf(*lead, i);
        // A lead the engine cannot name is left out; a repeated one keeps its first wave.
        if (slot < 0 || info.Waves[slot].nLead != VYX_ECG_LEAD_NONE)
            continue;
        VyxREWave& wave = info.Waves[slot];
        wave.SetLead(static_cast<VYX_ECG_LEAD>(slot));
        if (lead->length > 0) {
            if (!wave.AllocWave(lead->length))
                return 0;
            std::copy_n(lead->data, lead->length, wave.pWave);
        }
        wave.nSamplingRate = info.nSamplingRate;
        wave.dAmplitude = info.dAmplitude;
        wave.dAmplitudeExtra = info.dAmplitudeExtra;
    }
    return 1;
}
