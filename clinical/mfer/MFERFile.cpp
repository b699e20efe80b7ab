/*
 * Keeps the frames of an MFER file by index, writes them back to disk and has the waveform bytes
 * of a frame split into leads. Numbers inside the items are decoded with m_byteOrder, so after
 * loading, DetectByteOrder has to run before PrepareWave and IndexMeasurementValues.
 */
#include "mfer/MFERFile.h"

#include "mfer/TLVBase.h"
#include "mfer/TLVFrame.h"
#include "mfer/TLVSetWAV.h"
#include "mfer/TagSetsMultiple.h"
#include "mfer/TagSetsSingle.h"

#include "base/FileException.h"
#include "base/FileSystem.h"

namespace {

// Stands in m_byteOrder from OpenMWF until DetectByteOrder replaces it.
constexpr BYTE kByteOrderUnknown = 255;

// Gives -1 both when the tag is absent and when its set is not single-valued, so callers must test
// for a negative count.
int CountOf(const CTLVFrame& frame, int tag, BYTE byteOrder)
{
    const auto* set = dynamic_cast<const CTLVSetSingle*>(frame.FindSet(tag));
    return set ? set->GetTagValue(byteOrder) : -1;
}

} // namespace

CMFERFile::CMFERFile(BYTE byteOrder) : m_byteOrder(byteOrder) {}

CMFERFile::~CMFERFile()
{
    CloseMWF();
    RemoveAllFrames();
}

bool CMFERFile::OpenMWF(const CString& path)
{
    if (!Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    m_open = true;
    m_byteOrder = kByteOrderUnknown;
    return true;
}

void CMFERFile::CloseMWF()
{
    if (m_open)
        Abort();
    m_open = false;
}

// Two passes over the frames in the same order: the first adds up the item lengths, the second
// writes each item at the running offset. An item whose written size differs from its announced
// length makes the totals disagree, and the result is false. The 32 bytes past the total are spare
// and are not counted.
bool CMFERFile::Encode(std::unique_ptr<BYTE[]>& buffer, size_t& total) const
{
    total = 0;
    for (const auto& [index, frame] : m_frames)
        for (const auto& [position, set] : frame->SetsByPosition())
            for (UINT i = 0; i < set->GetItemCount(); ++i)
                total += set->GetItem(i)->GetRawDataLength();
    if (total == 0)
        return false;
    buffer = std::make_unique<BYTE[]>(total + 32);
    size_t at = 0;
    for (const auto& [index, frame] : m_frames)
        for (const auto& [position, set] : frame->SetsByPosition())
            for (UINT i = 0; i < set->GetItemCount(); ++i)
                at += set->GetItem(i)->Encode(buffer.get() + at);
    return at == total;
}

int CMFERFile::SaveMWF(const CString& path, bool& openFailed) const
{
    openFailed = false;
    std::unique_ptr<BYTE[]> buffer;
    size_t total = 0;
    // CFile::Write takes a 32-bit count, so a larger total is refused before any file is created.
    if (!Encode(buffer, total) || total > 0xFFFFFFFFULL)
        return 0;
    const CString partial = path + L".saving";
    CFile out;
    if (!out.Open(partial, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        openFailed = true;
        return 0;
    }
    try {
        out.Write(buffer.get(), static_cast<UINT>(total));
        // Closed inside the try block because closing can fail too, and before the rename, which
        // needs the file released.
        out.Close();
    } catch (const CFileException&) {
        out.Abort();
        DeleteFile(partial);
        return 0;
    }
    if (!MoveFileEx(partial, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(partial);
        return 0;
    }
    return 1;
}

// Takes ownership of the frame. The size works as the next index because frames are only removed
// all together, which keeps the indexes at 0, 1, 2 without gaps.
int CMFERFile::AddFrame(CTLVFrame* frame)
{
    if (frame == nullptr)
        return -1;
    const int index = static_cast<int>(m_frames.size());
    m_frames[index].reset(frame);
    return index;
}

CTLVFrame* CMFERFile::GetFrame(int index) const
{
    const auto found = m_frames.find(index);
    return found != m_frames.end() ? found->second.get() : nullptr;
}

// Tag 1 is read with order 0 because the real order is not known yet. The first frame that has the
// tag decides for the whole file; if none has it, the order becomes 0.
void CMFERFile::DetectByteOrder()
{
    for (const auto& [index, frame] : m_frames) {
        const int order = CountOf(*frame, 1, 0);
        if (order >= 0) {
            m_byteOrder = static_cast<BYTE>(order);
            return;
        }
    }
    m_byteOrder = 0;
}

// Needs tags 4, 5, 6, 30 and 63 in the frame and returns 0 without them. Tag 10 may be missing,
// and the data type is then 0.
int CMFERFile::PrepareWave(int index)
{
    CTLVFrame* frame = GetFrame(index);
    if (frame == nullptr)
        return 0;
    auto* wave = dynamic_cast<CTLVSet_WAV*>(frame->FindSet(30));
    auto* channels = dynamic_cast<CTLVSet_ATT*>(frame->FindSet(63));
    if (!frame->FindSet(4) || !frame->FindSet(5) || !frame->FindSet(6) || !channels || !wave)
        return 0;
    const int dataType = frame->FindSet(10) ? CountOf(*frame, 10, m_byteOrder) : 0;
    wave->SetBlockNum(CountOf(*frame, 4, m_byteOrder));
    wave->SetChannelNum(CountOf(*frame, 5, m_byteOrder));
    wave->SetSequenceNum(CountOf(*frame, 6, m_byteOrder));
    wave->SetDataType(dataType);
    wave->SetAlignmentMode(wave->GetSequenceNum() == 1 ? 0 : 1);
    // There must be one channel attribute per channel. The negative test comes first, as -1 cast
    // to UINT would be 4294967295.
    if (wave->GetChannelNum() < 0 || channels->GetTagCount() != static_cast<UINT>(wave->GetChannelNum())) {
        wave->InitializeWave(dataType, 0);
        return 0;
    }
    // Reserves four more than the channel count, so 12 channels ask for 16.
    wave->InitializeWave(dataType, wave->GetChannelNum() + 4);
    for (UINT i = 0; i < channels->GetItemCount(); ++i) {
        const int channel = channels->GetItem(i)->GetChannel();
        if (channel >= 0
            && !wave->SetLeadCode(channel, channels->GetTagValue(static_cast<UINT>(channel), m_byteOrder)))
            return 0;
    }
    return wave->ExtractWave(dataType, m_byteOrder);
}

void CMFERFile::IndexMeasurementValues(int index)
{
    CTLVFrame* frame = GetFrame(index);
    if (auto* values = frame ? dynamic_cast<CTLVSet_VAL*>(frame->FindSet(66)) : nullptr)
        values->IndexByCode(m_byteOrder);
}

void CMFERFile::RemoveAllFrames() { m_frames.clear(); }
