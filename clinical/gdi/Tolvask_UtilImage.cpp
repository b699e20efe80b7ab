// The picture-file conversions, through a free-standing image object.
#include "gdi/Tolvask_Util.h"

#include "gdi/TolvaskOBJ_Image.h"

// A source that cannot be loaded returns before ToFile, so the target is not touched. Otherwise
// the result is that of ToFile.
int Tolvask_Util::ConvertImage(const wchar_t* source, const wchar_t* target, TOLVASK_IMAGEFORMAT format,
                               unsigned long quality)
{
    TolvaskOBJ_Image image;
    if (!image.FromFile(source, 0))
        return 0;
    return image.ToFile(target, format, quality, nullptr);
}

int Tolvask_Util::ResizeImage(const wchar_t* source, const wchar_t* target, int width, int shrinkOnly,
                              TOLVASK_IMAGEFORMAT format, unsigned long quality)
{
    TolvaskOBJ_Image image;
    if (!image.FromFile(source, 0))
        return 0;
    const auto pictureWidth = static_cast<int>(image.GetImageWidth());
    if (width > 10 && (!shrinkOnly || width < pictureWidth)) {
        // The double division keeps the fraction, and 0.5 rounds: 800 x 600 at width 400 gives
        // 300. A 2000 x 1 strip at width 100 rounds to 0 and is raised to 1.
        const int height = static_cast<int>(static_cast<double>(width) / pictureWidth * image.GetImageHeight() + 0.5);
        if (!image.Resize(width, height > 0 ? height : 1))
            return 0;
    }
    return image.ToFile(target, format, quality, nullptr);
}
