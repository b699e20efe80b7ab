// The demo's bitmap library: loaded by name at run time, it registers its bitmaps as the
// resource module "DemoThemeBitmaps.dll".
#include "DemoThemeBitmaps.h"
#include "ui/ResourceModule.h"

#include <vector>

namespace {

// The value goes out lowest byte first, the order BMP headers use: 2835 in 4 bytes becomes 19, 11,
// 0, 0.
void Put(std::vector<unsigned char>& out, unsigned v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A 24-bit BMP file: rows bottom first, colour bytes blue, green, red.
std::vector<unsigned char> MakeBmp(const DemoBitmapSpec& bmpInfo)
{
    // BMP rows take a multiple of four bytes: the 6-pixel-wide tile needs 18, rounded up to 20;
    // the 11-pixel-wide grip needs 33, so 36.
    const unsigned stride = (static_cast<unsigned>(bmpInfo.width) * 3 + 3) & ~3u;
    const unsigned pixels = stride * static_cast<unsigned>(bmpInfo.height);
    std::vector<unsigned char> out = {'B', 'M'};
    Put(out, 54 + pixels, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<unsigned>(bmpInfo.width), 4);
    Put(out, static_cast<unsigned>(bmpInfo.height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, pixels, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int y = bmpInfo.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < bmpInfo.width; ++x) {
            const COLORREF c = DemoBitmapPixel(bmpInfo.id, x, y);
            out.push_back(GetBValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetRValue(c));
        }
        // Zero bytes fill the row up to the stride, so the next row starts where a reader computes
        // it.
        out.resize(start + stride, 0);
    }
    return out;
}

struct Registrar {
    Registrar()
    {
        for (const DemoBitmapSpec& bmpInfo : kDemoBitmaps)
            files.push_back(MakeBmp(bmpInfo));
        std::vector<ResourceBitmap> entries;
        // Runs after files is complete, as each entry holds a pointer into a buffer that files
        // owns.
        for (size_t i = 0; i < files.size(); ++i)
            entries.push_back({kDemoBitmaps[i].id, files[i].data(), files[i].size()});
        AfxRegisterResourceModule(L"DemoThemeBitmaps.dll", entries.data(), entries.size());
    }
    std::vector<std::vector<unsigned char>> files;
};

// Constructed when the library is loaded, so loading alone registers the module; it holds the
// picture bytes until the library's statics are destroyed.
Registrar registrar;

} // namespace
