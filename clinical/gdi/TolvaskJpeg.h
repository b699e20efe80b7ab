// JPEG files of GDI+ bitmaps, with the quality and the chroma sampling chosen by the caller.
#pragma once

#include "gdi/TolvaskExport.h"

namespace Gdiplus {
class Bitmap;
}

class TOLVASK_EXPORT TolvaskJpeg {
public:
    // 1 when the whole file was written; a failed save leaves no file. Quality is clamped to
    // 0..100; the sampling factors apply to every component (1 and 1: no subsampling).
    static int SaveJPEG(const wchar_t* path, Gdiplus::Bitmap& bitmap, int quality);
    static int SaveJPEG2(const wchar_t* path, Gdiplus::Bitmap& bitmap, int horizontalSampling, int verticalSampling,
                         int quality);
};
