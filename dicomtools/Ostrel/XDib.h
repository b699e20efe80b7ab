// A device-independent bitmap buffer: header, grey palette and bits, as the display pipeline
// draws from it. Rows are padded to 32 bits and stored bottom row first.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/Types.h"
#include "ui/WinDef.h"

#include <memory>

class OSTREL_EXPORT CXDib {
public:
    CXDib(int width, int height, int bitCount);
    CXDib(const CXDib&) = delete;
    CXDib& operator=(const CXDib&) = delete;
    virtual ~CXDib();

    // Frees the header block, the attached bitmap and the bits; the counts become 0.
    void Reset();
    // Width and height from the header; 0 and 0 without one.
    void GetSize(int& width, int& height) const;

    BYTE* m_pBits = nullptr;            // image size bytes
    BITMAPINFO* m_pBitmapInfo = nullptr; // header followed by the palette, in one block
    HBITMAP m_hBitmap = nullptr;        // attached by the owner; deleted by Reset
    DWORD m_dwImageSize = 0;
    int m_nColors = 0;
    int m_nReserved = 0;
    RGBQUAD* m_pPalette = nullptr;      // inside the header block

private:
    // Own the blocks the public pointers above show.
    std::unique_ptr<BYTE[]> m_headerBlock;
    std::unique_ptr<BYTE[]> m_bitsBlock;
};
