/*
 * Holds the decoded frames of one instance and turns their stored samples into output values,
 * keeping range and padding in step. NormalizeFrame reads padding and clamp limits from the
 * header, fetches a modality table and hands the pixels to one pass; the record is then read under
 * its frame's lock. CopyFrameThroughLut instead writes such a record through the header's
 * transform into a caller's buffer. The header must be set first, since a frame normalised without
 * one keeps its samples and sets the range to -1.
 */
#include "api/instance/LImage.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVMemoryManager.h"
#include "api/instance/LHeaderData.h"
#include "Ostrel/LData.h"
#include "api/instance/LLutCopy.h"
#include "api/instance/LMlutManager.h"
#include "api/instance/LMlutTable.h"
#include "api/instance/LPixelPass.h"
#include "base/Exception.h"
#include "base/VirtualMemory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace limage {

constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kPixelPresentation = 0x00089205;
constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kPhotometric = 0x00280004;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kPixelRepresentation = 0x00280103;
constexpr unsigned long kSmallestPixelValue = 0x00280106;
constexpr unsigned long kLargestPixelValue = 0x00280107;
constexpr unsigned long kPixelPaddingValue = 0x00280120;
constexpr unsigned long kPixelPaddingRangeLimit = 0x00280121;
constexpr unsigned long kRedPaletteDescriptor = 0x00281101;
// Element numbers only: KindOf joins them to an overlay group, so group 0x6002 with 0x0010 gives
// tag 0x60020010.
constexpr unsigned long kOverlayRows = 0x0010;
constexpr unsigned long kOverlayColumns = 0x0011;
constexpr unsigned long kOverlayBitsAllocated = 0x0100;

constexpr const wchar_t* kPresentationStateClass = L"1.2.840.10008.5.1.4.1.1.11.1";

bool IsNonZero(CDcmObject* header, unsigned long tag)
{
    int value = 0;
    return header->GetValue(tag, &value) == DCM_SUCCESS && value != 0;
}

bool HasAttribute(CDcmObject* header, unsigned long tag)
{
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    return header->GetAttributeInfo(tag, &vr, &count) == DCM_SUCCESS;
}

// The first matching rule gives the kind, but an overlay plane found afterwards replaces it, even
// that of a presentation state.
unsigned int KindOf(CDcmObject* header)
{
    CString sopClass;
    CString photometric;
    CString presentation;
    if (header != nullptr) {
        header->GetValue(kSOPClassUID, sopClass);
        header->GetValue(kPhotometric, photometric);
        header->GetValue(kPixelPresentation, presentation);
    }
    unsigned int kind = CLImage::kKindPlain;
    if (sopClass.CompareNoCase(kPresentationStateClass) == 0) {
        kind = CLImage::kKindPresentationState;
    } else if (photometric.Find(L"PALETTE") >= 0) {
        kind = CLImage::kKindPaletteColor;
    } else if (photometric.Find(L"MONOCHROME") >= 0 && (presentation == L"COLOR" || presentation == L"MIXED")) {
        int descriptor = 0;
        if (header->GetValue(kRedPaletteDescriptor, &descriptor) == DCM_SUCCESS)
            kind = CLImage::kKindMonochromeWithPalette;
    }
    if (header == nullptr)
        return kind;
    // Walks the 16 even groups 0x6000 to 0x601E. A plane counts only when rows, columns and bits
    // allocated are all non-zero.
    for (unsigned long group = 0x6000; group <= 0x601E; group += 2) {
        const unsigned long base = group << 16;
        if (IsNonZero(header, base | kOverlayRows) && IsNonZero(header, base | kOverlayColumns) &&
            IsNonZero(header, base | kOverlayBitsAllocated))
            return CLImage::kKindOverlay;
    }
    return kind;
}

void FreeBlock(BYTE*& block, DWORD& length)
{
    // MEM_RELEASE needs size 0 and the address the block was reserved at, so this fits only blocks
    // from VirtualAlloc.
    if (block != nullptr)
        VirtualFree(block, 0, MEM_RELEASE);
    block = nullptr;
    length = 0;
}

std::int64_t Power2(int bits)
{
    // The shift stays within 0 to 62, as 63 would reach the sign bit and a negative count is
    // undefined.
    return std::int64_t{1} << std::clamp(bits, 0, 62);
}

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace limage

CLImage::CLImage() = default;

CLImage::~CLImage()
{
    m_pHeader.reset();
    std::vector<std::unique_ptr<Frame>> frames;
    int count = 0;
    {
        CSingleLock store(&m_storeLock, TRUE);
        frames.swap(m_moreFrames);
        count = m_nFrames;
        m_nFrames = 0;
    }
    // The store lock is always taken alone: a reader that holds a frame may still ask for
    // the frame count, so frames are locked only after it is released.
    const auto release = [](Frame& frame) {
        frame.lock.Lock();
        DeleteRecord(std::move(frame.data));
        frame.lock.Unlock();
    };
    if (count > 0)
        release(m_firstFrame);
    for (auto& frame : frames)
        release(*frame);
}

// A managed record's buffers go back through the memory manager; the others are released here
// block by block before the record itself is deleted.
void CLImage::DeleteRecord(std::unique_ptr<CLData> record)
{
    if (record == nullptr)
        return;
    if (record->m_bMemoryManaged != 0) {
        IVMemoryManager* memory = GetViewerObject<IVMemoryManager>(corbant::kViewerMemoryManager);
        // Without a manager of its own id the loader's one keeps its tables right.
        if (memory == nullptr)
            if (auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader))
                memory = loader->GetFrameMemoryManager();
        if (memory != nullptr)
            memory->ReleaseImageMemory(record.get());
        // Both pointers may name one block; dropping the second keeps it from being released
        // twice.
        if (record->m_pSecondBuffer == record->m_pPixels)
            record->m_pSecondBuffer = nullptr;
        limage::FreeBlock(record->m_pPixels, record->m_nPixelLength);
        limage::FreeBlock(record->m_pSecondBuffer, record->m_nSecondBufferLength);
        limage::FreeBlock(record->m_pOverlayBits, record->m_nOverlayBitsLength);
    }
    record.reset();
}

// The record and its pending mark change together under both locks, so GetImageKind never pairs
// one header with the other's mark.
void CLImage::SetHeaderData(std::unique_ptr<CLHeaderData> header)
{
    std::unique_ptr<CLHeaderData> previous;
    {
        CSingleLock store(&m_storeLock, TRUE);
        CSingleLock kind(&m_kindLock, TRUE);
        previous = std::move(m_pHeader);
        m_pHeader = std::move(header);
        // The kind stays that of the record that goes when nothing replaces it.
        if (m_pHeader == nullptr && m_kindPending && previous != nullptr)
            m_nImageKind = limage::KindOf(previous->GetDcmObject());
        // With no new header the mark is cleared, or GetImageKind would classify a null header as
        // plain and lose the kept kind.
        m_kindPending = m_pHeader != nullptr;
    }
    // The object goes with the record unless it belongs to someone else.
    previous.reset();
    // The cached table key came from the old header; without this reset later copies would still
    // use the old transform.
    CSingleLock values(&m_valueLock, TRUE);
    m_pHeaderKey.reset();
}

// m_kindLock also covers the header swap, so the object cannot be replaced while it is classified,
// and threads asking together derive the kind once.
unsigned int CLImage::GetImageKind() const
{
    CSingleLock kind(&m_kindLock, TRUE);
    if (m_kindPending) {
        m_nImageKind = limage::KindOf(GetDcmObject());
        m_kindPending = false;
    }
    return m_nImageKind;
}

// An owned object dies with its record, so the pointer must not be kept past the next
// SetHeaderData.
CDcmObject* CLImage::GetDcmObject() const
{
    return m_pHeader != nullptr ? m_pHeader->GetDcmObject() : nullptr;
}

// Takes ownership; a null frame is dropped and not counted. Normalising comes before storing, so
// that no reader can lock a frame whose pixels are still changing.
void CLImage::AddFrameData(std::unique_ptr<CLData> frame, int normalize)
{
    if (frame == nullptr)
        return;
    if (normalize != 0)
        NormalizeFrame(frame.get());
    CSingleLock store(&m_storeLock, TRUE);
    if (m_nFrames == 0) {
        m_firstFrame.data = std::move(frame);
    } else {
        // Each entry is allocated by itself, so that a growing list moves pointers and not the
        // locks readers may hold.
        auto entry = std::make_unique<Frame>();
        entry->data = std::move(frame);
        m_moreFrames.push_back(std::move(entry));
    }
    ++m_nFrames;
}

int CLImage::GetFrameDataCount() const
{
    CSingleLock store(&m_storeLock, TRUE);
    return m_nFrames;
}

CLImage::Frame* CLImage::FrameAt(int frame)
{
    CSingleLock store(&m_storeLock, TRUE);
    Frame* entry = EntryAt(frame);
    if (entry == nullptr)
        throw CInvalidArgException();
    return entry;
}

CLImage::Frame* CLImage::EntryAt(int frame)
{
    if (frame < 0 || frame >= m_nFrames)
        return nullptr;
    return frame == 0 ? &m_firstFrame : m_moreFrames[static_cast<size_t>(frame - 1)].get();
}

// Waits for the frame with the store lock already released, so other threads can still count, add
// or lock other frames.
CLData* CLImage::LockFrameData(int frame)
{
    Frame* entry = FrameAt(frame);
    entry->lock.Lock();
    return entry->data.get();
}

// As AddFrameData stores no null record, a null result means that no lock was taken and
// UnlockFrameData must not follow.
CLData* CLImage::TryLockFrameData(int frame)
{
    Frame* entry = nullptr;
    {
        CSingleLock store(&m_storeLock, TRUE);
        entry = EntryAt(frame);
        if (entry == nullptr)
            return nullptr;
    }
    if (!entry->lock.TryLock())
        return nullptr;
    return entry->data.get();
}

void CLImage::UnlockFrameData(int frame)
{
    FrameAt(frame)->lock.Unlock();
}

// Copies all three under one lock, so that a normalisation on another thread cannot mix values of
// two frames. Null pointers are skipped.
void CLImage::GetPixelPadding(int* flag, unsigned short* value, unsigned short* limit) const
{
    CSingleLock values(&m_valueLock, TRUE);
    if (flag != nullptr)
        *flag = m_nPaddingFlag;
    if (value != nullptr)
        *value = m_nPaddingValue;
    if (limit != nullptr)
        *limit = m_nPaddingLimit;
}

int CLImage::GetPixelPaddingVR() const
{
    CSingleLock values(&m_valueLock, TRUE);
    return m_nPaddingVR;
}

// Starts at 99999, above the maximum's -99999, so that an untouched range reads as empty.
int CLImage::GetMinValue() const
{
    CSingleLock values(&m_valueLock, TRUE);
    return m_nMinValue;
}

int CLImage::GetMaxValue() const
{
    CSingleLock values(&m_valueLock, TRUE);
    return m_nMaxValue;
}

void CLImage::ReleasePadding()
{
    m_nPaddingFlag = 0;
    m_nRawPaddingValue = m_nRawPaddingLimit = 0;
    m_nPaddingValue = m_nPaddingLimit = 0;
}

// The caller holds m_valueLock. The flag is set only for a value readable as SS or US; the
// representation is kept even when the value is not.
void CLImage::ReadPadding(CDcmObject* header, const CLData& frame)
{
    using namespace limage;
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    if (header->GetAttributeInfo(kPixelPaddingValue, &vr, &count) != DCM_SUCCESS)
        return;
    m_nPaddingVR = vr;
    const auto read = [header, vr](unsigned long tag, unsigned short* out) {
        // Signed values keep their bit pattern: -2000 is held as 63536 and becomes negative again
        // when cast through short.
        if (vr == SS) {
            short value = 0;
            if (header->GetValue(tag, &value) != DCM_SUCCESS)
                return false;
            *out = static_cast<unsigned short>(value);
            return true;
        }
        return vr == US && header->GetValue(tag, out) == DCM_SUCCESS;
    };
    if (!read(kPixelPaddingValue, &m_nRawPaddingValue))
        return;
    m_nPaddingFlag = 1;
    if (!read(kPixelPaddingRangeLimit, &m_nRawPaddingLimit))
        m_nRawPaddingLimit = m_nRawPaddingValue;
    // In signed pixels a padding value or limit of 0 is not taken as padding.
    if (frame.m_nPixelRepresentation != 0 && (m_nRawPaddingValue == 0 || m_nRawPaddingLimit == 0))
        ReleasePadding();
    m_nPaddingValue = m_nRawPaddingValue;
    m_nPaddingLimit = m_nRawPaddingLimit;
}

// Only the presence of the smallest and largest attributes matters; the limits come from the high
// bit. High bit 11 gives -2048 to 2047 for signed frames and 0 to 4095 for unsigned ones. A side
// without its attribute keeps the default, -65536 or 65535.
void CLImage::ReadClampRange(CDcmObject* header, const CLData& frame)
{
    using namespace limage;
    m_nClampRead = 1;
    m_nHasSmallest = HasAttribute(header, kSmallestPixelValue) ? 1 : 0;
    m_nHasLargest = HasAttribute(header, kLargestPixelValue) ? 1 : 0;
    const int highBit = frame.m_nHighBit;
    const bool isSigned = frame.m_nPixelRepresentation != 0;
    if (m_nHasSmallest != 0)
        m_nClampLow = isSigned ? ClampToInt(-Power2(highBit)) : 0;
    if (m_nHasLargest != 0)
        m_nClampHigh = ClampToInt(isSigned ? Power2(highBit) - 1 : Power2(highBit + 1) - 1);
}

void CLImage::MapPadding(const CLData& frame, const CLMlutTable* table, bool computed)
{
    // Mapped from the header's values each time, so that every frame's padding follows that
    // frame's transform and no frame maps an already mapped value again.
    m_nPaddingValue = m_nRawPaddingValue;
    m_nPaddingLimit = m_nRawPaddingLimit;
    if (m_nPaddingFlag == 0 || frame.m_bRescaleOutsideTable != 0)
        return;
    const bool isSigned = frame.m_nPixelRepresentation != 0;
    const auto map = [&](unsigned short raw) {
        const std::int64_t stored = isSigned ? static_cast<std::int64_t>(static_cast<short>(raw)) : raw;
        if (table != nullptr)
            return static_cast<unsigned short>(table->At(stored));
        if (computed)
            return static_cast<unsigned short>(
                CLMlutManager::Rescale(stored, frame.m_dRescaleSlope, frame.m_dRescaleIntercept));
        return raw;
    };
    m_nPaddingValue = map(m_nRawPaddingValue);
    m_nPaddingLimit = map(m_nRawPaddingLimit);
    // A falling transform turns the range round: with slope -1 and intercept 100, 10 to 20 maps to
    // 90 and 80, swapped to 80 and 90.
    if (m_nPaddingValue > m_nPaddingLimit)
        std::swap(m_nPaddingValue, m_nPaddingLimit);
}

// The order matters: padding and clamp limits are read first, then the table is fetched and the
// pixels run, and only then can the padding be checked against the range found.
void CLImage::NormalizeFrame(CLData* frame)
{
    if (frame == nullptr)
        return;
    const bool first = GetFrameDataCount() == 1;
    CDcmObject* header = GetDcmObject();
    CSingleLock values(&m_valueLock, TRUE);
    if (first) {
        m_nMinValue = 99999;
        m_nMaxValue = -99999;
    }
    if (header == nullptr) {
        m_nMinValue = m_nMaxValue = -1;
        return;
    }
    if (m_nPaddingFlag == 0)
        ReadPadding(header, *frame);
    if (m_nClampRead == 0)
        ReadClampRange(header, *frame);

    CLMlutManager* manager = CLMlutManager::GetInstance();
    CLMlutKey key;
    // A result of 0 has the table built before it is fetched; 2 means the frame goes without one.
    const int decision = manager->MakeKeyFromFrame(frame, key);
    if (decision == 0)
        manager->BuildTable(key);
    // Held for the whole pass: another store may rebuild the manager's table meanwhile.
    const std::shared_ptr<const CLMlutTable> table = decision != 2 ? manager->GetTable(key) : nullptr;
    // Colour records are left as they are.
    if (frame->m_nSamplesPerPixel == 1)
        NormalizePixels(*frame, table.get());
    if (m_nPaddingFlag != 0)
        CheckPaddingRange();
}

void CLImage::NormalizePixels(CLData& frame, const CLMlutTable* table)
{
    CLPixelPass pass;
    if (!pass.Prepare(frame, table)) {
        ZeltoTraceEx(L"[CLImage::NormalizeFrame] A frame of %s does not fit its pixel record; left as it is.\n",
                     m_strSOPInstanceUID.Get().GetString());
        return;
    }
    // Comes before SetPadding, which is given the padding as output values and not as the header
    // states it.
    MapPadding(frame, table, pass.Computed());
    pass.SetClamp(m_nHasSmallest != 0 || m_nHasLargest != 0, m_nClampLow, m_nClampHigh);
    pass.SetPadding(m_nPaddingFlag, m_nPaddingVR, m_nPaddingValue, m_nPaddingLimit);
    pass.SetPostLutIntercept(m_dPostLutIntercept);
    pass.Run(frame);
    // The range widens from frame to frame; a pass that counted no pixel leaves it as it was.
    if (pass.Counted()) {
        m_nMinValue = std::min(m_nMinValue, pass.Minimum());
        m_nMaxValue = std::max(m_nMaxValue, pass.Maximum());
    }
}

void CLImage::CheckPaddingRange()
{
    if (m_nMaxValue < m_nMinValue)
        m_nMinValue = m_nMaxValue = 0;
    // With a range of -1024 to 3071, an SS padding of 63536 reads as -2000 and stays, while a
    // padding of 0 lies inside and is dropped.
    const auto within = [this](unsigned short padding) {
        const int value = m_nPaddingVR == SS ? static_cast<short>(padding) : static_cast<int>(padding);
        return m_nMinValue <= value && value <= m_nMaxValue;
    };
    // Real pixel values fall in the range: it is no padding.
    if (within(m_nPaddingValue) || within(m_nPaddingLimit))
        ReleasePadding();
}

// The key is kept even when it is unreadable, so such a header is not parsed again for each copy.
// Only a result of 1 has a table; null otherwise lets the copy run without one.
std::shared_ptr<const CLMlutTable> CLImage::HeaderTable(CDcmObject* header)
{
    CSingleLock values(&m_valueLock, TRUE);
    // A Modality LUT is thousands of values: read once, not for every copy.
    if (m_pHeaderKey == nullptr) {
        m_pHeaderKey = std::make_unique<CLMlutKey>();
        m_nHeaderTransform = CLMlutManager::ReadHeaderKey(header, *m_pHeaderKey);
    }
    return m_nHeaderTransform == 1 ? CLMlutManager::GetInstance()->GetTable(*m_pHeaderKey) : nullptr;
}

// Takes no frame lock, so the caller must hold the source's lock throughout. The range reported is
// that of this copy; the store's own range and padding stay untouched.
int CLImage::CopyFrameThroughLut(CLData* source, WORD* destination, DWORD destinationBytes, int* minimum,
                                 int* maximum)
{
    using namespace limage;
    int low = 99999;
    int high = -99999;
    // Each way out passes through here, so a failed grey copy reports 99999 and -99999, an empty
    // range.
    const auto report = [&](int result) {
        if (minimum != nullptr)
            *minimum = low;
        if (maximum != nullptr)
            *maximum = high;
        return result;
    };
    CDcmObject* header = GetDcmObject();
    if (header == nullptr || source == nullptr)
        return report(0);
    unsigned short representation = 0;
    unsigned short rows = 0;
    unsigned short columns = 0;
    unsigned short samples = 0;
    unsigned short bitsStored = 0;
    header->GetValue(kPixelRepresentation, &representation);
    header->GetValue(kRows, &rows);
    header->GetValue(kColumns, &columns);
    header->GetValue(kSamplesPerPixel, &samples);
    header->GetValue(kBitsStored, &bitsStored);
    if (samples > 1) {
        low = high = -1;
        return report(0);
    }
    const std::shared_ptr<const CLMlutTable> table = HeaderTable(header);
    CLLutCopy copy;
    copy.isSigned = representation != 0;
    copy.bitsStored = bitsStored;
    // Multiplied as size_t, because 65535 rows of 65535 columns would overflow an int.
    copy.count = static_cast<size_t>(rows) * columns;
    copy.signExtend = m_nSignExtension != 0;
    // A bare pointer: the shared table above must live until Run has returned.
    copy.table = table.get();
    if (!copy.Run(*source, destination, destinationBytes)) {
        if (copy.refused)
            ZeltoTraceEx(L"[CLImage::CopyFrameThroughLut] The header of %s asks for more pixels than the frame holds.\n",
                         m_strSOPInstanceUID.Get().GetString());
        return report(0);
    }
    low = copy.minimum;
    high = copy.maximum;
    return report(1);
}
