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
std::vector<unsigned char> MakeBmp(const TestBitmapSpec& spec)
{
    const unsigned stride = (static_cast<unsigned>(spec.width) * 3 + 3) & ~3u;
    const unsigned pixels = stride * static_cast<unsigned>(spec.height);
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixels);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<unsigned>(spec.width));
    Put32(out, static_cast<unsigned>(spec.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixels);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = spec.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < spec.width; ++x) {
            const COLORREF c = TestBitmapPixel(spec.id, x, y);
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
        for (const TestBitmapSpec& spec : kTestBitmaps) {
            files.push_back(MakeBmp(spec));
            entries.push_back({spec.id, files.back().data(), files.back().size()});
        }
        AfxRegisterResourceModule(L"WendrilTestBitmaps.dll", entries.data(), entries.size());
    }
    std::vector<std::vector<unsigned char>> files;
    std::vector<ResourceBitmap> entries;
};

Registrar registrar;

} // namespace
