// The library's built-in pseudo-colour palettes: each is a ramp through a few colour stops
// (or a grey ramp cut into bands), laid out once in the palette storage form.
#include "api/dialogs/VPaletteList.h"

#include "base/Archive.h"
#include "base/MemFile.h"

#include <initializer_list>

namespace vpalettebuiltins {

struct Stop {
    int at;
    BYTE r, g, b;
};

struct BuiltIn {
    const char* title;
    std::initializer_list<Stop> stops;
    int bands; // above 0: the ramp is held flat over bands of that many entries
};

// Linear between the stops; the first stop must be at 0 and the last at 255.
void FillRamp(const BuiltIn& palette, BYTE* rgb)
{
    const Stop* stops = palette.stops.begin();
    const size_t count = palette.stops.size();
    for (int i = 0; i < 256; ++i) {
        const int source = palette.bands > 0 ? (i / palette.bands) * palette.bands : i;
        size_t k = 0;
        while (k + 2 < count && source > stops[k + 1].at)
            ++k;
        const Stop& a = stops[k];
        const Stop& b = stops[k + 1];
        const int span = b.at - a.at;
        const int t = source - a.at;
        auto mix = [&](BYTE from, BYTE to) {
            return static_cast<BYTE>(span > 0 ? (from * (span - t) + to * t + span / 2) / span : from);
        };
        rgb[i * 3] = mix(a.r, b.r);
        rgb[i * 3 + 1] = mix(a.g, b.g);
        rgb[i * 3 + 2] = mix(a.b, b.b);
    }
}

const BuiltIn kBuiltIns[] = {
    {"BLUE-YELLOW", {{0, 0, 0, 0}, {96, 0, 40, 160}, {160, 60, 120, 200}, {255, 200, 170, 80}}, 0},
    {"LIGHT BLUE 1", {{0, 0, 0, 0}, {255, 160, 220, 255}}, 0},
    {"LIGHT BLUE 2", {{0, 0, 0, 20}, {128, 60, 140, 220}, {255, 220, 245, 255}}, 0},
    {"SEPIA 1", {{0, 0, 0, 0}, {128, 150, 100, 60}, {255, 255, 255, 255}}, 0},
    {"SEPIA 2", {{0, 0, 0, 0}, {160, 180, 120, 70}, {255, 255, 235, 200}}, 0},
    {"WINE RED", {{0, 0, 0, 0}, {160, 150, 20, 50}, {255, 255, 200, 210}}, 0},
    {"YELLOW", {{0, 0, 0, 0}, {255, 255, 255, 0}}, 0},
    {"GRAY", {{0, 0, 0, 0}, {255, 255, 255, 255}}, 0},
    {"Apricot (Blue->Pink)", {{0, 20, 40, 160}, {128, 200, 140, 170}, {255, 255, 200, 210}}, 0},
    {"Carnation (Red->White)", {{0, 120, 0, 20}, {128, 230, 60, 90}, {255, 255, 255, 255}}, 0},
    {"Ether (Blue->Yellow)", {{0, 0, 20, 120}, {128, 90, 160, 170}, {255, 255, 240, 90}}, 0},
    {"Grayscale Inverted", {{0, 255, 255, 255}, {255, 0, 0, 0}}, 0},
    {"Grayscale-Banded", {{0, 0, 0, 0}, {255, 255, 255, 255}}, 16},
    {"Hot Metal", {{0, 0, 0, 0}, {96, 190, 0, 0}, {192, 255, 200, 0}, {255, 255, 255, 255}}, 0},
    {"Lava Waves", {{0, 0, 0, 0}, {64, 140, 0, 0}, {128, 255, 90, 0}, {192, 140, 0, 0}, {255, 255, 230, 120}}, 0},
    {"Malachite (Green->Blue)", {{0, 0, 40, 0}, {128, 0, 180, 90}, {255, 60, 120, 255}}, 0},
    {"Purple Haze", {{0, 0, 0, 0}, {128, 120, 40, 160}, {255, 250, 220, 255}}, 0},
    {"Rainbow",
     {{0, 0, 0, 0}, {36, 120, 0, 160}, {72, 0, 0, 255}, {108, 0, 200, 255}, {144, 0, 255, 0}, {180, 255, 255, 0},
      {216, 255, 128, 0}, {255, 255, 0, 0}},
     0},
    {"Rainbow-Banded",
     {{0, 0, 0, 0}, {36, 120, 0, 160}, {72, 0, 0, 255}, {108, 0, 200, 255}, {144, 0, 255, 0}, {180, 255, 255, 0},
      {216, 255, 128, 0}, {255, 255, 0, 0}},
     16},
    {"Rainbow-Inverted",
     {{0, 255, 0, 0}, {39, 255, 128, 0}, {75, 255, 255, 0}, {111, 0, 255, 0}, {147, 0, 200, 255}, {183, 0, 0, 255},
      {219, 120, 0, 160}, {255, 0, 0, 0}},
     0},
    {"Saturn (Pastel Yellow->Purple)", {{0, 250, 240, 170}, {128, 220, 150, 170}, {255, 110, 40, 150}}, 0},
    {"Seismic (Blue->White->Red)", {{0, 0, 0, 160}, {128, 255, 255, 255}, {255, 180, 0, 0}}, 0},
    {"Space (Black->Purple->Yellow)", {{0, 0, 0, 0}, {128, 130, 30, 160}, {255, 255, 240, 60}}, 0},
    {"Supernova (Green->Yellow)", {{0, 0, 40, 0}, {128, 60, 200, 20}, {255, 255, 255, 80}}, 0},
    {"SKIN", {{0, 0, 0, 0}, {96, 120, 60, 30}, {176, 220, 160, 120}, {255, 255, 255, 255}}, 0},
    {"SKIN2", {{0, 0, 0, 0}, {112, 170, 90, 60}, {192, 240, 190, 160}, {255, 255, 240, 230}}, 0},
};

std::vector<BYTE> MakeBuiltInStream()
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<int>(sizeof(kBuiltIns) / sizeof(kBuiltIns[0]));
        BYTE rgb[768];
        for (const BuiltIn& palette : kBuiltIns) {
            FillRamp(palette, rgb);
            ar << CStringA(palette.title);
            ar.Write(rgb, sizeof(rgb));
        }
        ar.Close();
    }
    return file.Data();
}

} // namespace vpalettebuiltins

const std::vector<BYTE>& CorbantBuiltInPaletteStream()
{
    static const std::vector<BYTE> stream = vpalettebuiltins::MakeBuiltInStream();
    return stream;
}
