/*
 * Recolours a picture in place through an optional remap table and an optional 5 by 5 colour
 * matrix. The setters copy their input and record a status, and a rejected call leaves the earlier
 * table or matrix in force. Apply then walks the pixels, so the matrix sees colours that are
 * already remapped.
 */
#include "ui/GdiPlusImageAttributes.h"

#include <QImage>

#include <cmath>

namespace Gdiplus {

namespace gdiplus_attributes {

// Rounds to the nearest step and clamps, since a matrix can push a channel out of 0..1: 0.5 gives
// 127.5 and so 128, 1.2 gives 255, -0.1 gives 0.
int ToByte(REAL value)
{
    const REAL scaled = value * 255;
    return scaled <= 0 ? 0 : scaled >= 255 ? 255 : static_cast<int>(std::lround(scaled));
}

bool IsIdentity(const ColorMatrix& m)
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

}  // namespace gdiplus_attributes

ImageAttributes::~ImageAttributes() = default;

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags, ColorAdjustType type)
{
    if (!matrix || type != ColorAdjustTypeDefault)
        return m_status = InvalidParameter;
    m_matrix = *matrix;
    m_hasMatrix = true;
    m_flags = flags;
    return m_status = Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType type)
{
    if (type != ColorAdjustTypeDefault)
        return m_status = InvalidParameter;
    m_hasMatrix = false;
    return m_status = Ok;
}

Status ImageAttributes::SetRemapTable(UINT count, const ColorMap* map, ColorAdjustType type)
{
    if (!map || count == 0 || type != ColorAdjustTypeDefault)
        return m_status = InvalidParameter;
    m_remap.assign(map, map + count);
    return m_status = Ok;
}

Status ImageAttributes::ClearRemapTable(ColorAdjustType type)
{
    if (type != ColorAdjustTypeDefault)
        return m_status = InvalidParameter;
    m_remap.clear();
    return m_status = Ok;
}

void ImageAttributes::Apply(QImage& picture) const
{
    const bool matrix = m_hasMatrix && !gdiplus_attributes::IsIdentity(m_matrix);
    if (m_remap.empty() && !matrix)
        return;
    // This format holds 32-bit pixels with colours not multiplied by alpha, which both the QRgb
    // row access and the comparison with table colours rely on.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const ColorMatrix& m = m_matrix;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            QRgb& p = row[x];
            // A match needs all four channels equal, alpha included. The first matching entry
            // wins, and the break keeps its new colour from being remapped again by a later entry.
            for (const ColorMap& entry : m_remap)
                if (p == entry.oldColor.GetValue()) {
                    p = entry.newColor.GetValue();
                    break;
                }
            if (!matrix)
                continue;
            const REAL in[4] = {qRed(p) / 255.0f, qGreen(p) / 255.0f, qBlue(p) / 255.0f, qAlpha(p) / 255.0f};
            if (m_flags == ColorMatrixFlagsSkipGrays && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                continue;
            int out[4];
            // The pixel is a row vector, so column c yields output channel c and row 4 is a plain
            // offset: 0.2 in m[4][0] adds 51 to red.
            for (int c = 0; c < 4; ++c)
                out[c] = gdiplus_attributes::ToByte(in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] +
                                                   in[3] * m.m[3][c] + m.m[4][c]);
            p = qRgba(out[0], out[1], out[2], out[3]);
        }
    }
}

}  // namespace Gdiplus
