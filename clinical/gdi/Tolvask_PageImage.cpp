// Pictures of one page.
#include "gdi/Tolvask_Page.h"

#include "gdi/Tolvask_Picture.h"

int Tolvask_Page::MakeImage(const wchar_t* path, TOLVASK_IMAGEFORMAT format, int pageNumber, unsigned long quality,
                            VyxCallBack*, VyxLog* log)
{
    Tolvask_Picture picture(log, L"Tolvask_Page", L"Tolvask_Page::MakeImage");
    if (!picture.CheckTarget(path, format))
        return 0;
    // Zoom 100 is used for the size and again in Draw, so the drawing fills the bitmap.
    const Gdiplus::SizeF size = GetPageSize(Gdiplus::UnitPixel, 100);
    Gdiplus::Graphics* graphics = picture.Begin(size.Width, size.Height);
    if (!graphics)
        return 0;
    // Begin cuts the size to whole pixels, so the area is cut alike: a width of 1122.5 gives 1122
    // in both.
    const Gdiplus::RectF area(0, 0, static_cast<float>(static_cast<int>(size.Width)),
                              static_cast<float>(static_cast<int>(size.Height)));
    Draw(graphics, area, area, 100, pageNumber);
    return picture.Save(path, format, quality);
}
