// The drawing library's shared functions: the object factory's registry, unit and zoom
// conversion, rectangles, colours as text, the default font face, text measuring and the
// picture encoders.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/CString.h"
#include "base/Object.h"
#include "ui/GdiPlus.h"

enum TOLVASK_IMAGEFORMAT : int { TOLVASK_IMAGEFORMAT_BMP = 0, TOLVASK_IMAGEFORMAT_JPEG = 1, TOLVASK_IMAGEFORMAT_PNG = 2 };

class TOLVASK_EXPORT Tolvask_Util {
public:
    // Object factory.
    static int RegisterObject(const wchar_t* name, const CRuntimeClass* runtimeClass);
    static const CRuntimeClass* FindObjectClass(const wchar_t* name);

    // Units.
    static int IsDisplayUnit(Gdiplus::Unit unit);
    static float CalcPixelPerMM(float dpi);
    static float ZoomValue(float value, int zoom);
    static float ConvertUnit(float value, Gdiplus::Unit from, Gdiplus::Unit to, int pixelsPerMM);
    static float ConvertUnitAndZoom(float value, Gdiplus::Unit from, Gdiplus::Unit to, int zoom, int pixelsPerMM);

    // Rectangles and colours.
    static void NormalizeRect(Gdiplus::RectF& rect);
    static int IsEmptyArea(Gdiplus::RectF a, Gdiplus::RectF b);
    static Gdiplus::RectF CalcTextRect(const Gdiplus::RectF& area, const Gdiplus::SizeF& size,
                                       Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical);
    static Gdiplus::ARGB MakeARGB(COLORREF color, BYTE alpha);
    static CString ColorToString(const Gdiplus::Color& color);
    static Gdiplus::Color StringToColor(const wchar_t* text, const Gdiplus::Color& fallback);
    static int IsCancel(const int* flag);

    // Numbers of the document file: "%d" and "%.2f" with a point whatever the locale.
    static CString IntToString(int value);
    static CString RealToString(float value);

    // Fonts and text. The default face is shared by every thread: it is handed out as a copy.
    static void SetDefaultFontName(const wchar_t* name);
    static CString GetDefaultFontName();
    static float GetFontHeight(const Gdiplus::Font* font, float dpi);
    static float GetFontHeightEx(const Gdiplus::Font* font, int pixelsPerMM);
    static Gdiplus::SizeF GetTextSize(const wchar_t* text, const Gdiplus::Graphics* graphics, const Gdiplus::Font* font,
                                      const Gdiplus::StringFormat* format);
    static Gdiplus::SizeF GetTextSize(const CString& text, const Gdiplus::Graphics* graphics,
                                      const Gdiplus::Font* font, const Gdiplus::StringFormat* format);
    static float GetTextWidth(const wchar_t* text, const Gdiplus::Graphics* graphics, const Gdiplus::Font* font,
                              const Gdiplus::StringFormat* format);
    static float GetTextWidth(const CString& text, const Gdiplus::Graphics* graphics, const Gdiplus::Font* font,
                              const Gdiplus::StringFormat* format);

    // Picture files.
    static int GetImageEncoder(TOLVASK_IMAGEFORMAT format, Gdiplus::ImageCodecInfo* info);
    static int GetEncoderClsid(TOLVASK_IMAGEFORMAT format, GUID* clsid);
    static CString GetImageExtension(int format, int withDot);
    // A picture file written again in the format; 0 when it cannot be loaded.
    static int ConvertImage(const wchar_t* source, const wchar_t* target, TOLVASK_IMAGEFORMAT format,
                            unsigned long quality);
    // As ConvertImage, the picture first scaled to the width (above 10) with its proportions
    // kept; with shrinkOnly only a narrower width is taken.
    static int ResizeImage(const wchar_t* source, const wchar_t* target, int width, int shrinkOnly,
                           TOLVASK_IMAGEFORMAT format, unsigned long quality);
};
