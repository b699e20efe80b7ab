// The normal-state picture of a tool button as the toolboxes cut it: the cell at the button's
// column in the top row of its strip, whose five rows are the state pictures of its tools.
#pragma once

#include "api/config/ButtonInfo.h"
#include "ui/Gdi.h"

#include <vector>

class ButtonPicture {
public:
    explicit ButtonPicture(const _BUTTON_INFO& info)
    {
        auto* strip = static_cast<HBITMAP>(info.Bitmap);
        BITMAP header{};
        if (strip == nullptr || ::GetObjectW(strip, sizeof header, &header) == 0 || header.bmBitsPixel != 32)
            return;
        std::vector<unsigned char> bits(static_cast<std::size_t>(header.bmWidthBytes) * header.bmHeight);
        if (::GetBitmapBits(strip, static_cast<LONG>(bits.size()), bits.data()) != static_cast<LONG>(bits.size()))
            return;
        const int cell = header.bmHeight / 5;
        if (cell <= 2 || (info.ImageIndex + 1) * cell > header.bmWidth)
            return;
        side = cell;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const unsigned char* bgr =
                    &bits[static_cast<std::size_t>(y) * header.bmWidthBytes + (info.ImageIndex * side + x) * 4];
                pixels.push_back(RGB(bgr[2], bgr[1], bgr[0]));
            }
    }

    bool Valid() const { return side > 0; }
    // The glyph's pixels: white or coloured ink, brighter in some channel than any button face.
    bool InkAt(double u, double v) const
    {
        const COLORREF c =
            pixels[static_cast<std::size_t>(static_cast<int>(v * side) * side + static_cast<int>(u * side))];
        return GetRValue(c) >= 200 || GetGValue(c) >= 200 || GetBValue(c) >= 200;
    }
    // The ink inside the button's edge, which the face's lighter rim would otherwise blur.
    std::vector<bool> InkMask() const
    {
        std::vector<bool> mask;
        for (int y = 1; y + 1 < side; ++y)
            for (int x = 1; x + 1 < side; ++x)
                mask.push_back(InkAt((x + 0.5) / side, (y + 0.5) / side));
        return mask;
    }

private:
    int side = 0;
    std::vector<COLORREF> pixels;
};
