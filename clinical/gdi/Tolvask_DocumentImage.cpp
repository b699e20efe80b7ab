// Pictures of the drawing document: one page, one file per page, or all pages in one file.
#include "gdi/Tolvask_Document.h"

#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Picture.h"

#include "base/StringArray.h"
#include "common/VyxGF.h"

int Tolvask_Document::MakeImagePage(int index, const wchar_t* path, TOLVASK_IMAGEFORMAT format,
                                    unsigned long quality, VyxCallBack* callback)
{
    Tolvask_Page* page = GetPage(index);
    if (!page)
        return 0;
    if (index >= static_cast<int>(m_pages.size()))
        PrepareExtraUse(index - static_cast<int>(m_pages.size()));
    return page->MakeImage(path, format, index + 1, quality, callback, this);
}

int Tolvask_Document::MakeImage(const wchar_t* path, CStringArray& files, TOLVASK_IMAGEFORMAT format,
                                unsigned long quality, VyxCallBack* callback)
{
    const int count = static_cast<int>(GetPageCount(0));
    if (count == 0 || !path)
        return 0;
    if (count == 1) {
        if (!MakeImagePage(0, path, format, quality, callback))
            return 0;
        files.Add(path);
        return 1;
    }
    const CString folder = VyxGF::ExtractDir(path);
    const CString stem = VyxGF::MakePath(folder, VyxGF::ExtractName(path, 0));
    const CString extension = VyxGF::ExtractExt(path, 0);
    for (int i = 0; i < count; ++i) {
        CString name;
        name.Format(L"%s_%03d.%s", stem.GetString(), i, extension.GetString());
        if (!MakeImagePage(i, name, format, quality, callback))
            return 0;
        files.Add(name);
    }
    return 1;
}

int Tolvask_Document::MakeImage(int vertical, float gap, const wchar_t* path, TOLVASK_IMAGEFORMAT format,
                                unsigned long quality, VyxCallBack*)
{
    Tolvask_Picture picture(this, L"Tolvask_Document", L"Tolvask_Document::MakeImage");
    if (!path || !VyxGF::IsValidPathName(path))
        return picture.CheckTarget(path, format);
    if (GetPageCount(0) == 0 || !picture.CheckTarget(path, format))
        return 0;
    const Gdiplus::SizeF size = GetSize(Gdiplus::UnitPixel, 100, vertical, gap);
    Gdiplus::Graphics* graphics = picture.Begin(size.Width, size.Height);
    if (!graphics)
        return 0;
    Gdiplus::PointF position(0, 0);
    const int count = static_cast<int>(GetPageCount(0));
    for (int i = 0; i < count; ++i) {
        const Gdiplus::SizeF page = GetPageSize(i, Gdiplus::UnitPixel, 100);
        const Gdiplus::RectF rect(position, page);
        DrawPage(i, graphics, rect, rect, 100);
        if (vertical)
            position.Y += page.Height + gap;
        else
            position.X += page.Width + gap;
    }
    return picture.Save(path, format, quality);
}
