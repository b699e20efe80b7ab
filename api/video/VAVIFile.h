// A sequence of bitmaps written as the one video stream of an AVI file, every frame a key
// frame, stored as it is or through a compressor. The file is made when the first frame
// arrives; every later frame must have the first one's size.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Object.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CAviWriter;
class CBitmap;
class CStringArray;
class CVDib;
struct BITMAPINFOHEADER;

class CORBANT_EXPORT CVAVIFile : public CObject {
public:
    CVAVIFile();
    CVAVIFile(const wchar_t* fileName, int width, int height);
    ~CVAVIFile() override;
    CVAVIFile(const CVAVIFile&) = delete;
    CVAVIFile& operator=(const CVAVIFile&) = delete;

    // 20 frames a second, each picture held for five frame times.
    virtual BOOL AddFrame(CVDib* dib, int rate, DWORD codec);
    virtual BOOL AddFrame(CVDib* dib, DWORD codec);
    virtual BOOL AddFrame(CBitmap& bitmap);
    virtual BOOL AddFrame(CBitmap& bitmap, int rate, DWORD codec);
    virtual BOOL IsOK() const { return m_bOK; }
    // The given rate, one frame time each, with the compressor's quality (0 to 10000).
    BOOL AddFrame(CVDib* dib, int rate, DWORD codec, DWORD quality);

    const CString& GetFName() const { return m_strFileName; }
    int GetFrameCount() const { return m_nFrames; }
    // Finishes the file; 1, or 0 when it could not be finished.
    int Compress();

    // The compressors: those whose description begins with "DivX", or else "Microsoft Video 1".
    // Answers the index of the one listed last, or -1.
    static int EnumCodecs(CStringArray& names, std::vector<DWORD>& handlers, std::vector<DWORD>& qualityFlags);
    // A compressor's handler code of four characters, the first in the lowest byte.
    static constexpr DWORD FourCC(const char (&code)[5])
    {
        DWORD value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(code[i]);
        return value;
    }
    // The compressors that take frames of the bitmap's size and depth, listed by description
    // (a later one of the same description replaces the earlier); how many.
    static int QueryCompressors(const CVDib& frame, CStringArray& names, std::vector<DWORD>& handlers,
                                std::vector<DWORD>& qualityFlags);
    // The text in the ANSI code page, in one buffer of the library that the next call overwrites.
    static const char* ToAnsiString(const wchar_t* text);
    static int FindStringInArray(const CStringArray& array, const wchar_t* text);

private:
    BOOL WriteDib(const BITMAPINFOHEADER& header, const BYTE* palette, const BYTE* pixels, int rate, DWORD codec,
                  int quality, long long position);
    BOOL AddBitmap(CBitmap& bitmap, int bitCount, int rate, DWORD codec, bool held);

    CString m_strFileName;
    int m_nWidth = -1;
    int m_nHeight = -1;
    int m_nDisplayBits = 32;
    int m_nRate = 20;
    std::unique_ptr<CAviWriter> m_pFile;
    BOOL m_bOK = TRUE;
    int m_nFrames = 0;
};
