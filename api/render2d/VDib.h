// The in-memory picture of the imaging library: a device-independent bitmap held as its
// header block (40-byte info header and colour table) and its pixel rows, bottom row first,
// each row padded to a multiple of 4 bytes.
#pragma once

#include "api/framework/CorbantExport.h"
#include "ui/Size.h"

#include <memory>

struct BITMAPINFOHEADER;

class CORBANT_EXPORT CVDib {
public:
    CVDib();
    // A blank bitmap of that size and depth with a grey-ramp colour table.
    CVDib(CSize size, int bitCount);
    CVDib(const CVDib& other);
    CVDib& operator=(const CVDib& other);
    virtual ~CVDib();

    void Empty();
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
    // Mirrors every row left to right; 2 on success, 0 when there is nothing to mirror.
    int HorizontalFlipImage();

private:
    void CopyFrom(const CVDib& other);
    int HeaderBlockSize() const { return 40 + 4 * (m_paletteEntries > 0 ? m_paletteEntries : 1); }

    std::unique_ptr<unsigned char[]> m_pixels;
    std::unique_ptr<unsigned char[]> m_header;
    int m_pixelBytes = 0;
    int m_paletteEntries = 0;
    int m_compressed = 0;
};
