// Entry point for one DICOM image: opens a Part 10 file or a headerless data set, parses the
// attributes up to Pixel Data through the object layer, and answers where each frame lies in
// the file, what its decoded pixels are, the RGB form of a palette image and the slice
// position, and thumbnails of its frames.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmApp;
class CDcmObject;
class CSize;
struct BITMAPINFOHEADER;

class OSTREL_EXPORT CxDcmParser {
public:
    CxDcmParser();
    virtual ~CxDcmParser();

    // Move-only: a copy would share the file buffer and the object.
    CxDcmParser(const CxDcmParser&) = delete;
    CxDcmParser& operator=(const CxDcmParser&) = delete;
    CxDcmParser(CxDcmParser&& other) noexcept;
    CxDcmParser& operator=(CxDcmParser&& other) noexcept;

    // Opens the file at path. A nonzero whole flag reads the entire data set into the
    // object; zero stops before Pixel Data.
    DCM_TOOLS_MESSAGE Initialize(CDcmApp* app, const CString& path, int whole);
    // Uses an object the caller has read, with an optional memory copy of its file and the
    // offset of Pixel Data in it. The object stays the caller's.
    DCM_TOOLS_MESSAGE Initialize(CDcmApp* app, CDcmObject* object, BYTE* fileBytes, DWORD size,
                                 DWORD pixelDataOffset);

    CDcmObject* GetHeader() const { return m_pObject; }
    int GetFrameCount() const;

    // Where one frame's bytes lie in the file buffer: offset of its first data byte and the
    // sum of its fragments' lengths.
    DCM_TOOLS_MESSAGE GetAFrameOffsetSize(int frame, DWORD& offset, DWORD& size);
    // The decoded pixels of one frame, a new buffer that the caller frees with delete[]. A
    // nonzero compressedLength is handed to the decoder in place of the collected length.
    DCM_TOOLS_MESSAGE GetAFrame(int frame, BYTE*& pixels, DWORD& length, DWORD compressedLength);
    // The frame as GetAFrame would hand it out, where it already lies in the file buffer (a
    // native grey frame in host byte order), valid while the parser holds the file; null
    // when the frame needs a copy or a decoder.
    const BYTE* GetAFrameInPlace(int frame, DWORD& length) const;
    // A new buffer (delete[]) with length bytes of the file buffer from offset.
    DCM_TOOLS_MESSAGE GetAFrame(DWORD offset, DWORD length, BYTE*& bytes);

    // Palette colour to RGB triplets through the three palette lookup tables of the object.
    DCM_TOOLS_MESSAGE GetRGBBufferFromPaletteImage(BYTE* pixels, WORD columns, WORD rows,
                                                   WORD& bitsAllocated, WORD& samplesPerPixel,
                                                   CString& photometric, BYTE*& rgb, DWORD ignored);

    // 1 and the slice position along the axis normal to the image plane, or 0.
    int GetSliceLocation(CDcmObject* object, double& location) const;

    void SetWindowValue(int width, int centre);

    // One frame as an 8-bit picture of exactly size (the width a multiple of 4), windowed
    // through the header window (minMax 0) or the range of the pixel values: a bitmap with
    // its header (DTX_RAW; grey pictures carry a 256-entry grey palette after the header), or
    // a JPEG stream (DTX_JPEG_BASELINE, DTX_JPEG_LOSSLESS) with no header. The caller frees
    // bits with delete[] and the header with delete[] of its bytes
    // (reinterpret_cast<BYTE*>(header)).
    DCM_TOOLS_MESSAGE MakeThumbNail(int frame, CSize size, DCM_TOOLS_XFERSYNTAX format, int minMax,
                                    BYTE*& bits, DWORD& bitsLength, BITMAPINFOHEADER*& header,
                                    DWORD& headerLength, WORD quality);

    // Why a frame cannot be read from the file, in words for the user ("the file ends inside
    // its pixel data"); empty when it can.
    CString FrameProblem(int frame);
    // Why the toolkit refused the file's header outright, in words for the user ("its
    // sequences nest deeper than 200 levels"); empty when it did not. Such a file is not read
    // again as a headerless data set.
    const CString& HeaderRefusal() const { return m_strHeaderRefusal; }

    int IsPart10() const { return m_bPart10; }
    DWORD GetBufferSize() const { return m_nBufferSize; }
    DWORD GetPixelDataOffset() const { return m_nPixelDataOffset; }

private:
    struct ImageAttributes;

public:
    // Where one frame of an encapsulated value lies in the file buffer: its first byte, the sum
    // of its fragments' lengths, and whether its bytes follow one another (one fragment).
    struct FrameSpan {
        DWORD offset = 0;
        DWORD size = 0;
        bool contiguous = true;
    };

    // How the stored values of a grey frame are read (with the clamp state in force), and
    // what the window tables need of the header besides the window itself.
    struct GreyFormat {
        int pixelRepresentation = 0;
        int bitsStored = 16;
        int highBit = 15;
        int padding = 0;  // Pixel Padding Value, 0 when absent
        bool paddingPresent = false;
        CString photometric;
        bool clamp = false;
        int clampMin = -65536;
        int clampMax = 65535;
    };

private:
    struct ThumbnailSource;

    DCM_TOOLS_MESSAGE ReadFrameAttributes(int frame, int& syntax, ImageAttributes& image, ULONGLONG& decodedBytes) const;
    void ReleaseBuffer();
    void ReleaseObject();
    CDcmObject* NewOwnedObject();
    DCM_TOOLS_MESSAGE ReadDicomFileToBuffer(const CString& path);
    bool ParseDicomHeaderOfPart10File(const CString& path, int whole);
    bool ParseDicomHeaderOfNonPart10File(const CString& path, int whole);
    bool ReadHeaderlessFrom(DWORD start, int whole, DWORD& stopOffset);
    bool ReadHeaderlessInto(CDcmObject& object, DWORD start, unsigned long stopTag, DWORD& stopOffset);
    bool ReadUptoPixelData(CDcmObject& object, long& offset);
    // Keeps why the toolkit refused the object's read, when it refused the data set itself.
    void TakeRefusal(CDcmObject& object);
    // Replaces a deflated data set in the buffer by its inflated bytes, so that frames are
    // found where the toolkit's offsets point.
    bool InflateDataSet();
    void NormaliseSamplesPerPixel();
    // A Number of Frames that does not read as a number counts the whole native frames that
    // the pixel data holds, with a trace.
    void CountFramesOfUnreadNumber();
    // Encapsulated pixel data in a data set read in a native encoding takes the syntax of the
    // file's meta.
    void TakeMetaSyntaxOverEncapsulatedPixels();
    // The native frames the pixel data holds whole, and with a frame cut short.
    int NativeFramesHeld(bool withPartFrame = false) const;
    // The attributes of native pixel data and where its value starts, with the length its
    // element gives; false for encapsulated or undefined-length data or without a frame size.
    bool NativePixelValue(ImageAttributes& image, DWORD& valueStart, ULONGLONG& length) const;
    // The frames an encapsulated value can hold: its offset table's entries, and never more
    // than its fragments; -1 where no item is found.
    int EncapsulatedFramesHeld(DWORD valueStart) const;
    // Bounds Number of Frames by what the pixel data in the buffer holds, with one trace of
    // the difference.
    void BoundFramesByPixelData();
    bool IsEncapsulated(DWORD valueStart) const;
    // The frame's span from the one walk of the value's items; null for a frame that walk did
    // not see whole.
    const FrameSpan* SpanOf(int frame, DWORD valueStart);
    bool PixelDataValueStart(int transferSyntax, DWORD& valueStart) const;
    DCM_TOOLS_MESSAGE CollectFrame(int frame, const ImageAttributes& image, int transferSyntax,
                                   BYTE*& bytes, DWORD& length);
    DCM_TOOLS_MESSAGE CollectFrameFromObject(int frame, const ImageAttributes& image, int transferSyntax,
                                             BYTE*& bytes, DWORD& length);

    DCM_TOOLS_MESSAGE ReadThumbnailSource(BYTE* frame, DWORD frameLength, ThumbnailSource& source);
    void SetClampState(int pixelRepresentation, int highBit);
    // Windows every stored value of a grey frame (one or two bytes a sample) into picture.
    void WindowGreyFrame(const BYTE* frame, int columns, int rows, bool words,
                         const GreyFormat& format, int minMax, BYTE* picture) const;
    DCM_TOOLS_MESSAGE CompressThumbnail(const ThumbnailSource& source, CSize size,
                                        DCM_TOOLS_XFERSYNTAX format, WORD quality, BYTE* pixels,
                                        DWORD length, BYTE*& stream, DWORD& streamLength);

    // Window tables of 131072 bytes, indexed from -65536 (the entry for j at 65536 + j).
    std::vector<BYTE> MakeWindowTableFromHeader(const WORD* pixels, int columns, int rows,
                                                const GreyFormat& format) const;
    std::vector<BYTE> MakeWindowTableFromHeader8(const BYTE* pixels, int columns, int rows,
                                                 const GreyFormat& format) const;
    std::vector<BYTE> MakeWindowTable(const WORD* pixels, int columns, int rows,
                                      const GreyFormat& format) const;
    std::vector<BYTE> MakeWindowTable8(const BYTE* pixels, int columns, int rows,
                                       const GreyFormat& format) const;
    void FindWindowingValue(const WORD* pixels, int columns, int rows, const GreyFormat& format,
                            int& centre, int& width) const;
    void FindWindowingValue8(const BYTE* pixels, int columns, int rows, const GreyFormat& format,
                             int& centre, int& width) const;
    // The Modality LUT of the first item of Modality LUT Sequence; 1 when it holds a table
    // with at least its declared number of entries.
    int GetLUTData(unsigned short& entries, unsigned short& firstMapped, unsigned short& bits,
                   std::vector<WORD>& table) const;

    int m_bPart10 = 0;
    BYTE* m_pBuffer = nullptr;  // one block of virtual memory
    DWORD m_nBufferSize = 0;
    DWORD m_nPixelDataOffset = 0;  // of the Pixel Data tag within the buffer
    int m_nFramesOfUnreadCount = 0;  // frames held when Number of Frames is no number
    int m_nFramesHeld = -1;          // at most this many frames in the buffer; -1 when not known
    CString m_strHeaderRefusal;      // why the toolkit refused the header, empty when it did not
    // The frames of the encapsulated value, found by one walk of its items on the first frame
    // asked for: a walk from the value's start for each frame took a million fragments' frames
    // quadratic time. Frames from m_nSpansHeld on are walked for one by one.
    std::vector<FrameSpan> m_frameSpans;
    size_t m_nSpansHeld = 0;
    DWORD m_nSpansStart = 0; // the value start the walk took
    bool m_bSpansWalked = false;
    std::unique_ptr<CDcmObject> m_ownedObject;  // null while the object is the caller's
    CDcmObject* m_pObject = nullptr;            // the one read, owned or the caller's
    CDcmApp* m_pApp = nullptr;
    int m_nWindowWidth = -1;
    int m_nWindowCenter = -1;
    int m_bClampMin = 0;
    int m_bClampMax = 0;
    int m_nClampMin = -65536;
    int m_nClampMax = 65535;
};
