// A 16-bit volume of the tests with the three offset tables the path library reads it by.
#pragma once

#include "pathgen/ColonPath.h"
#include "testkit/TestKit.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace colontest {

struct Volume {
    Volume(int width, int height, int depth, std::int16_t fill = -1000)
        : w(width), h(height), d(depth), voxels(static_cast<std::size_t>(width) * height * depth, fill)
    {
        // Two byte offsets per half-resolution index: full-resolution 2i and 2i + 1.
        auto table = [](std::vector<int>& t, int count, int stride) {
            for (int i = 0; i < count / 2 + 1; ++i) {
                t.push_back(2 * i * stride * 2);
                t.push_back((2 * i + 1) * stride * 2);
            }
        };
        table(x, w, 1);
        table(y, h, w);
        table(z, d, w * h);
    }
    std::int16_t& At(int i, int j, int k) { return voxels[(static_cast<std::size_t>(k) * h + j) * w + i]; }
    unsigned char* Base() { return reinterpret_cast<unsigned char*>(voxels.data()); }
    // Bytes of a full-resolution bit mask of this volume's half grid.
    std::size_t MaskBytes() const
    {
        return static_cast<std::size_t>(w / 2 * 2) * (h / 2 * 2) * (2 * ((d - 1) / 2)) / 8 + 1;
    }
    void Initialize(cvColonPath& path, float sliceFactor, CWnd* first = nullptr, CWnd* second = nullptr)
    {
        path.Initialize(first, second, Base(), sliceFactor, 0, x.data(), y.data(), z.data(), w, h, d, 0, 0);
    }

    int w, h, d;
    std::vector<std::int16_t> voxels;
    std::vector<int> x, y, z;
};

template <typename T>
std::vector<T> ReadRaw(const std::filesystem::path& file)
{
    const auto bytes = testkit::ReadFileBytes<std::vector<char>>(file);
    std::vector<T> values(bytes.size() / sizeof(T));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(values.size() * sizeof(T)),
              reinterpret_cast<char*>(values.data()));
    return values;
}

} // namespace colontest
