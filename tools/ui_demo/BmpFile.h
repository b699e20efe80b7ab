// 24-bit BMP files: written from a top-row-first RGB buffer and read back into one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // red, green, blue per pixel, top row first

    std::uint32_t At(int x, int y) const;  // 0x00RRGGBB, 0xFFFFFFFF outside
};

bool WriteBmp(const std::string& path, const BmpImage& image);
bool ReadBmp(const std::string& path, BmpImage* image);
