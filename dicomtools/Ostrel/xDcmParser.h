// Entry point for one DICOM image: opens a Part 10 file or a headerless data set, parses the
// attributes up to Pixel Data through the object layer, and answers where each frame lies in
// the file, what its decoded pixels are, the RGB form of a palette image and the slice
// position.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include "base/CString.h"
#include "base/Types.h"

class CDcmApp;
class CDcmObject;

class CxDcmParser {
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
    // A new buffer (delete[]) with length bytes of the file buffer from offset.
    DCM_TOOLS_MESSAGE GetAFrame(DWORD offset, DWORD length, BYTE*& bytes);

    // Palette colour to RGB triplets through the three palette lookup tables of the object.
    DCM_TOOLS_MESSAGE GetRGBBufferFromPaletteImage(BYTE* pixels, WORD columns, WORD rows,
                                                   WORD& bitsAllocated, WORD& samplesPerPixel,
                                                   CString& photometric, BYTE*& rgb, DWORD ignored);

    // 1 and the slice position along the axis normal to the image plane, or 0.
    int GetSliceLocation(CDcmObject* object, double& location) const;

    void SetWindowValue(int width, int centre);

    int IsPart10() const { return m_bPart10; }
    DWORD GetBufferSize() const { return m_nBufferSize; }
    DWORD GetPixelDataOffset() const { return m_nPixelDataOffset; }

private:
    struct ImageAttributes;

    void ReleaseBuffer();
    void ReleaseObject();
    DCM_TOOLS_MESSAGE ReadDicomFileToBuffer(const CString& path);
    bool ParseDicomHeaderOfPart10File(const CString& path, int whole);
    bool ParseDicomHeaderOfNonPart10File(const CString& path, int whole);
    bool ReadHeaderlessFrom(DWORD start, int whole, DWORD& stopOffset);
    void NormaliseSamplesPerPixel();
    bool IsEncapsulated(DWORD valueStart) const;
    bool PixelDataValueStart(int transferSyntax, DWORD& valueStart) const;
    DCM_TOOLS_MESSAGE CollectFrame(int frame, const ImageAttributes& image, int transferSyntax,
                                   BYTE*& bytes, DWORD& length);
    DCM_TOOLS_MESSAGE CollectFrameFromObject(int frame, const ImageAttributes& image, BYTE*& bytes,
                                             DWORD& length);

    int m_bPart10 = 0;
    BYTE* m_pBuffer = nullptr;  // one block of virtual memory
    DWORD m_nBufferSize = 0;
    DWORD m_nPixelDataOffset = 0;  // of the Pixel Data tag within the buffer
    CDcmObject* m_pObject = nullptr;
    CDcmApp* m_pApp = nullptr;
    int m_bOwnObject = 1;
    int m_nWindowWidth = -1;
    int m_nWindowCenter = -1;
    int m_bClampMin = 0;
    int m_bClampMax = 0;
    int m_nClampMin = -65536;
    int m_nClampMax = 65535;
};
