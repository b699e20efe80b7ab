// The steps that page and document pictures share: a 24-bit bitmap of the picture's size with
// a pixel surface on it, and saving it in one of the picture formats. Failures are logged on
// the caller's log under the caller's source and function names.
#pragma once

#include "gdi/TolvaskExport.h"
#include "gdi/Tolvask_Util.h"

#include "ui/GdiPlus.h"

#include <memory>

class VyxLog;

class TOLVASK_EXPORT Tolvask_Picture {
public:
    Tolvask_Picture(VyxLog* log, const wchar_t* source, const wchar_t* function);

    // Checks the path and the format (logging -101 or -907), nonzero when both serve.
    int CheckTarget(const wchar_t* path, TOLVASK_IMAGEFORMAT format);
    // The surface on a white-less, opaque bitmap of the size (pixels, truncated); null with a
    // log entry when either cannot be made.
    Gdiplus::Graphics* Begin(float width, float height);
    int Save(const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality);

private:
    void Log(int category, int code, const wchar_t* message, const wchar_t* detail, int line);

    VyxLog* m_pLog;
    const wchar_t* m_source;
    const wchar_t* m_function;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};
