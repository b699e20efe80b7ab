// The in-memory picture of the imaging library: a device-independent bitmap held as its
// header block (40-byte info header and colour table) and its pixel rows, bottom row first,
// each row padded to a multiple of 4 bytes. While compressed, the pixel block holds JPEG
// bytes and the header still describes the uncompressed picture.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Point.h"
#include "ui/Size.h"

#include <memory>

struct BITMAPINFOHEADER;
class CDC;
class CBitmap;

namespace corbant {
enum DibFileType : int {
    kDibBmp = 0,
    kDibBmpAs32 = 1,
    kDibJpeg = 2,
    kDibJpegAs32 = 3,
};
} // namespace corbant

class CORBANT_EXPORT CVDib {
public:
    CVDib();
    // A blank bitmap of that size and depth with a grey-ramp colour table.
    CVDib(CSize size, int bitCount);
    // A 32-bit copy of size pixels of the device context at (x, y).
    CVDib(CDC* dc, CSize size, int x, int y);
    // A 32-bit copy of the device bitmap at its own size (size and the integers are unused).
    CVDib(CDC* dc, CBitmap* bitmap, CSize size, int unused1, int unused2);
    // headerLength bytes of header and colour table; pixels of biSizeImage bytes, undefined.
    CVDib(const BITMAPINFOHEADER* header, int headerLength);
    // From the packed form (info header, colour table, pixels).
    explicit CVDib(const unsigned char* packed);
    CVDib(const CVDib& other);
    CVDib& operator=(const CVDib& other);
    virtual ~CVDib();

    void Empty();
    void FlushData() { Empty(); }
    // (0, 0) when empty.
    CSize GetDimensions() const;
    // -1 when empty.
    int GetBitCount() const;
    // Row stride in bytes.
    int Bpl() const;
    BITMAPINFOHEADER* GetBMPHeader() const;
    unsigned char* GetBMPImage() const { return m_pixels.get(); }
    int GetHeaderBitSize() const { return 40 + 4 * m_paletteEntries; }
    int GetImageBitSize() const { return m_pixelBytes; }
    int IsCompressed() const { return m_compressed; }

    // 1, or 0 without a header or while compressed.
    int Draw(CDC* dc, CPoint dest, CSize size);
    int DrawStretched(CDC* dc, CPoint dest, CSize size);
    int Stretch(CDC* dc, CPoint dest, CSize size);

    // 1, or 0 when empty, compressed or of another depth.
    int Convert8To32();
    int Convert16To32();
    int Convert24To32();
    // Pads width and height up to multiples of 4, keeping the top-left corner.
    void AlignXYSizeToQuadruple();
    // Reverses the row order in place; 2, or 0 when there is nothing to flip.
    int HorizontalFlipImage();
    // Linear resampling to the size (width rounded down to a multiple of 4); 2, -1 on
    // failure, 0 without pixels.
    int Resize(CSize size);

    // Type codes as DibFileType; 1 on success, 0 on failure.
    int Read(const CString& path, int type);
    int Write(const CString& path, int type);
    int WriteJPG(const CString& path);
    // Headerless dumps of a 32-bit bitmap, rows top first, width padded to a multiple of 4.
    int WriteRAWColor(const CString& path, int& width, int& height);
    int WriteRAWGray(const CString& path, int& width, int& height);

    // 1 when compressed (also when it already was), 0 otherwise (the bitmap is unchanged).
    int CompressAsJPEG();
    // A new uncompressed bitmap owned by the caller, or null.
    CVDib* GetDecompressedDIB() const;
    // Writes the packed form: GetHeaderBitSize() + GetImageBitSize() bytes.
    void GetData(unsigned char* destination) const;
    // From a packed bitmap; 1, or 0 (left empty) for a header that cannot be one.
    int SetData(const unsigned char* packed);
    int SetCompressedData(const unsigned char* packed, int totalLength);

    static int ComputeMetrics(CSize size, int bitCount);

private:
    void CopyFrom(const CVDib& other);
    int HeaderBlockSize() const { return 40 + 4 * (m_paletteEntries > 0 ? m_paletteEntries : 1); }
    void ComputePaletteSize(int bitCount);
    void MakeColorTable();
    // A fresh header for the size and depth with the palette count of the depth.
    void MakeHeader(CSize size, int bitCount);
    void MakeFromDevice(CDC* dc, CBitmap* bitmap, CSize size);
    int DrawWith(CDC* dc, CPoint dest, CSize size, bool stretch);
    int ReadBMP(const CString& path);
    int WriteBMP(const CString& path);
    int ReadJPG(const CString& path);

    std::unique_ptr<unsigned char[]> m_pixels;
    std::unique_ptr<unsigned char[]> m_header;
    int m_pixelBytes = 0;
    int m_paletteEntries = 0;
    int m_compressed = 0;
};
