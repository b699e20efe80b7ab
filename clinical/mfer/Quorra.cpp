/*
 * Front end for opening, building, querying and saving one MFER file at a time. Queries go from
 * file to frame to tag set to the expected set class, and give a neutral answer (-1, 0, null or an
 * empty text) when a step is missing. Additions create the tag set on demand and then enter the
 * new item in the frame's raw list. Pointers handed out lead into data owned by the frames, so
 * they end with CloseMWF or the next ReadMWF.
 */
#include "mfer/Quorra.h"

#include "mfer/MFERFile.h"
#include "mfer/MFERReader.h"
#include "mfer/TLVBase.h"
#include "mfer/TLVFrame.h"
#include "mfer/TLVSetWAV.h"
#include "mfer/TagSetFactory.h"
#include "mfer/TagSetsMultiple.h"
#include "mfer/TagSetsSingle.h"

#include "base/FileException.h"

#include <vector>

namespace {

constexpr int kFilterTag = 17;
constexpr int kWaveformTag = 30;
constexpr int kValueTag = 66;

// A null set stays null and a set of another class becomes null, so callers need a single test
// after the lookup and the cast.
template <typename Set>
Set* As(CTLVSet* set)
{
    return dynamic_cast<Set*>(set);
}

} // namespace

Quorra::Quorra() : m_reader(std::make_unique<CMFERReader>()) {}

Quorra::~Quorra() { CloseMWF(); }

// The same pair serves Tell and the parser's message about repeated tags. A null function turns
// the messages off.
void Quorra::SetNotify(Notify notify, void* user)
{
    m_notify = notify;
    m_notifyUser = user;
}

void Quorra::Tell(const CString& message) const
{
    if (m_notify != nullptr)
        m_notify(message.GetString(), m_notifyUser);
}

BYTE Quorra::ByteOrder() const { return m_file ? m_file->GetByteOrder() : 0; }

// Refuses while a file is held, unlike ReadMWF, which drops the old one; call CloseMWF first. The
// new file has no frames, so AddFrame must come before any tag is added.
int Quorra::NewMWF(BYTE byteOrder)
{
    if (m_file)
        return 0;
    m_file = std::make_unique<CMFERFile>(byteOrder);
    return 1;
}

// The file held before is gone even if reading fails. When parsing stops at a broken item the
// result is 0 and the frames before it stay, but the byte order is not detected and no waveform is
// prepared.
int Quorra::ReadMWF(const CString& path)
{
    CloseMWF();
    m_file = std::make_unique<CMFERFile>();
    CString couldNot;
    couldNot.Format(L"(%s) file could not be opened.", path.GetString());
    if (!m_file->OpenMWF(path)) {
        Tell(couldNot);
        return 0;
    }
    // The whole file is read at once and the file closed: nothing holds it afterwards.
    std::vector<BYTE> bytes;
    try {
        const ULONGLONG length = m_file->GetLength();
        // The limit leaves room for the eight extra bytes within 32 bits: 0xFFFFFFF0 + 8 is
        // 0xFFFFFFF8.
        if (length > 0xFFFFFFF0ULL) {
            m_file->CloseMWF();
            return 0;
        }
        // Eight zero bytes follow the content. They are not part of the length passed to the
        // parser.
        bytes.assign(static_cast<size_t>(length) + 8, 0);
        UINT done = 0;
        // One Read may return less than was asked for, so the loop goes on until the length is
        // reached or nothing more comes.
        while (done < length) {
            const UINT n = m_file->Read(bytes.data() + done, static_cast<UINT>(length) - done);
            if (n == 0)
                break;
            done += n;
        }
        // Keeps what was really read: if 60 of 100 bytes arrive, the size becomes 68 and the
        // length below 60. The eight bytes after them are still zero from the assign.
        bytes.resize(done + 8);
    } catch (const CFileException&) {
        m_file->CloseMWF();
        Tell(couldNot);
        return 0;
    }
    m_file->CloseMWF();
    const UINT length = static_cast<UINT>(bytes.size() - 8);
    if (m_reader->ParseBuffer(*m_file, bytes.data(), length, m_notify, m_notifyUser) == 0)
        return 0;
    // Must come before the loop, as both calls in it decode numbers with the detected order.
    m_file->DetectByteOrder();
    for (int i = 0; i < static_cast<int>(m_file->GetFrameCount()); ++i) {
        // The result is ignored on purpose of the loop: a frame that lacks the waveform tags does
        // not make the whole read fail.
        m_file->PrepareWave(i);
        m_file->IndexMeasurementValues(i);
    }
    return 1;
}

int Quorra::SaveMWF(const CString& path)
{
    if (!m_file)
        return 0;
    bool openFailed = false;
    const int saved = m_file->SaveMWF(path, openFailed);
    // Only a failure to open the output is reported by message. With nothing to encode, or a
    // failed write or rename, the caller just gets 0.
    if (openFailed) {
        CString message;
        message.Format(L"(%s) file could not be opened.", path.GetString());
        Tell(message);
    }
    return saved;
}

// Destroys the file with all its frames and tag sets. Calling it with no file held does nothing.
void Quorra::CloseMWF() { m_file.reset(); }

CTLVFrame* Quorra::GetFrame(int frame) const { return m_file ? m_file->GetFrame(frame) : nullptr; }

CTLVSet* Quorra::GetTLVSet(int frame, int tag) const
{
    CTLVFrame* f = GetFrame(frame);
    return f ? f->FindSet(tag) : nullptr;
}

// Finds the tag's set or creates it and gives it to the frame. Null means there is no such frame
// or the factory knows no set for the tag; nothing is added then.
CTLVSet* Quorra::SetFor(int frame, int tag)
{
    CTLVFrame* f = GetFrame(frame);
    if (f == nullptr)
        return nullptr;
    CTLVSet* set = f->FindSet(tag);
    if (set == nullptr && (set = CreateTagSet(tag)) != nullptr)
        f->AddSet(tag, set);
    return set;
}

// Last step of each Add method: enters the item in the frame's raw list and returns what AddRaw
// gives, or -1 when the set produced no item.
int Quorra::Added(int frame, const CTLVBase* item)
{
    CTLVFrame* f = GetFrame(frame);
    return f != nullptr && item != nullptr ? f->AddRaw(item) : -1;
}

int Quorra::AddFrame() { return m_file ? m_file->AddFrame(new CTLVFrame) : -1; }

int Quorra::AddNumericTag(int frame, int tag, int value)
{
    CTLVSet* set = SetFor(frame, tag);
    return set ? Added(frame, set->AddNumericTag(tag, value, ByteOrder())) : -1;
}

int Quorra::AddStringTag(int frame, int tag, const CString& text)
{
    CTLVSet* set = SetFor(frame, tag);
    return set ? Added(frame, set->AddStringTag(tag, text, ByteOrder())) : -1;
}

int Quorra::AddWaveformClass(int frame, int code, const CString& text)
{
    auto* set = As<CTLVSet_WFM>(SetFor(frame, 8));
    return set ? Added(frame, set->AddWaveformClass(code, text, ByteOrder())) : -1;
}

int Quorra::AddSamplingRate(int frame, int mantissa, int exponent, int unit)
{
    auto* set = As<CTLVSet_IVL>(SetFor(frame, 11));
    return set ? Added(frame, set->AddSamplingRate(mantissa, exponent, unit, ByteOrder())) : -1;
}

int Quorra::AddSamplingResolution(int frame, int mantissa, int exponent, int unit)
{
    auto* set = As<CTLVSet_SEN>(SetFor(frame, 12));
    return set ? Added(frame, set->AddSamplingResolution(mantissa, exponent, unit, ByteOrder())) : -1;
}

int Quorra::AddMeasurementValue(int frame, int code, int value, const CString& text)
{
    auto* set = As<CTLVSet_VAL>(SetFor(frame, kValueTag));
    return set ? Added(frame, set->AddMeasurementValue(code, value, text, ByteOrder())) : -1;
}

int Quorra::AddChannelInfo(int frame, int channel, int leadCode)
{
    auto* set = As<CTLVSet_ATT>(SetFor(frame, 63));
    return set ? Added(frame, set->AddChannelInfo(channel, leadCode, ByteOrder())) : -1;
}

// Null samples are accepted only with a count of 0. PrepareWave looks for tags 4, 5, 6 and 63, so
// add those first; adding them later does not run it again. Its result is not passed on, and the
// return value speaks only for the added item.
int Quorra::AddWaveform(int frame, const short* samples, unsigned int count)
{
    auto* set = As<CTLVSet_WAV>(SetFor(frame, kWaveformTag));
    if (set == nullptr || (samples == nullptr && count > 0))
        return -1;
    const int position = Added(frame, set->AddWaveform(samples, count, ByteOrder()));
    if (position > 0)
        m_file->PrepareWave(frame);
    return position;
}

int Quorra::RemoveTag(int frame, int tag)
{
    CTLVFrame* f = GetFrame(frame);
    return f ? f->RemoveSet(tag) : 0;
}

int Quorra::SetNumericTag(int, int, int) { return 0; }

// Changes a tag that the frame already has. A missing set gives 0 and is not created, unlike in
// AddStringTag.
int Quorra::SetStringTag(int frame, int tag, const CString& text)
{
    CTLVSet* set = GetTLVSet(frame, tag);
    return set ? set->SetStringTag(tag, text, ByteOrder()) : 0;
}

int Quorra::GetSamplingRate(int frame) const
{
    const auto* set = As<CTLVSet_IVL>(GetTLVSet(frame, 11));
    return set ? set->GetTagValue(ByteOrder()) : -1;
}

// Returns -1.0 when the frame or the tag is missing, so test for a negative value before scaling
// samples with it.
double Quorra::GetSamplingResolution(int frame) const
{
    const auto* set = As<CTLVSet_SEN>(GetTLVSet(frame, 12));
    return set ? set->GetSamplingResolution(ByteOrder()) : -1.0;
}

CString Quorra::GetFilter(int frame, int mode) const
{
    // Each frame has its own filter items: its first one describes it.
    const auto* set = As<CTLVSet_FLT>(GetTLVSet(frame, kFilterTag));
    return set ? set->GetFilterText(0, ByteOrder(), mode) : CString();
}

unsigned int Quorra::GetFrameCount() const { return m_file ? m_file->GetFrameCount() : 0; }

unsigned int Quorra::GetWaveCount(int frame) const
{
    const auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetWaveCount() : 0;
}

// The entry belongs to the waveform set; the caller must not delete it. It is chosen by slot,
// while the ByCode methods choose by lead code.
_LEADDATA* Quorra::GetLeadDataByIdx(int frame, int slot) const
{
    auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetLeadDataByIdx(slot) : nullptr;
}

unsigned int Quorra::GetWaveDataLengthByCode(int frame, int code) const
{
    const auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetWaveLengthByCode(code) : 0;
}

unsigned int Quorra::GetWaveDataLengthByIdx(int frame, int slot) const
{
    const auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetWaveLengthByIdx(slot) : 0;
}

short* Quorra::GetWaveDataByCode(int frame, int code) const
{
    const auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetWaveDataByCode(code) : nullptr;
}

short* Quorra::GetWaveDataByIdx(int frame, int slot) const
{
    const auto* set = As<CTLVSet_WAV>(GetTLVSet(frame, kWaveformTag));
    return set ? set->GetWaveDataByIdx(slot) : nullptr;
}

// After ReadMWF the values have been indexed by code for each frame.
CString Quorra::GetMeasurementValue(int frame, int code) const
{
    const auto* set = As<CTLVSet_VAL>(GetTLVSet(frame, kValueTag));
    return set ? set->GetValueStr(code, ByteOrder()) : CString();
}

// The raw methods look at a frame as a list of single items, whatever set each belongs to.
// Positions are those of the frame's raw list, and a missing frame gives a count of 0.
int Quorra::GetRawTagCount(int frame) const
{
    const CTLVFrame* f = GetFrame(frame);
    return f ? f->GetRawCount() : 0;
}

int Quorra::GetRawTag(int frame, int position) const
{
    const CTLVFrame* f = GetFrame(frame);
    return f ? f->GetRawTag(position) : -1;
}

int Quorra::GetRawChannel(int frame, int position) const
{
    const CTLVFrame* f = GetFrame(frame);
    return f ? f->GetRawChannel(position) : -1;
}

int Quorra::GetRawLength(int frame, int position) const
{
    const CTLVFrame* f = GetFrame(frame);
    return f ? f->GetRawLength(position) : -1;
}

const BYTE* Quorra::GetRawValue(int frame, int position) const
{
    const CTLVFrame* f = GetFrame(frame);
    return f ? f->GetRawValue(position) : nullptr;
}

// Also gives -1 when the tag exists but its set is not single-valued; GetMultipleTagVal is the one
// for those.
int Quorra::GetSingleTagVal(int frame, int tag) const
{
    const auto* set = As<CTLVSetSingle>(GetTLVSet(frame, tag));
    return set ? set->GetTagValue(ByteOrder()) : -1;
}

// A negative position is turned away before the cast, which would make 4294967295 of -1.
int Quorra::GetMultipleTagVal(int frame, int tag, int position) const
{
    const auto* set = As<CTLVSetMultiple>(GetTLVSet(frame, tag));
    return set && position >= 0 ? set->GetTagValue(static_cast<UINT>(position), ByteOrder()) : -1;
}

CString Quorra::GetSingleTagValStr(int frame, int tag) const
{
    const auto* set = As<CTLVSetSingle>(GetTLVSet(frame, tag));
    return set ? set->GetTagValueStr(ByteOrder()) : CString();
}

CString Quorra::GetMultipleTagValStr(int frame, int tag, int position) const
{
    const auto* set = As<CTLVSetMultiple>(GetTLVSet(frame, tag));
    return set && position >= 0 ? set->GetTagValueStr(static_cast<UINT>(position), ByteOrder()) : CString();
}

// Asks a temporary set made by the factory, so the answer needs no open file. A tag unknown to the
// factory counts as not multiple.
int Quorra::IsMultipleTag(int tag)
{
    const std::unique_ptr<CTLVSet> set(CreateTagSet(tag));
    return set ? set->IsMultipleTag() : 0;
}

// A result of 0 does not tell a missing frame from a missing tag.
int Quorra::GetSpecificTagCount(int frame, int tag) const
{
    const CTLVSet* set = GetTLVSet(frame, tag);
    return set ? static_cast<int>(set->GetTagCount()) : 0;
}
