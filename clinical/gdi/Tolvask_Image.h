// One GDI+ bitmap with the attributes it is drawn with (a colour matrix, a colour key, a
// transform): loaded from files, resources, handles and DIBs, drawn, edited and saved as BMP,
// JPEG or PNG.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Util.h"

#include "base/GlobalMemory.h"
#include "base/Types.h"
#include "ui/GdiPlus.h"
#include "ui/WinDef.h"
#include "xml/XMLDOMNode.h"

#include <memory>

class CRect;
class VyxLog;
class VyxXml;

class TOLVASK_EXPORT Tolvask_Image {
public:
    // Files and pictures beyond these are refused before they are read or decoded.
    static constexpr long long kMaxFileBytes = 256LL * 1024 * 1024;
    static constexpr long long kMaxPixels = 8192LL * 8192LL;

    Tolvask_Image();
    Tolvask_Image(const Tolvask_Image& other);
    Tolvask_Image& operator=(const Tolvask_Image& other);
    virtual ~Tolvask_Image();

    void Free();

    // The whole file is read into memory that the bitmap keeps reading from, so the file is not
    // held open. A refusal is logged when a log is given.
    int FromFile(const wchar_t* path, int flag, VyxLog* log = nullptr);
    int FromResource(HINSTANCE module, unsigned int id);
    int FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
    int FromHICON(HICON icon);
    // The header must carry the image size: that many bytes of the bits are copied.
    int FromBITMAPINFO(const BITMAPINFO* info, void* bits);
    int Create(int width, int height, Gdiplus::Graphics* graphics);
    int Create(int width, int height, int pixelFormat);
    int CopyBitmap(Gdiplus::Bitmap* bitmap);

    int IsValid() const { return m_bValid; }
    unsigned int GetImageWidth() const { return m_nWidth; }
    unsigned int GetImageHeight() const { return m_nHeight; }
    float GetImageHorizontalResolution() const { return m_fResolutionX; }
    float GetImageVerticalResolution() const { return m_fResolutionY; }
    Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap.get(); }
    Gdiplus::Color GetPixel(int x, int y) const;
    // A 24-bit copy of the whole bitmap that the caller owns; null when not valid.
    Gdiplus::Bitmap* Clone() const;
    Gdiplus::Graphics* CreateGraphics() const;

    void ResetColorMatrix();
    void SetColorMatrix(const Gdiplus::ColorMatrix& matrix);
    // Rows 0 to 2 and columns 0 to 1 only; the value is clamped to 0..1.
    void SetColorMatrix(int row, int column, float value);
    void SetTransparency(float alpha);
    const Gdiplus::ColorMatrix& GetColorMatrix() const { return m_ColorMatrix; }
    void EnableColorMask(int enable, COLORREF color);
    int SetMatrix(const Gdiplus::Matrix* matrix);
    const Gdiplus::Matrix* GetMatrix() const { return m_pMatrix.get(); }
    int SetResolution(float horizontal, float vertical);

    int DrawImage(Gdiplus::Graphics* graphics, int x, int y, Gdiplus::ImageAttributes* attributes = nullptr);
    int DrawImageEx(Gdiplus::Graphics* graphics, float x, float y, float width, float height, float sx, float sy,
                    float swidth, float sheight, Gdiplus::ImageAttributes* attributes = nullptr);
    int DrawImageEx(Gdiplus::Graphics* graphics, Gdiplus::RectF dest, Gdiplus::RectF source,
                    Gdiplus::ImageAttributes* attributes = nullptr);
    int DrawImageEx2(Gdiplus::Graphics* graphics, int x, int y, int width, int height, int sx, int sy, int swidth,
                     int sheight, Gdiplus::ImageAttributes* attributes = nullptr);

    // A negative size mirrors the result on that axis.
    int Resize(int width, int height);
    int ResizeEx(int width, int height, float horizontal, float vertical);
    int RotateFlip(Gdiplus::RotateFlipType type);
    int Rotate(int degrees, Gdiplus::Color background);
    int Truncate(int x, int y, int width, int height, Tolvask_Image& target, Gdiplus::Color background);
    int Truncate(int x, int y, int width, int height, Gdiplus::Color background);
    int MergeEx(Tolvask_Image& other, const CRect& rect, int stretch);
    int Merge(Tolvask_Image& other, int stretch);
    int CombineEx(Tolvask_Image& first, Tolvask_Image& second, const CRect& rect, int stretch);
    int Combine(Tolvask_Image& first, Tolvask_Image& second, int stretch);

    int ToFile(const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality, VyxLog* log);
    int ToBMP(const wchar_t* path, VyxLog* log);
    int ToJPG(const wchar_t* path, unsigned long quality, VyxLog* log);
    int ToPNG(const wchar_t* path, unsigned long quality, VyxLog* log);
    int ToJPGEx(const wchar_t* path, int horizontalSampling, int verticalSampling, unsigned long quality,
                VyxLog* log);
    int GetLastSaveStatus() const { return m_nLastSaveStatus; }

    // A picture is not stored in the document XML.
    int ReadTolvask_Image(VyxXml& xml, IXMLDOMNodePtr& node);
    int WriteTolvask_Image(VyxXml& xml, IXMLDOMNodePtr& node);

protected:
    Gdiplus::Bitmap* _Truncate(int x, int y, int width, int height, Gdiplus::Color background);
    // Takes the bitmap: valid and the size from it; a failed construction frees it.
    int TakeBitmap(Gdiplus::Bitmap* bitmap, int allocation);
    void Refresh();
    int Draw(Gdiplus::Graphics* graphics, const Gdiplus::RectF& dest, const Gdiplus::RectF& source,
             Gdiplus::ImageAttributes* attributes);
    int Save(const wchar_t* path, TOLVASK_IMAGEFORMAT format, const wchar_t* name, const wchar_t* function,
             const unsigned long* quality, VyxLog* log);

private:
    int m_bValid = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
    Gdiplus::ImageAttributes m_Attributes;
    Gdiplus::ColorMatrix m_ColorMatrix;
    std::unique_ptr<Gdiplus::Matrix> m_pMatrix;
    unsigned int m_nWidth = 0;
    unsigned int m_nHeight = 0;
    float m_fResolutionX = 0;
    float m_fResolutionY = 0;
    int m_nAllocation = 0;
    int m_nLastSaveStatus = 0;
    HGLOBAL m_hFileMemory = nullptr;
    std::unique_ptr<unsigned char[]> m_pDIBBits;
};

// Drawing attributes to hand to the image's drawing operations.
class TOLVASK_EXPORT Tolvask_ImageAttributes : public Gdiplus::ImageAttributes {
public:
    Tolvask_ImageAttributes();
    ~Tolvask_ImageAttributes() override;

    // 0 below 1 and 100 above 99: the alpha factor percent / 100.
    void SetTransparency(int percent);
    void SetMaskColor(int enable, COLORREF color);
    const Gdiplus::ColorMatrix& GetColorMatrix() const { return m_ColorMatrix; }

private:
    Gdiplus::ColorMatrix m_ColorMatrix;
};
