// The decoded pixel store of one instance: a header record with the instance's DICOM header
// and one pixel record per frame, each frame behind its own lock. The store classifies the
// image once from its header, normalises each decoded frame in place (stored bits masked,
// signed values extended, overlay bits moved to a bit plane, the modality transform applied)
// and keeps the lowest and highest value outside the padding range.
#pragma once

#include "api/host/CorbantExport.h"
#include "Ostrel/LAsciiText.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmObject;
class CLData;
class CLHeaderData;
class CLMlutKey;
struct CLMlutTable;

class CORBANT_EXPORT CLImage {
public:
    // The image kinds.
    enum : unsigned int {
        kKindPlain = 1,
        kKindPaletteColor = 2,
        kKindMonochromeWithPalette = 3,
        kKindPresentationState = 4,
        kKindOverlay = 5,
    };

    CLImage();
    CLImage(const CLImage&) = delete;
    CLImage& operator=(const CLImage&) = delete;
    virtual ~CLImage();

    // Replaces the header record (deleting the earlier one); the image kind is derived from
    // its DICOM object. Null leaves no header record and the kind as it was.
    void SetHeaderData(std::unique_ptr<CLHeaderData> header);
    CLHeaderData* GetHeaderData() const { return m_pHeader.get(); }
    // The header record's DICOM object; null when there is none.
    CDcmObject* GetDcmObject() const;
    // Derived when first asked, on the asking thread: a series build stores a header for each
    // of its images and most are not shown before the build ends.
    unsigned int GetImageKind() const;

    // Appends the record of the next frame with a lock of its own, normalising it first
    // when normalize is non-zero.
    void AddFrameData(std::unique_ptr<CLData> frame, int normalize);
    int GetFrameDataCount() const;
    // Locks the frame and returns its record; CInvalidArgException for an index outside the
    // frames, and then no lock is taken. Every lock is paired with UnlockFrameData.
    CLData* LockFrameData(int frame);
    void UnlockFrameData(int frame);
    // As LockFrameData, but null (and no lock) when the frame is missing or another thread
    // holds it.
    CLData* TryLockFrameData(int frame);

    // Normalises a decoded frame in place (the caller holds the frame's lock, or the record
    // is not in the store yet); minimum and maximum take its values in.
    void NormalizeFrame(CLData* frame);

    // Copies a frame through the header's modality transform into destination, which holds
    // destinationBytes; minimum and maximum receive the range of the copied values (-1 and -1
    // for colour). 1 when the frame was copied, 0 when it was not: no header, a frame whose
    // pixel record or destination is smaller than the header's image, or an unusual depth.
    int CopyFrameThroughLut(CLData* source, WORD* destination, DWORD destinationBytes, int* minimum, int* maximum);

    // Padding flag, padding value and padding limit, the latter two as output values.
    void GetPixelPadding(int* flag, unsigned short* value, unsigned short* limit) const;
    // The value representation of Pixel Padding Value: 15 SS, 16 US, 0 none read.
    int GetPixelPaddingVR() const;
    // Lowest and highest normalised value outside the padding range; -1 and -1 without a header.
    int GetMinValue() const;
    int GetMaxValue() const;
    // Added to signed 16-bit values after the table before they are counted; the 2D
    // windowing takes it when a new image is shown.
    double GetPostLutIntercept() const { return m_dPostLutIntercept; }
    void SetPostLutIntercept(double intercept) { m_dPostLutIntercept = intercept; }
    int GetSignExtension() const { return m_nSignExtension; }
    void SetSignExtension(int extend) { m_nSignExtension = extend; }

    CString GetSOPInstanceUID() const { return m_strSOPInstanceUID; }
    void SetSOPInstanceUID(const CString& uid) { m_strSOPInstanceUID = uid; }
    void SetSOPInstanceUID(const CLAsciiText& uid) { m_strSOPInstanceUID = uid; }
    CString GetStudyKey() const { return m_strStudyKey; }
    void SetStudyKey(const CString& key) { m_strStudyKey = key; }
    int GetSeriesIndex() const { return m_nSeriesIndex; }
    void SetSeriesIndex(int index) { m_nSeriesIndex = index; }
    int GetInstanceIndex() const { return m_nInstanceIndex; }
    void SetInstanceIndex(int index) { m_nInstanceIndex = index; }
    // Received bytes of the frame × 100 / its size, set by the loader.
    WORD GetRetrievalPercent() const { return m_nRetrievalPercent; }
    void SetRetrievalPercent(WORD percent) { m_nRetrievalPercent = percent; }
    int GetOverlayFlag() const { return m_nOverlayFlag; }
    void SetOverlayFlag(int flag) { m_nOverlayFlag = flag; }
    // The loader's request mark of frame 0, copied when the instance goes: while it is set
    // the store outlives the instance record.
    int GetKeepMark() const { return m_nKeepMark; }
    void SetKeepMark(int mark) { m_nKeepMark = mark; }

private:
    // A frame's record and its lock.
    struct Frame {
        std::unique_ptr<CLData> data;
        CCriticalSection lock;
    };

    void ReadPadding(CDcmObject* header, const CLData& frame);
    void ReadClampRange(CDcmObject* header, const CLData& frame);
    void MapPadding(const CLData& frame, const CLMlutTable* table, bool computed);
    void NormalizePixels(CLData& frame, const CLMlutTable* table);
    // The header's modality table for copies; the key is read once per header.
    std::shared_ptr<const CLMlutTable> HeaderTable(CDcmObject* header);
    // Drops a padding range that real values surround.
    void CheckPaddingRange();
    void ReleasePadding();
    static void DeleteRecord(std::unique_ptr<CLData> record);
    Frame* FrameAt(int frame);
    // The entry of the frame under the store lock the caller holds; null outside the frames.
    Frame* EntryAt(int frame);

    // The kind and whether the header record's object has yet to give it; under m_kindLock,
    // which the header's replacement takes inside the store lock and which holds no lock of
    // this store inside it.
    mutable unsigned int m_nImageKind = kKindPlain;
    mutable bool m_kindPending = false;
    mutable CCriticalSection m_kindLock;
    std::unique_ptr<CLHeaderData> m_pHeader;
    std::unique_ptr<CLMlutKey> m_pHeaderKey;  // null until a copy reads it
    int m_nHeaderTransform = 0;               // of the key: -1 unreadable, 0 identity, 1 a transform
    // Frame 0 lies in place, as most instances have only it; entry i of the list is frame i + 1.
    // Frames are never removed, so an entry stays where it is while the store lives.
    Frame m_firstFrame;
    std::vector<std::unique_ptr<Frame>> m_moreFrames;
    int m_nFrames = 0;  // under the store lock
    mutable CCriticalSection m_storeLock;
    // Guards the range, padding and clamp values, which a normalisation writes while other
    // threads read them; only the modality manager's lock is ever taken inside it.
    mutable CCriticalSection m_valueLock;
    int m_nMinValue = 99999;
    int m_nMaxValue = -99999;
    CLAsciiText m_strSOPInstanceUID;
    int m_nSignExtension = 1;
    WORD m_nRetrievalPercent = 0;
    double m_dPostLutIntercept = 0.0;
    // Padding as read from the header, and as output values of the last frame normalised.
    unsigned short m_nRawPaddingValue = 0;
    unsigned short m_nRawPaddingLimit = 0;
    unsigned short m_nPaddingValue = 0;
    unsigned short m_nPaddingLimit = 0;
    int m_nPaddingFlag = 0;
    int m_nPaddingVR = 0;
    int m_nClampRead = 0;
    int m_nHasSmallest = 0;
    int m_nHasLargest = 0;
    int m_nClampLow = -65536;
    int m_nClampHigh = 65535;
    CLAsciiText m_strStudyKey;
    int m_nSeriesIndex = 0;
    int m_nInstanceIndex = 0;
    int m_nOverlayFlag = 0;
    int m_nKeepMark = 0;
};
