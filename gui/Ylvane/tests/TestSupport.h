// Helpers of the library's tests: pixels of bitmaps, scratch files and the Python oracle.
#pragma once

#include "testkit/ui/Pump.h"
#include "ui/Gdi.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ylvane_test {

// 0x00RRGGBB per pixel, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Pixels ReadBitmap(HBITMAP bitmap);
// A screen-compatible bitmap with these pixels.
HBITMAP MakeBitmap(const Pixels& pixels);
// Writes the pixels as a binary PPM (for outside tools and for looking at them).
void WritePpm(const std::filesystem::path& path, const Pixels& pixels);
std::filesystem::path ScratchDir(const std::string& name);
// Runs a Python script under the system interpreter; its output, or a failure.
std::string RunPython(const std::string& name, const std::string& script, int* status = nullptr);
// The bytes of a 24-bit BMP file of the pixels.
std::vector<unsigned char> BmpBytes(const Pixels& pixels);
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);

// Pumps messages for that long and once more after it, so every timer due by then has fired
// however late the machine let this thread run.
void Settle(int milliseconds);
using testkit::PumpUntil;

} // namespace ylvane_test
