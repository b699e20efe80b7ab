// The waveform item of a frame and its samples split into one lead per channel, with the
// limb leads III, aVR, aVL and aVF derived from I and II for 8- and 11-channel frames.
#pragma once

#include "mfer/LeadData.h"
#include "mfer/TLVSetSingle.h"

#include <map>
#include <vector>

class CTLVSet_WAV : public CTLVSetSingle {
public:
    explicit CTLVSet_WAV(int tagId = 30) : CTLVSetSingle(tagId) {}

    void SetDataType(int value) { m_dataType = value; }
    int GetDataType() const { return m_dataType; }
    void SetBlockNum(int value) { m_blocks = value; }
    int GetBlockNum() const { return m_blocks; }
    void SetChannelNum(int value) { m_channels = value; }
    int GetChannelNum() const { return m_channels; }
    void SetSequenceNum(int value) { m_sequences = value; }
    int GetSequenceNum() const { return m_sequences; }
    void SetAlignmentMode(int value) { m_alignment = value; }
    int GetAlignmentMode() const { return m_alignment; }

    void InitializeWave(int dataType, int slots);
    int SetLeadCode(int slot, int code);
    int ExtractWave(int dataType, BYTE byteOrder);
    int GenerateLead();
    unsigned int GetWaveCount() const;
    unsigned int GetWaveLengthByCode(int code) const;
    short* GetWaveDataByCode(int code) const;
    unsigned int GetWaveLengthByIdx(int slot) const;
    short* GetWaveDataByIdx(int slot) const;
    _LEADDATA* GetLeadDataByIdx(int slot);
    UINT GetRawDataCount() const;
    const BYTE* GetRawData() const;
    CTLVBase* AddWaveform(const short* samples, unsigned int count, BYTE byteOrder);

private:
    const _LEADDATA* LeadOf(int code) const;
    int MakeDerivedLead(int slot, int code, int (*sample)(int first, int second));

    int m_dataType = 0;
    int m_blocks = 0;
    int m_channels = 0;
    int m_sequences = 0;
    int m_alignment = 0;
    std::vector<_LEADDATA> m_leads;
    std::vector<std::vector<short>> m_samples; // the storage behind each lead's data
    int m_derived = 0;
    std::map<int, int> m_byCode; // low 16 bits of the code -> slot
};
