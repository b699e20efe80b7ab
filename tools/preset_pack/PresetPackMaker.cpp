// Makes the built-in presets' pack: for each of the table's members a transfer function over
// its category's tissue range (CT densities, or MR signal for the MR categories) and a 120 x 120
// thumbnail of that function on a phantom, written as the member's preset file into a preset
// root; then the gallery packs the root into the output folder.
//   preset_pack_maker <phantom folder (ct.raw, mr.raw)> <common folder> <output folder>
// The members are written under <common folder>/Preset_OTF, the pack and its report into the
// output folder.
// The phantoms are 48 cubed 16-bit volumes (make_phantom.py). The thumbnail casts one ray per
// pixel down the phantom's slices, classified by the function's opacity lines and colour points
// and composited front to back, lit on the value gradient.
#include "otf/OTFPresetFile.h"
#include "otf/OTFPresetPack.h"
#include "otf/VDlgPresetControl.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/VDib.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace preset_pack_maker {

namespace fs = std::filesystem;

constexpr int kSide = 48;
constexpr int kThumb = 120;

// A trapezoid of opacity over density: zero at the outer two points, full between the inner two.
// The points must ascend, since OpacityAt tests the stretches between them in that order.
struct Line {
    std::array<double, 4> x; // densities of the four points
    float opacity;
};

struct Colour {
    float density;
    float red, green, blue;
};

// One member's transfer function. BinaryInfo writes it to the preset file and Render draws the
// thumbnail from the same values, so a change to its meaning has to be made in both.
struct Function {
    std::vector<Line> lines;
    std::vector<Colour> colours;
    int shaded = 1;
};

// Tissue bands by category: the lowest threshold, the band's width and the colours from low to
// high.
struct Band {
    double low;
    double width;
    std::array<float, 3> lowColour;
    std::array<float, 3> highColour;
};

// Bands are listed from low to high density without overlap, because FunctionOf appends their
// colours in this order and ColourAt needs ascending densities. A category that matches none of
// the names gets the MR Angio band.
std::vector<Band> BandsOf(const std::string& category)
{
    const std::array<float, 3> flesh{0.75f, 0.35f, 0.25f}, bone{1.0f, 0.95f, 0.85f}, blood{0.85f, 0.1f, 0.1f};
    const std::array<float, 3> wall{0.9f, 0.6f, 0.5f}, grey{0.8f, 0.8f, 0.8f}, white{1.0f, 1.0f, 1.0f};
    if (category == "CT")
        return {{-100, 250, flesh, wall}, {300, 900, wall, bone}};
    if (category == "CT Angio")
        return {{150, 300, blood, wall}, {700, 700, wall, bone}};
    if (category == "CT BAS")
        return {{-50, 150, flesh, grey}, {400, 900, grey, bone}};
    if (category == "CT Bone")
        return {{200, 1000, wall, bone}};
    if (category == "CT Cardiac")
        return {{100, 350, blood, wall}, {600, 800, wall, bone}};
    if (category == "CT Colon")
        return {{-300, 400, wall, flesh}};
    if (category == "MR")
        return {{150, 300, flesh, grey}, {450, 300, grey, white}};
    return {{600, 400, blood, white}}; // MR Angio
}

// Varies the category's bands by the member's index so that presets of one category differ. Index
// 2, for example, shifts the bands by 40, uses opacity 0.55 and drops a second band; index 6
// shifts by 20, keeps both bands and turns shading off.
Function FunctionOf(const std::string& category, int index)
{
    Function f;
    const std::vector<Band> bands = BandsOf(category);
    const double shift = (index % 5) * 20.0;
    const float opacity = 0.25f + 0.15f * static_cast<float>(index % 4);
    // The first band is kept for every index, so no function is left without a line.
    for (std::size_t b = 0; b < bands.size() && (b == 0 || index % 3 != 2); ++b) {
        const Band& band = bands[b];
        const double low = band.low + shift;
        const double ramp = band.width * 0.2;
        // The ramps take a fifth of the width at each end: the first CT band at index 0 gives
        // -100, -50, 100 and 150.
        f.lines.push_back({{low, low + ramp, low + band.width - ramp, low + band.width}, opacity});
        for (int k = 0; k < 3; ++k) {
            // t runs through 0, 0.5 and 1, which places colours at -100, 25 and 150 for that same
            // band.
            const float t = static_cast<float>(k) / 2.0f;
            f.colours.push_back({static_cast<float>(low + band.width * t),
                                 band.lowColour[0] + (band.highColour[0] - band.lowColour[0]) * t,
                                 band.lowColour[1] + (band.highColour[1] - band.lowColour[1]) * t,
                                 band.lowColour[2] + (band.highColour[2] - band.lowColour[2]) * t});
        }
    }
    f.shaded = index % 7 == 6 ? 0 : 1;
    return f;
}

// Appends the value's bytes as they lie in memory, in the machine's byte order. Callers name the
// type explicitly, so the field's width does not depend on the argument's type.
template <typename T> void Put(std::vector<unsigned char>& out, T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The function's byte form, as the transfer function writes and reads it.
std::vector<unsigned char> BinaryInfo(const Function& f)
{
    // The order and width of the fields are the format. A line takes 138 bytes and a colour 20, so
    // CT at index 0, with two lines and six colours, comes to 4 + 276 + 4 + 120 = 404 bytes.
    std::vector<unsigned char> out;
    Put<std::int32_t>(out, static_cast<std::int32_t>(f.lines.size()));
    for (const Line& line : f.lines) {
        Put<std::int32_t>(out, 4);
        for (int k = 0; k < 4; ++k) {
            Put<double>(out, line.x[static_cast<std::size_t>(k)]);
            Put<double>(out, k == 0 || k == 3 ? 0.0 : line.opacity);
            Put<double>(out, 0.0);
        }
        Put<double>(out, 1.0);
        Put<std::int32_t>(out, 3);
        Put<std::int32_t>(out, 0);
        Put<std::int32_t>(out, 0);
        Put<std::int16_t>(out, 20000);
        Put<float>(out, line.opacity);
        Put<float>(out, 0.6f);
        // The middle and the full width of the line: 25 and 250 for points from -100 to 150.
        Put<std::int32_t>(out, static_cast<std::int32_t>((line.x[0] + line.x[3]) / 2));
        Put<std::int32_t>(out, static_cast<std::int32_t>(line.x[3] - line.x[0]));
    }
    Put<std::int32_t>(out, static_cast<std::int32_t>(f.colours.size()));
    for (const Colour& c : f.colours) {
        Put<float>(out, 1.0f);
        // Blue goes first here, the reverse of the order in Colour.
        Put<float>(out, c.blue);
        Put<float>(out, c.green);
        Put<float>(out, c.red);
        Put<std::int32_t>(out, static_cast<std::int32_t>(c.density));
    }
    // The extra six bytes are written for an unshaded function; a shaded one ends after its
    // colours.
    if (f.shaded == 0) {
        Put<std::int16_t>(out, 30000);
        Put<std::int32_t>(out, 0);
    }
    return out;
}

// Takes the strongest line at this density rather than adding them up, so overlapping lines cannot
// exceed the largest opacity. On the line -100, -50, 100, 150 with opacity 0.25, a density of -75
// gives 0.5 * 0.25 = 0.125.
float OpacityAt(const Function& f, double v)
{
    float a = 0.0f;
    for (const Line& l : f.lines) {
        double o = 0.0;
        if (v > l.x[0] && v < l.x[1])
            o = (v - l.x[0]) / (l.x[1] - l.x[0]);
        else if (v >= l.x[1] && v <= l.x[2])
            o = 1.0;
        else if (v > l.x[2] && v < l.x[3])
            o = (l.x[3] - v) / (l.x[3] - l.x[2]);
        a = std::max(a, static_cast<float>(o) * l.opacity);
    }
    return a;
}

// Interpolates between neighbouring colour points and holds the end colours outside them. A
// density in the gap between two bands blends the end of one into the start of the next.
std::array<float, 3> ColourAt(const Function& f, double v)
{
    if (f.colours.empty())
        return {1.0f, 1.0f, 1.0f};
    if (v <= f.colours.front().density)
        return {f.colours.front().red, f.colours.front().green, f.colours.front().blue};
    for (std::size_t i = 1; i < f.colours.size(); ++i) {
        const Colour& a = f.colours[i - 1];
        const Colour& b = f.colours[i];
        // Two points at one density, as where the MR bands meet at 450, are not used as a pair,
        // which would divide by zero.
        if (v <= b.density && b.density > a.density) {
            const float t = static_cast<float>((v - a.density) / (b.density - a.density));
            return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
        }
    }
    const Colour& last = f.colours.back();
    return {last.red, last.green, last.blue};
}

class Phantom {
public:
    explicit Phantom(const fs::path& file) : m_voxels(static_cast<std::size_t>(kSide) * kSide * kSide, 0)
    {
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(m_voxels.data()), static_cast<std::streamsize>(m_voxels.size() * 2));
        // A file that is too short fails the read and leaves the phantom not good; bytes beyond
        // the volume are ignored.
        m_good = static_cast<bool>(in);
    }
    bool Good() const { return m_good; }
    // Clamping lets Render ask for neighbours outside the volume: at a face the edge voxel stands
    // in for the missing one.
    double At(int x, int y, int z) const
    {
        x = std::clamp(x, 0, kSide - 1);
        y = std::clamp(y, 0, kSide - 1);
        z = std::clamp(z, 0, kSide - 1);
        // x runs fastest, then y, then z: voxel (1, 2, 3) is element (3 * 48 + 2) * 48 + 1 = 7009.
        return m_voxels[static_cast<std::size_t>((z * kSide + y) * kSide + x)];
    }

private:
    std::vector<short> m_voxels;
    bool m_good = false;
};

// The thumbnail: rays from the top slice down through the slices, lit by a light from the
// upper left on the value gradient.
void Render(const Phantom& phantom, const Function& f, CVDib& out)
{
    // The picture has to be 32 bits deep and kThumb square, as Run makes it, because pixels are
    // addressed as whole integers without row padding.
    auto* bits = reinterpret_cast<unsigned int*>(out.GetBMPImage());
    const double lx = 0.45, ly = -0.45, lz = -0.77; // towards the light, unit length
    for (int py = 0; py < kThumb; ++py)
        for (int px = 0; px < kThumb; ++px) {
            const int x = px * kSide / kThumb;
            // Row 0 is the picture's bottom and samples y = 119 * 48 / 120 = 47; row 119 samples y
            // = 0.
            const int y = (kThumb - 1 - py) * kSide / kThumb; // bottom-up rows
            float r = 0, g = 0, b = 0, a = 0;
            // A ray ends once almost opaque: at a steady opacity of 0.55 it reaches 0.98 after
            // five slices.
            for (int z = 0; z < kSide && a < 0.98f; ++z) {
                const double v = phantom.At(x, y, z);
                const float alpha = OpacityAt(f, v);
                if (alpha <= 0.0f)
                    continue;
                const std::array<float, 3> c = ColourAt(f, v);
                const double gx = phantom.At(x + 1, y, z) - phantom.At(x - 1, y, z);
                const double gy = phantom.At(x, y + 1, z) - phantom.At(x, y - 1, z);
                const double gz = phantom.At(x, y, z + 1) - phantom.At(x, y, z - 1);
                const double length = std::sqrt(gx * gx + gy * gy + gz * gz);
                // The absolute value lights a surface alike whether density rises or falls towards
                // the light. A flat neighbourhood has no direction and counts as fully facing,
                // which also avoids dividing by zero.
                const double facing = length > 1e-6 ? std::fabs(gx * lx + gy * ly + gz * lz) / length : 1.0;
                const float light = f.shaded != 0 ? static_cast<float>(0.35 + 0.65 * facing) : 1.0f;
                // Each slice adds what the slices before it let through: two slices of 0.55 weigh
                // 0.55 and 0.2475. The light scales the colour but not the opacity.
                const float w = (1.0f - a) * alpha;
                r += w * c[0] * light;
                g += w * c[1] * light;
                b += w * c[2] * light;
                a += w;
            }
            const auto byte = [](float v) { return static_cast<unsigned int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            bits[py * kThumb + px] = (byte(r) << 16) | (byte(g) << 8) | byte(b);
        }
}

class SystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        // The common folder is the one answer given; for other keys the caller's output stays
        // untouched although 1 is returned.
        if (out != nullptr && key == 10013)
            *static_cast<CString*>(out) = common;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString common;
};

// Global because Lookup is passed as a plain function pointer and has no object to carry this in.
SystemInfo g_info;

// The cast to the interface comes before the conversion to void*, so the pointer holds the
// interface's own address for a caller that casts it back.
void* Lookup(int id) { return id == corbant::kGlobalSystemInfo ? static_cast<IXSystemInfo*>(&g_info) : nullptr; }

// Goes through the scratch file, since WriteJPG takes a file name, and removes it once read.
// Returns no bytes when WriteJPG reports 0.
std::vector<unsigned char> Jpeg(CVDib& picture, const fs::path& scratch)
{
    if (picture.WriteJPG(CString(scratch.wstring().c_str())) == 0)
        return {};
    std::ifstream in(scratch, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    fs::remove(scratch, ignored);
    return bytes;
}

int Run(const fs::path& phantoms, const fs::path& common, const fs::path& output)
{
    const Phantom ct(phantoms / "ct.raw");
    const Phantom mr(phantoms / "mr.raw");
    // Checked before the old root is removed, so unreadable phantoms leave the existing presets in
    // place.
    if (!ct.Good() || !mr.Good()) {
        std::fprintf(stderr, "preset_pack_maker: the phantoms cannot be read\n");
        return 1;
    }
    const fs::path root = common / "Preset_OTF";
    std::error_code error;
    // Clears the root so that members no longer in the table do not linger beside the new ones.
    fs::remove_all(root, error);
    // The process id keeps runs that share an output folder from using one scratch file.
    const fs::path scratch = output / ("preset_pack_" + std::to_string(::getpid()) + ".jpg");
    int index = 0;
    for (const otfpresetpack::Member& m : otfpresetpack::Members()) {
        // The index counts on across categories, so inserting a member in the table changes the
        // functions of the members after it.
        const Function f = FunctionOf(m.category, index++);
        CVDib picture(CSize(kThumb, kThumb), 32);
        Render(m.category.rfind("MR", 0) == 0 ? mr : ct, f, picture);
        const fs::path folder = root / m.category;
        fs::create_directories(folder, error);
        if (!otfpresetfile::Write((folder / m.file).string(), {BinaryInfo(f), Jpeg(picture, scratch)})) {
            std::fprintf(stderr, "preset_pack_maker: %s/%s cannot be written\n", m.category.c_str(), m.file.c_str());
            return 1;
        }
    }
    // The folder is set before Lookup is installed, so a query during packing finds it; the lookup
    // is withdrawn before the result is judged, on success and failure alike.
    g_info.common = CString((common.wstring() + L"/").c_str());
    SetGlobalObjectInterfaceUI2(&Lookup);
    const int packed = CVDlgPresetControl::PackPreset(CString(output.wstring().c_str()));
    SetGlobalObjectInterfaceUI2(nullptr);
    if (packed == 0) {
        std::fprintf(stderr, "preset_pack_maker: the pack cannot be written\n");
        return 1;
    }
    return 0;
}

} // namespace preset_pack_maker

// Exits with 2 for a wrong argument count, 1 when Run fails and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: preset_pack_maker <phantom folder> <common folder> <output folder>\n");
        return 2;
    }
    return preset_pack_maker::Run(argv[1], argv[2], argv[3]);
}
