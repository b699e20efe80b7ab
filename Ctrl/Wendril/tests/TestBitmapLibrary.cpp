// The bitmap library of the control library's tests: loaded at run time like the program's
// own bitmap libraries, it registers the bitmaps of TestBitmaps.h as its resource module.
#include "TestBitmaps.h"
#include "ui/ResourceModule.h"

#include <vector>

namespace {

void Put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 24-bit BMP file, rows bottom first, colour bytes blue, green, red.
std::vector<unsigned char> MakeBmp(const TestBitmapSpec& bmpInfo)
{
    const unsigned stride = (static_cast<unsigned>(bmpInfo.width) * 3 + 3) & ~3u;
    const unsigned pixels = stride * static_cast<unsigned>(bmpInfo.height);
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixels);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(bmpInfo.width));
    Put32(out, static_cast<unsigned>(bmpInfo.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixels);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = bmpInfo.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < bmpInfo.width; ++x) {
            const COLORREF c = TestBitmapPixel(bmpInfo.id, x, y);
            out.push_back(GetBValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetRValue(c));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

struct Registrar {
    Registrar()
    {
        for (const TestBitmapSpec& bmpInfo : kTestBitmaps) {
            files.push_back(MakeBmp(bmpInfo));
            entries.push_back({bmpInfo.id, files.back().data(), files.back().size()});
        }
        AfxRegisterResourceModule(L"WendrilTestBitmaps.dll", entries.data(), entries.size());
    }
    std::vector<std::vector<unsigned char>> files;
    std::vector<ResourceBitmap> entries;
};

Registrar registrar;

} // namespace
