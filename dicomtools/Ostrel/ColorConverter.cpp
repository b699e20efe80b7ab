/*
 * Pixels in palette, YBR or planar form are rewritten as three bytes each, tightly packed with no
 * padding between rows. ConvertToRGB picks the loop by number, and the loops can also be called
 * directly. The two full-range YBR loops share one set of product tables but differ in rounding,
 * so they can give results one step apart for the same samples. Buffers belong to the caller, and
 * their sizes are not checked.
 */
#include "ColorConverter.h"

#include "imaging/ColorConvert.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The conversion factors, applied to Cb and Cr taken as the stored byte minus 128. The
// products are tabulated per byte value; sums are formed in the same order as the formulas,
// so results match a direct evaluation exactly.
struct YbrTables {
    // Names give the output channel, then the chroma sample that indexes the table. Byte 128 is
    // neutral and gives 0 in all six; byte 255 is taken as 127.
    std::array<double, 256> rCr, rCb, gCb, gCr, bCb, bCr;
    YbrTables()
    {
        for (int v = 0; v < 256; ++v) {
            const double c = v - 128;
            rCr[v] = 1.401987577 * c;
            rCb[v] = 0.00003682 * c;
            gCb[v] = 0.344113281 * c;
            gCr[v] = 0.714103821 * c;
            bCb[v] = 1.771978117 * c;
            bCr[v] = 0.000134583 * c;
        }
    }
};

// Built on the first call and constant afterwards. The language makes this first initialisation
// run once even when several threads arrive together.
const YbrTables& Tables()
{
    static const YbrTables tables;
    return tables;
}

// The limit must be applied while the value is still an int; a plain cast to BYTE would turn 300
// into 44.
inline BYTE Clamp(int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); }

// Rounded: 0.5 added, then truncated toward zero.
inline void RoundedPixel(const YbrTables& t, int y, int cb, int cr, BYTE* out)
{
    // With y 100, cb 128 and cr 200 the red sum is 100 + 100.94, so this gives 201 where
    // TruncatedPixel gives 200.
    out[0] = Clamp(static_cast<int>(y + t.rCr[cr] - t.rCb[cb] + 0.5));
    out[1] = Clamp(static_cast<int>(y - t.gCb[cb] - t.gCr[cr] + 0.5));
    out[2] = Clamp(static_cast<int>(y + t.bCb[cb] - t.bCr[cr] + 0.5));
}

// Truncated toward zero without rounding.
inline void TruncatedPixel(const YbrTables& t, int y, int cb, int cr, BYTE* out)
{
    out[0] = Clamp(static_cast<int>(y + t.rCr[cr] - t.rCb[cb]));
    out[1] = Clamp(static_cast<int>(y - t.gCb[cb] - t.gCr[cr]));
    out[2] = Clamp(static_cast<int>(y + t.bCb[cb] - t.bCr[cr]));
}

// A zero or negative size gives 0, so the callers' loops do nothing. The cast comes before the
// product, which therefore does not overflow int for large images.
std::size_t Pixels(int columns, int rows)
{
    return columns > 0 && rows > 0 ? static_cast<std::size_t>(columns) * rows : 0;
}

}  // namespace

// The tables are indexed by the raw byte without a check, so each needs 256 entries.
void CColorConverter::LUTToRGB(const BYTE* src, BYTE* dst, int columns, int rows,
                               const BYTE* red, const BYTE* green, const BYTE* blue) const
{
    const std::size_t n = Pixels(columns, rows);
    for (std::size_t i = 0; i < n; ++i, dst += 3) {
        const BYTE v = src[i];
        dst[0] = red[v];
        dst[1] = green[v];
        dst[2] = blue[v];
    }
}

void CColorConverter::YBRFullToRGB(const BYTE* src, BYTE* dst, int columns, int rows,
                                   BOOL planar) const
{
    const YbrTables& t = Tables();
    const std::size_t n = Pixels(columns, rows);
    if (planar) {
        // The planes follow one another without gaps, n bytes each, so src must hold 3 * n bytes.
        // Output triplets overwrite samples not yet read if dst is src.
        const BYTE* y = src;
        const BYTE* cb = src + n;
        const BYTE* cr = src + 2 * n;
        for (std::size_t i = 0; i < n; ++i, dst += 3)
            RoundedPixel(t, y[i], cb[i], cr[i], dst);
        return;
    }
    // The three samples are passed by value before the pixel is written, so this branch also works
    // with dst equal to src.
    for (std::size_t i = 0; i < n; ++i, src += 3, dst += 3)
        RoundedPixel(t, src[0], src[1], src[2], dst);
}

void CColorConverter::YBRFull422ToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const
{
    if (columns <= 0 || rows <= 0)
        return;
    const YbrTables& t = Tables();
    const int pairs = (columns + 1) / 2;
    for (int r = 0; r < rows; ++r) {
        const BYTE* in = src + static_cast<std::size_t>(r) * 2 * columns;
        BYTE* out = dst + static_cast<std::size_t>(r) * 3 * columns;
        for (int p = 0; p < pairs; ++p, in += 4) {
            // Both pixels of a pair use the same Cb and Cr and differ only in Y: four bytes in,
            // six bytes out.
            TruncatedPixel(t, in[0], in[2], in[3], out);
            out += 3;
            if (2 * p + 1 < columns) {
                TruncatedPixel(t, in[1], in[2], in[3], out);
                out += 3;
            }
        }
    }
}

void CColorConverter::YBRPartial422ToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const
{
    if (columns <= 0 || rows <= 0)
        return;
    // The two products are the bytes per row, 2 for a source pixel and 3 for an output pixel.
    imaging::YCbCr422ToRGB8u(src, static_cast<std::size_t>(columns) * 2, dst,
                             static_cast<std::size_t>(columns) * 3, columns, rows);
}

// This form has no kind number in ConvertToRGB, so it is reached only by a direct call.
void CColorConverter::PlanarRGBToRGB(const BYTE* src, BYTE* dst, int columns, int rows) const
{
    const std::size_t n = Pixels(columns, rows);
    const BYTE* r = src;
    const BYTE* g = src + n;
    const BYTE* b = src + 2 * n;
    for (std::size_t i = 0; i < n; ++i, dst += 3) {
        dst[0] = r[i];
        dst[1] = g[i];
        dst[2] = b[i];
    }
}

BOOL CColorConverter::ConvertToRGB(const BYTE* src, BYTE* dst, int columns, int rows, int kind,
                                   BOOL enabled, BOOL planar, const BYTE* red,
                                   const BYTE* green, const BYTE* blue) const
{
    // The result is TRUE although dst is left untouched, and an unknown kind ends the same way. A
    // caller cannot tell from the result whether pixels were written.
    if (!enabled)
        return TRUE;
    switch (kind) {
    case 0: LUTToRGB(src, dst, columns, rows, red, green, blue); break;
    case 1: YBRFullToRGB(src, dst, columns, rows, planar); break;
    case 2: YBRFull422ToRGB(src, dst, columns, rows); break;
    case 3: YBRPartial422ToRGB(src, dst, columns, rows); break;
    default: break;
    }
    return TRUE;
}
