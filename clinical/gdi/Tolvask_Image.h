// A picture loaded from a JPEG file, drawn scaled into a rectangle of a device context.
#pragma once

#include "gdi/TolvaskExport.h"

#include "base/Types.h"

#include <cstdint>
#include <vector>

class CDC;

class TOLVASK_EXPORT Tolvask_Image {
public:
    Tolvask_Image() = default;
    ~Tolvask_Image() = default;
    Tolvask_Image(const Tolvask_Image&) = delete;
    Tolvask_Image& operator=(const Tolvask_Image&) = delete;

    // Loads the file; afterwards the object holds the picture, or none when the file is no
    // readable JPEG picture. The flag is kept for callers that pass one; it changes nothing.
    void FromFile(const wchar_t* path, int flag);
    bool IsLoaded() const { return m_width > 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Draws the source part of the picture scaled into the target rectangle; 0 without one.
    int DrawImageEx2(CDC* dc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight) const;

private:
    std::vector<std::uint8_t> m_bgra; // rows top first, 4 bytes a pixel
    int m_width = 0;
    int m_height = 0;
};
