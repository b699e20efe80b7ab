// Decoding and encoding of single DICOM frames, colour conversion to RGB and resizing.
#pragma once

#include "Ostrel/DcmToolsTypes.h"
#include "Ostrel/OstrelExport.h"
#include "base/Types.h"

class CSize;

class OSTREL_EXPORT CxImageProcessor {
public:
    CxImageProcessor();
    CxImageProcessor(const CxImageProcessor& other) = default;
    CxImageProcessor& operator=(const CxImageProcessor& other) = default;
    virtual ~CxImageProcessor();

    // Decodes one frame. With output none on entry, a buffer of the frame's size is
    // allocated by the allocation mode (zeroed for compressed input) and returned even when
    // decoding fails; otherwise output must hold the whole frame.
    DCM_TOOLS_MESSAGE DecompressFrameData(_IMAGE_PROCESS_PARAM* param, BYTE* data, DWORD length,
                                          BYTE*& output, DWORD& outputLength, int unsignedFlag);
    // Encodes one raw frame; the output is a new heap array of exactly the stream's length.
    DCM_TOOLS_MESSAGE CompressFrameData(_IMAGE_PROCESS_PARAM* param, BYTE* data, DWORD length,
                                        BYTE*& output, DWORD& outputLength);
    // Converts a colour frame to interleaved RGB; output must hold Rows x Columns x 3 bytes.
    DCM_TOOLS_MESSAGE ConvertYBRToRGB(_IMAGE_PROCESS_PARAM* param, BYTE* data, BYTE*& output,
                                      int interleaved);
    DCM_TOOLS_MESSAGE ResizeImage(_IMAGE_PROCESS_PARAM* param, BYTE* data, BYTE*& output,
                                  DWORD& outputLength, CSize size);
    DCM_TOOLS_MESSAGE DecompressBlindJPEGData(BYTE* data, DWORD length, BYTE*& output,
                                              DWORD& outputLength, WORD& width, WORD& height,
                                              WORD& components, WORD& precision,
                                              WORD& bytesPerPixel);
    DCM_TOOLS_MESSAGE DecompressBlindJP2KData(BYTE* data, DWORD length, BYTE*& output,
                                              DWORD& outputLength, WORD& width, WORD& height,
                                              WORD& samplesPerPixel, WORD& bitsAllocated,
                                              WORD& bytesPerPixel);
    DCM_TOOLS_MESSAGE CompressRawImage2Jp2File(_IMAGE_PROCESS_PARAM* param, BYTE* data,
                                               DWORD length, BYTE*& output, DWORD& outputLength);
    DCM_TOOLS_MESSAGE FlipColorImage(_IMAGE_PROCESS_PARAM* param, BYTE* data, BYTE*& output);

    void SetAllocMode(int mode) { m_allocMode = mode; }
    int GetAllocMode() const { return m_allocMode; }

    // Releases a buffer that a decoder allocated under the given allocation mode.
    static void FreeBuffer(BYTE* buffer, int allocMode);

private:
    int DecompressRLEData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength);
    int DecompressJpegData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength);
    int DecompressJpegData(int transferSyntax, const BYTE* data, DWORD length, BYTE* output,
                           DWORD outputLength);
    int DecompressJpegLsData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength);
    int DecompressJ2KData(const BYTE* data, DWORD length, BYTE* output, DWORD outputLength,
                          int unsignedFlag);
    int CompressRawData2Jpeg_50_70(BYTE* data, DWORD length, BYTE*& output,
                                   DWORD& outputLength);
    int CompressRawData2Jpeg_51_70(BYTE* data, DWORD length, BYTE*& output,
                                   DWORD& outputLength);
    int CompressRawData2J2K(BYTE* data, DWORD length, BYTE*& output, DWORD& outputLength,
                            bool jp2File);
    int CompressRLEData(BYTE* data, DWORD length, BYTE*& output, DWORD& outputLength);
    void Interleave_RGB_Data(BYTE* data, DWORD length);
    static void SwapByte(BYTE* data, DWORD length);
    // One byte (0 or 1) a sample from packed 1-bit samples; what the data lacks stays 0.
    static void UnpackBits(const BYTE* data, DWORD length, BYTE* output, DWORD count);
    DCM_TOOLS_MESSAGE CopyNativeFrame(BYTE* data, DWORD length, BYTE*& output,
                                      DWORD& outputLength);
    int HorizontalFlipImage(BYTE* data, DWORD size, int bits, int samples);
    void InitializeMembers();
    void SetQuantizationMatrix(const WORD* table);
    void SetQuantizationFactor(int quality);
    void SetQualityFactor(double quality);
    static void FrameDataConvertProc(const BYTE* chunk, DWORD chunkLength, void* sink);

    BYTE* Allocate(DWORD length) const;
    DWORD FrameLength() const;

    _IMAGE_PROCESS_PARAM m_param;
    WORD m_quantTable[64];
    int m_qualityFactor;
    int m_allocMode;
};
