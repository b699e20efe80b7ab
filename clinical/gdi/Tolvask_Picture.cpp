/*
 * Checks a target file, provides an off-screen bitmap to draw on and writes the result out. The
 * caller runs CheckTarget, then Begin, draws on the surface it returns, and ends with Save. The
 * path and format are not remembered between the steps, so Save must get the same ones that were
 * checked. The surface belongs to this object and Save destroys it, so the pointer from Begin must
 * not be used afterwards.
 */
#include "gdi/Tolvask_Picture.h"

#include "gdi/TolvaskJpeg.h"

#include "common/VyxGF.h"
#include "common/VyxLog.h"
#include "common/VyxResult.h"

#include <algorithm>

// The two names are kept as pointers and read at each log entry, so they must outlive the picture;
// string literals do.
Tolvask_Picture::Tolvask_Picture(VyxLog* log, const wchar_t* source, const wchar_t* function)
    : m_pLog(log), m_source(source), m_function(function)
{
}

void Tolvask_Picture::Log(int category, int code, const wchar_t* message, const wchar_t* detail, int line)
{
    if (m_pLog)
        m_pLog->SetLog(Vyx_LOG_ERROR, category, code, message, detail, m_source, m_function, line, 1);
}

int Tolvask_Picture::CheckTarget(const wchar_t* path, TOLVASK_IMAGEFORMAT format)
{
    if (!path || !VyxGF::IsValidPathName(path)) {
        Log(Vyx_LOGCAT_APP, -101, VyxResult::GetResultString(-101), path, __LINE__);
        return 0;
    }
    Gdiplus::ImageCodecInfo info{};
    if (!Tolvask_Util::GetImageEncoder(format, &info)) {
        CString detail;
        detail.Format(L"FMT:%d", static_cast<int>(format));
        Log(Vyx_LOGCAT_APP, -907, VyxResult::GetResultString(-907), detail, __LINE__);
        return 0;
    }
    return 1;
}

Gdiplus::Graphics* Tolvask_Picture::Begin(float width, float height)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    m_bitmap = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat24bppRGB);
    // GDI+ constructors report failure through a status instead of an exception, so a non-null
    // bitmap can still be unusable, for instance with a width of 0.
    if (m_bitmap->GetLastStatus() != Gdiplus::Ok) {
        CString detail;
        detail.Format(L"Graphics::Bitmap(%d, %d)", w, h);
        Log(Vyx_LOGCAT_GDIPLUS, m_bitmap->GetLastStatus(), L"Fail to create the Bitmap", detail, __LINE__);
        return nullptr;
    }
    m_graphics.reset(Gdiplus::Graphics::FromImage(m_bitmap.get()));
    if (!m_graphics || m_graphics->GetLastStatus() != Gdiplus::Ok) {
        Log(Vyx_LOGCAT_GDIPLUS, m_graphics ? m_graphics->GetLastStatus() : Gdiplus::OutOfMemory,
            L"Fail to create the Graphics", L"Graphics::FromImage", __LINE__);
        return nullptr;
    }
    m_graphics->SetPageUnit(Gdiplus::UnitPixel);
    return m_graphics.get();
}

int Tolvask_Picture::Save(const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality)
{
    if (!m_bitmap)
        return 0;
    m_graphics.reset();  // the drawing is finished before the pixels are read
    // The quality is limited before the cast: 250 becomes 100, and a huge unsigned value cannot
    // turn into a negative int.
    if (format == TOLVASK_IMAGEFORMAT_JPEG)
        return TolvaskJpeg::SaveJPEG2(path, *m_bitmap, 1, 1, static_cast<int>(std::min<unsigned long>(quality, 100)));
    CLSID clsid{};
    if (!Tolvask_Util::GetEncoderClsid(format, &clsid))
        return 0;
    // The encoder parameter holds a pointer to this variable, so it must stay in scope until Save
    // returns.
    ULONG value = quality;
    Gdiplus::EncoderParameters parameters{1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong,
                                               &value}}};
    return m_bitmap->Save(path, &clsid, &parameters) == Gdiplus::Ok ? 1 : 0;
}
