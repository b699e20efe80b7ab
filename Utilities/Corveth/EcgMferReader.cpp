// The MFER file's side of the conversion.
#include "Corveth/EcgConvert.h"

#include "ecg/VyxREFile.h"
#include "mfer/MferTags.h"
#include "mfer/Quorra.h"

#include "base/CString.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ecg_mfer {

// The channel attribute item: one per channel a frame describes.
constexpr int kAttributeTag = 63;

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

// Why the first frame's counts cannot be believed; empty when the reader made its leads. The
// count is a claim of the file: a channel count of 2^31 - 1 over two channel descriptions made
// the conversion ask for each of its leads in turn.
CString Contradiction(const Quorra& mfer)
{
    const unsigned int declared = mfer.GetWaveCount(0);
    if (declared == 0 || mfer.GetLeadDataByIdx(0, 0) != nullptr)
        return CString();
    int described = 0;
    for (int i = 0; i < mfer.GetRawTagCount(0); ++i)
        described += mfer.GetRawTag(0, i) == kAttributeTag ? 1 : 0;
    CString why;
    if (static_cast<unsigned int>(described) != declared)
        why.Format(L"The MFER file declares %u channels but describes %d.", declared, described);
    else
        why.Format(L"The MFER file's block and sequence counts for its %u channels are past any recording.", declared);
    return why;
}

// A block length or sequence count the file gives as zero or less leaves every lead without a
// sample: the page would show an empty grid.
CString CountRefusal(const Quorra& mfer)
{
    const struct {
        int tag;
        const wchar_t* name;
    } counts[] = {{quorra::kTagBlockLength, L"block length"}, {quorra::kTagSequences, L"sequence count"}};
    for (const auto& count : counts) {
        if (mfer.GetSpecificTagCount(0, count.tag) == 0)
            continue;
        const int value = mfer.GetSingleTagVal(0, count.tag);
        if (value <= 0) {
            CString why;
            why.Format(L"The MFER file's %s (%d) is not a positive number: its leads would hold no sample.",
                       count.name, value);
            return why;
        }
    }
    return CString();
}

} // namespace ecg_mfer

int EngineLeadOfMferCode(int code)
{
    for (const ecg_mfer::MferLead& m : ecg_mfer::kMferLeads)
        if (m.code == code)
            return m.lead;
    return VYX_ECG_LEAD_NONE;
}

int ReadMferWaves(const wchar_t* path, VyxREFile& file, CString* reason)
{
    Quorra mfer;
    std::error_code error;
    if (path == nullptr || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        if (reason != nullptr)
            *reason = L"The MFER file is missing: no such file.";
        return 0;
    }
    if (!mfer.ReadMWF(path)) {
        if (reason != nullptr)
            *reason = L"The MFER file does not read: an item runs past its end or is no MFER item (the file is cut "
                      L"short or damaged).";
        return 0;
    }
    VyxREWaveInfo& info = file.m_WaveInfo;
    info.FilterInfo.LowPass = _bstr_t(mfer.GetFilter(0, 0));
    if (mfer.GetFrameCount() == 0) {
        // An empty file reads as one without frames: a report without a wave, a blank page.
        if (reason != nullptr)
            *reason = L"The MFER file holds no frame of waves: it is empty.";
        return 0;
    }
    CString contradiction = ecg_mfer::CountRefusal(mfer);
    if (contradiction.IsEmpty())
        contradiction = ecg_mfer::Contradiction(mfer);
    if (!contradiction.IsEmpty()) {
        if (reason != nullptr)
            *reason = contradiction;
        return 0;
    }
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
