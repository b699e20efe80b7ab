/*
 * Decodes the bytes of a frame's waveform item into one sample array per lead, and builds such an
 * item from samples. InitializeWave makes the lead slots from the block and sequence counts,
 * SetLeadCode gives them codes, and ExtractWave then fills them, indexes them by code and may add
 * four calculated leads. That order matters, because each step works on what the one before left
 * in m_leads. Lead pointers handed out refer to this set's memory and end with the next
 * InitializeWave. AddWaveform stores the encoded item and leaves the leads alone.
 */
#include "mfer/TLVSetWAV.h"

#include "mfer/TLVBase.h"

#include <algorithm>

namespace {

constexpr int kLeadI = 1;
constexpr int kLeadII = 2;
constexpr unsigned int kSpareSamples = 32;
// Far above any recording one frame holds; bounds what counts read from a file may ask for.
constexpr unsigned long long kMostSamples = 1ULL << 27;

// Storing and looking up both go through this key, so codes that agree in their low 16 bits, such
// as -1 and 65535, are the same lead.
int CodeKey(int code) { return code & 0xFFFF; }

// With I = 100 and II = 150 these four give 50, -125, 25 and 100. Integer division drops the
// fraction towards zero.
int LeadIII(int i, int ii) { return ii - i; }
int LeadAVR(int i, int ii) { return -((i + ii) / 2); }
int LeadAVL(int i, int ii) { return i - ii / 2; }
int LeadAVF(int i, int ii) { return ii - i / 2; }

} // namespace

void CTLVSet_WAV::InitializeWave(int, int slots)
{
    // The old leads go first, so the early returns below leave the set without leads.
    m_leads.clear();
    m_samples.clear();
    m_byCode.clear();
    m_derived = 0;
    if (slots <= 0)
        return;
    // 500 blocks in 10 sequences make 5000 samples a lead; 12 slots then ask for (5000 + 32) * 12
    // = 60384, well under the limit.
    const unsigned long long length =
        static_cast<unsigned long long>(m_blocks > 0 ? m_blocks : 0) * static_cast<unsigned long long>(m_sequences > 0 ? m_sequences : 0);
    // The counts come from the file: beyond any real recording they make no leads.
    if ((length + kSpareSamples) * static_cast<unsigned long long>(slots) > kMostSamples)
        return;
    m_leads.resize(static_cast<size_t>(slots));
    m_samples.resize(static_cast<size_t>(slots));
    for (int s = 0; s < slots; ++s) {
        m_samples[static_cast<size_t>(s)].assign(static_cast<size_t>(length) + kSpareSamples, 0);
        // The length leaves out the spare samples, which stay allocated behind the counted ones.
        m_leads[static_cast<size_t>(s)].length = static_cast<unsigned int>(length);
        // `data` points into m_samples, so that buffer must not be resized while the lead is in
        // use.
        m_leads[static_cast<size_t>(s)].data = m_samples[static_cast<size_t>(s)].data();
    }
}

int CTLVSet_WAV::SetLeadCode(int slot, int code)
{
    if (m_leads.empty() || slot < 0 || slot >= static_cast<int>(m_leads.size()))
        return 0;
    m_leads[static_cast<size_t>(slot)].code = code;
    return 1;
}

int CTLVSet_WAV::ExtractWave(int dataType, BYTE byteOrder)
{
    if (dataType != 0 || GetTag() == nullptr)
        return 0;
    if (m_alignment != 0 && m_alignment != 1)
        return 0;
    const int sequences = m_alignment == 0 ? 1 : m_sequences;
    const BYTE* bytes = GetRawData();
    const unsigned long long available = GetRawDataCount();
    // Channels without a slot are not decoded. The offsets below still use m_channels, because the
    // item holds the samples of each channel.
    const int channels = std::min<int>(m_channels, static_cast<int>(m_leads.size()));
    if (byteOrder == MFER_BIG_ENDIAN || byteOrder == MFER_LITTLE_ENDIAN) {
        for (int s = 0; s < sequences; ++s)
            for (int j = 0; j < channels; ++j)
                for (int k = 0; k < m_blocks; ++k) {
                    // Samples lie by sequence, then channel, then block. With 2 channels of 100
                    // blocks, s = 1, j = 1, k = 5 is byte (200 + 100 + 5) * 2 = 610 and goes to
                    // sample 105 of its lead.
                    const unsigned long long at =
                        (static_cast<unsigned long long>(s) * static_cast<unsigned long long>(m_channels) * static_cast<unsigned long long>(m_blocks)
                         + static_cast<unsigned long long>(j) * static_cast<unsigned long long>(m_blocks) + static_cast<unsigned long long>(k))
                        * 2;
                    const unsigned long long index =
                        static_cast<unsigned long long>(s) * static_cast<unsigned long long>(m_blocks) + static_cast<unsigned long long>(k);
                    // A short waveform item leaves the missing samples at 0.
                    if (at + 2 > available || index >= m_leads[static_cast<size_t>(j)].length)
                        continue;
                    const unsigned hi = byteOrder == MFER_BIG_ENDIAN ? bytes[at] : bytes[at + 1];
                    const unsigned lo = byteOrder == MFER_BIG_ENDIAN ? bytes[at + 1] : bytes[at];
                    // The bytes FF 38 in big-endian order make 65336, which becomes -200 as a
                    // short.
                    m_leads[static_cast<size_t>(j)].data[index] = static_cast<short>(static_cast<unsigned short>(hi * 256 + lo));
                }
    }
    // Codes are indexed as they stand now, so SetLeadCode has to come earlier. When two channels
    // share a code, the later one is found.
    for (int j = 0; j < channels; ++j)
        m_byCode[CodeKey(m_leads[static_cast<size_t>(j)].code)] = j;
    return m_channels == 8 || m_channels == 11 ? GenerateLead() : 1;
}

const _LEADDATA* CTLVSet_WAV::LeadOf(int code) const
{
    const auto found = m_byCode.find(CodeKey(code));
    return found != m_byCode.end() ? &m_leads[static_cast<size_t>(found->second)] : nullptr;
}

int CTLVSet_WAV::MakeDerivedLead(int slot, int code, int (*sample)(int first, int second))
{
    if (slot < 0 || slot >= static_cast<int>(m_leads.size()))
        return 0;
    _LEADDATA& lead = m_leads[static_cast<size_t>(slot)];
    lead.code = code;
    const _LEADDATA* i = LeadOf(kLeadI);
    const _LEADDATA* ii = LeadOf(kLeadII);
    const unsigned int length = i ? i->length : 0;
    // Both source leads must be equally long. A length above 0 also proves that both were found,
    // so the loop never reads through a null pointer.
    if (length != (ii ? ii->length : 0))
        return 0;
    for (unsigned int n = 0; n < length && n < lead.length; ++n)
        lead.data[n] = static_cast<short>(sample(i->data[n], ii->data[n]));
    // The derived lead becomes findable by code only once its samples are written.
    m_byCode[CodeKey(code)] = slot;
    return 1;
}

int CTLVSet_WAV::GenerateLead()
{
    // Derived leads follow the recorded ones: slots 8 to 11 for 8 channels, 11 to 14 for 11.
    // InitializeWave must have made 12 or 15 slots for them.
    const int first = m_channels;
    const int made = MakeDerivedLead(first, 61, LeadIII) + MakeDerivedLead(first + 1, 62, LeadAVR)
                     + MakeDerivedLead(first + 2, 63, LeadAVL) + MakeDerivedLead(first + 3, 64, LeadAVF);
    // If one of the four fails, m_derived stays 0 and GetWaveCount reports the recorded channels
    // alone.
    if (made == 4)
        m_derived = 1;
    return m_derived;
}

unsigned int CTLVSet_WAV::GetWaveCount() const
{
    return m_derived ? static_cast<unsigned int>(m_leads.size()) : static_cast<unsigned int>(m_channels);
}

unsigned int CTLVSet_WAV::GetWaveLengthByCode(int code) const
{
    const _LEADDATA* lead = LeadOf(code);
    return lead ? lead->length : 0;
}

short* CTLVSet_WAV::GetWaveDataByCode(int code) const
{
    const _LEADDATA* lead = LeadOf(code);
    return lead ? lead->data : nullptr;
}

unsigned int CTLVSet_WAV::GetWaveLengthByIdx(int slot) const
{
    // The bound is the number of slots, not GetWaveCount, so a slot can be read here even when the
    // derived leads were not completed.
    return slot >= 0 && slot < static_cast<int>(m_leads.size()) ? m_leads[static_cast<size_t>(slot)].length : 0;
}

short* CTLVSet_WAV::GetWaveDataByIdx(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_leads.size()) ? m_leads[static_cast<size_t>(slot)].data : nullptr;
}

_LEADDATA* CTLVSet_WAV::GetLeadDataByIdx(int slot)
{
    return slot >= 0 && slot < static_cast<int>(m_leads.size()) ? &m_leads[static_cast<size_t>(slot)] : nullptr;
}

UINT CTLVSet_WAV::GetRawDataCount() const { return GetTag() ? GetTag()->GetLength() : 0; }

const BYTE* CTLVSet_WAV::GetRawData() const { return GetTag() ? GetTag()->GetValue() : nullptr; }

CTLVBase* CTLVSet_WAV::AddWaveform(const short* samples, unsigned int count, BYTE byteOrder)
{
    if (byteOrder != MFER_BIG_ENDIAN && byteOrder != MFER_LITTLE_ENDIAN)
        return nullptr;
    std::vector<BYTE> bytes(static_cast<size_t>(count) * 2);
    for (unsigned int n = 0; n < count; ++n) {
        // The unsigned form keeps the bit pattern: -200 becomes FF38, stored as FF 38 in
        // big-endian and 38 FF in little-endian order.
        const auto v = static_cast<unsigned short>(samples[n]);
        bytes[2 * n + (byteOrder == MFER_BIG_ENDIAN ? 0 : 1)] = static_cast<BYTE>(v >> 8);
        bytes[2 * n + (byteOrder == MFER_BIG_ENDIAN ? 1 : 0)] = static_cast<BYTE>(v);
    }
    // Hold refills the item already present, so a second call replaces the first waveform.
    return Hold(30, bytes.data(), static_cast<UINT>(bytes.size()));
}
