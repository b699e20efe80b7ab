/*
 * Turns raw grey or colour samples into a scaled, oriented byte image for display, stored bottom
 * row first. GetImageWithInfo drives it: PrepareRender checks the request and finds the window
 * table, Render maps the samples into a full-size intermediate, and ArrangeRender scales, mirrors
 * and turns the displayed area into the caller's buffer. The steps share member buffers, channel
 * count and scale, so their order is fixed and one object must not serve two calls at once. The
 * remaining functions stand beside this path: output sizes, an in-place modality table, and the
 * geometry of panning and visible region.
 */
#include "XImageCreator.h"

#include "imaging/Bands.h"
#include "XWindowing.h"

#include "imaging/Mirror.h"
#include "imaging/Resize.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Rounds half up, held inside the int range (NaN gives 0): sizes come from a zoom the
// caller chose, which may be absurd.
int RoundSize(double v)
{
    if (std::isnan(v))
        return 0;
    // The clamp has to come before the cast, since converting a double outside the int range is
    // undefined. 2.4 becomes 2 and 2.5 becomes 3.
    return static_cast<int>(std::clamp(v + 0.5, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Rows of the given width that make a band worth its thread (about half a million pixels).
size_t RowsPerPixelBand(size_t width)
{
    // A width of 2048 gives 256 rows per band. The inner maximum prevents a division by zero, the
    // outer one keeps at least one row for extremely wide images.
    return std::max<size_t>(1, (size_t{1} << 19) / std::max<size_t>(width, 1));
}

// A view of a table owned elsewhere, which must outlive it. With minimum -1024 and last 4095 it
// covers the values -1024 to 3071.
struct WindowTable {
    const BYTE* entries;
    int minimum;  // the value of the first entry
    int last;     // the index of the last entry
};

// Raw samples [rawFirst, rawEnd), raw rawFirst holding value, through the window table: the
// values below its first entry take that entry, those above its last the last, in runs.
void FillGreyRun(const WindowTable& table, size_t rawFirst, size_t rawEnd, long long value, BYTE* grey)
{
    // Splits the run into three parts: below the table, inside it, above it. With minimum -1024,
    // last 4095 and 32768 samples starting at value -32768, below is 31744 and inside is clamped
    // to 32768: 31744 samples take the first entry, 1024 are copied from the table's start, and
    // none lie above.
    const long long count = static_cast<long long>(rawEnd - rawFirst);
    const long long below = std::clamp<long long>(table.minimum - value, 0, count);
    const long long inside = std::clamp<long long>(table.minimum + table.last + 1 - value, below, count);
    BYTE* at = grey + rawFirst;
    std::memset(at, table.entries[0], static_cast<size_t>(below));
    // For a run wholly outside the table the source pointer would itself lie outside the entries,
    // so it is formed only when there is something to copy.
    if (inside > below) {
        std::memcpy(at + below, table.entries + (value + below - table.minimum), static_cast<size_t>(inside - below));
    }
    std::memset(at + inside, table.entries[table.last], static_cast<size_t>(count - inside));
}

// The grey value of every raw sample of `size` possible ones (two's complement when signed),
// padding values black: a pixel then costs one look-up.
std::vector<BYTE> GreyOfEverySample(const WindowTable& table, size_t size, bool signedValues, bool padding,
                                    int padLow, int padHigh)
{
    std::vector<BYTE> grey(size);
    const long long lowest = signedValues ? -static_cast<long long>(size / 2) : 0;
    // In two's complement the lower half of the raw patterns holds 0 and up, the upper half the
    // negatives: with 65536 patterns, raw 0x8000 is -32768 and raw 0xFFFF is -1. Values are
    // consecutive within each half, hence two runs.
    if (signedValues) {
        FillGreyRun(table, 0, size / 2, 0, grey.data());
        FillGreyRun(table, size / 2, size, lowest, grey.data());
    } else {
        FillGreyRun(table, 0, size, 0, grey.data());
    }
    // Done after the window mapping so that padding overrides it. The range is cut to values a
    // sample can hold, and nothing is blackened when its low end exceeds its high end.
    if (padding) {
        const long long highest = lowest + static_cast<long long>(size) - 1;
        for (long long v = std::max<long long>(padLow, lowest); v <= std::min<long long>(padHigh, highest); ++v) {
            // The mask turns a value back into its raw pattern, so -2000 becomes 63536 with 65536
            // patterns. It works only because size is a power of two.
            grey[static_cast<size_t>(v) & (size - 1)] = 0;
        }
    }
    return grey;
}

// One row's pixels [left, right) through the look-up. Everything it reads is a parameter: the
// byte stores could otherwise write any variable the loop reads through a reference, which
// the compiler would then load again for every pixel.
template <typename T>
void MapGreyRow(const T* src, const BYTE* mask, BYTE* dst, size_t left, size_t right, const BYTE* lookup, unsigned index,
                BYTE shutterValue)
{
    // The test for a mask is made once per row instead of once per pixel. A non-zero mask byte
    // replaces the pixel, whatever its sample.
    if (mask) {
        for (size_t j = left; j < right; ++j) {
            dst[j] = mask[j] != 0 ? shutterValue : lookup[src[j] & index];
        }
    } else {
        for (size_t j = left; j < right; ++j) {
            dst[j] = lookup[src[j] & index];
        }
    }
}

// Drops the remainder: 1023 gives 1020, and 3 gives 0. With a width divisible by four, rows of one
// or three bytes per pixel end on a four-byte boundary without padding.
int LowerToFour(int v)
{
    return v - v % 4;
}

// Null or zero bytes give null, which CopyFrom then records as size 0.
std::unique_ptr<BYTE[]> Duplicate(const std::unique_ptr<BYTE[]>& source, size_t bytes)
{
    if (!source || bytes == 0) {
        return nullptr;
    }
    auto copy = std::make_unique_for_overwrite<BYTE[]>(bytes);
    std::memcpy(copy.get(), source.get(), bytes);
    return copy;
}

}  // namespace

CXImageCreator::~CXImageCreator()
{
    FreeBuffers();
}

CXImageCreator::CXImageCreator(const CXImageCreator& other)
{
    CopyFrom(other);
}

CXImageCreator& CXImageCreator::operator=(const CXImageCreator& other)
{
    // Without this test, self-assignment would free the buffers it is about to copy.
    if (this != &other) {
        FreeBuffers();
        CopyFrom(other);
    }
    return *this;
}

// Owned buffers are duplicated so that neither copy frees the other's.
void CXImageCreator::CopyFrom(const CXImageCreator& other)
{
    // Each size is taken over only if its buffer was really duplicated, so that a size above zero
    // implies a buffer.
    m_pImage = Duplicate(other.m_pImage, other.m_nImageBytes);
    m_nImageBytes = m_pImage ? other.m_nImageBytes : 0;
    m_pTable = Duplicate(other.m_pTable, other.m_nTableBytes);
    m_nTableBytes = m_pTable ? other.m_nTableBytes : 0;
    m_pComposite = Duplicate(other.m_pComposite, other.m_nCompositeBytes);
    m_nCompositeBytes = m_pComposite ? other.m_nCompositeBytes : 0;
    m_nChannels = other.m_nChannels;
    m_dScale = other.m_dScale;
    m_nPaddingValue = other.m_nPaddingValue;
    m_nPaddingLimit = other.m_nPaddingLimit;
    m_nPaddingPresent = other.m_nPaddingPresent;
    m_nTableLength = other.m_nTableLength;
}

void CXImageCreator::FreeBuffers()
{
    m_pImage.reset();
    m_pTable.reset();
    m_pComposite.reset();
    m_nImageBytes = m_nTableBytes = m_nCompositeBytes = 0;
}

// Gives the size before rotation; ArrangeRender exchanges the sides afterwards. The height is
// lowered only for quarter turns, when it becomes the row width. An area of 511 by 301 at zoom 1
// and aspect 1 gives 508 by 301, or 508 by 300 when turned by 90 degrees. PrepareRender refuses
// sizes that break this rule.
int CXImageCreator::GetOutputSize(_OUTSIZE_INFO& info, CSize& size)
{
    int width = RoundSize((info.nRight - info.nLeft) * info.dZoom);
    int height = RoundSize(info.dZoom * (info.nBottom - info.nTop) * info.dAspect);
    width = LowerToFour(width);
    if (info.nRotation == 90 || info.nRotation == 270) {
        height = LowerToFour(height);
    }
    size = CSize(width, height);
    return 0;
}

// Callers need this to size the output buffer: width times height times channels. Kind 2 counts as
// three channels even for grey input, because the colour composite replaces the grey image.
int CXImageCreator::GetOutputChannels(const _IMAGE_INFO& info)
{
    return info.nBytesPerPixel > 2 || info.nImageKind == 2 ? 3 : 1;
}

// Stops at the first step that fails and returns its code. The buffers are released on every path,
// so none outlives the call.
int CXImageCreator::GetImageWithInfo(_IMAGE_INFO& info)
{
    int result = PrepareRender(info);
    if (result == XIC_OK) {
        result = Render(info);
    }
    if (result == XIC_OK) {
        result = ArrangeRender(info);
    }
    FreeBuffers();
    return result;
}

int CXImageCreator::PrepareRender(_IMAGE_INFO& info)
{
    const bool quarterTurn = info.nRotation == 90 || info.nRotation == 270;
    // The multiple-of-four tests match what GetOutputSize produces. For a quarter turn the height
    // matters as well, because RotateImage would otherwise cut columns off.
    if (info.nOutWidth <= 0 || info.nOutHeight <= 0 || info.nOutWidth % 4 != 0
        || (quarterTurn && info.nOutHeight % 4 != 0) || !info.pSource || !info.pOutput || info.nWidth <= 0
        || info.nHeight <= 0) {
        return XIC_BAD_SIZE;
    }
    // The displayed area must lie inside the image.
    info.nLeft = std::clamp(info.nLeft, 0, info.nWidth);
    // Uses the already clamped left edge as its lower bound, which keeps the bounds of std::clamp
    // in order. An area beyond the image collapses: with width 512, edges 600 and 700 both become
    // 512 and the empty area is refused below. The clamped edges stay in the caller's info.
    info.nRight = std::clamp(info.nRight, info.nLeft, info.nWidth);
    info.nTop = std::clamp(info.nTop, 0, info.nHeight);
    info.nBottom = std::clamp(info.nBottom, info.nTop, info.nHeight);
    if (info.nRight <= info.nLeft || info.nBottom <= info.nTop || info.dAspect <= 0.0) {
        return XIC_BAD_SIZE;
    }
    // The zoom recovered from the output height, with the aspect taken out: 600 output rows for
    // 400 source rows at aspect 1.5 give 1.0. ArrangeRender applies it to the width too.
    m_dScale = info.nOutHeight / ((info.nBottom - info.nTop) * info.dAspect);
    const size_t pixels = static_cast<size_t>(info.nWidth) * static_cast<size_t>(info.nHeight);
    if (info.pWindowing) {
        // The table's length comes from the windowing, but its minimum only when the caller
        // brought no table; a caller's table keeps the minimum already in info.
        info.pWindowing->GetValue(XWK_TABLE_LENGTH, &m_nTableLength, nullptr);
        if (!info.pTable) {
            info.pWindowing->GetValue(XWK_MINIMUM, &info.nTableMinimum, nullptr);
        }
    }
    m_nChannels = info.nBytesPerPixel > 2 ? 3 : 1;
    if (m_nChannels == 3 && m_nTableLength <= 0) {
        m_nTableLength = 256;  // a colour table is indexed by the byte itself
    }
    m_nImageBytes = pixels * static_cast<size_t>(m_nChannels);
    m_pImage = std::make_unique_for_overwrite<BYTE[]>(m_nImageBytes);
    // Grey values are written for the displayed area only, colour values for every pixel.
    const bool wholeArea = info.nLeft == 0 && info.nTop == 0 && info.nRight == info.nWidth && info.nBottom == info.nHeight;
    // The buffer starts uninitialised and MapGrey fills only the displayed area, while
    // ApplyOverlay reads all of it. Clearing is skipped when the area is the whole image, as every
    // byte is then written.
    if (m_nChannels == 1 && !wholeArea) {
        std::memset(m_pImage.get(), 0, m_nImageBytes);
    }
    // Without a table from the caller, the windowing must supply one. From here on the mapping
    // reads info.pTable and need not know where it came from.
    if (m_nChannels == 1 && !info.pTable) {
        if (!info.pWindowing || m_nTableLength <= 0) {
            return XIC_NO_TABLE;
        }
        m_nTableBytes = static_cast<size_t>(m_nTableLength);
        m_pTable = std::make_unique<BYTE[]>(m_nTableBytes);
        info.pWindowing->GetValue(XWK_OUTPUT_TABLE, m_pTable.get(), nullptr);
        info.pTable = m_pTable.get();
    }
    // A caller's table is of no use without a length, since the mapping clamps to its last entry.
    if (m_nChannels == 1 && m_nTableLength <= 0) {
        return XIC_NO_TABLE;
    }
    if (info.pWindowing) {
        info.pWindowing->GetValue(XWK_PADDING_PRESENT, &m_nPaddingPresent, nullptr);
        info.pWindowing->GetValue(XWK_PADDING_RANGE, &m_nPaddingValue, &m_nPaddingLimit);
    }
    return XIC_OK;
}

int CXImageCreator::Render(_IMAGE_INFO& info)
{
    int result = XIC_OK;
    if (info.nBytesPerPixel == 1) {
        RawImg2PValue(info);
    } else if (info.nBytesPerPixel == 2) {
        // Samples kept in 16-bit words with only 8 bits stored take the low-byte variant, so
        // whatever the high byte holds does not affect the look-up.
        if (info.nBitsStored == 8) {
            RawImg2PValue16Half(info);
        } else {
            RawImg2PValue16(info);
        }
    } else {
        result = RenderColorImage(info);
    }
    // Must follow the grey mapping, because pixels without a palette colour copy their grey value
    // from m_pImage.
    if (result == XIC_OK && info.nImageKind == 2 && m_nChannels == 1) {
        RenderSuppPal(info);
    }
    return result;
}

// One grey value per source pixel of the displayed area; source rows are top row first,
// intermediate rows bottom row first. Every value the samples can hold is mapped once into a
// table (padding and the clamp to the window table included), so that a pixel costs one
// lookup; the rows are mapped in bands over the cores.
template <typename T>
void CXImageCreator::MapGrey(const _IMAGE_INFO& info, bool lowByte)
{
    // Signedness is not passed in but read off the table: a negative minimum means that the
    // samples are two's complement.
    const bool signedValues = info.nTableMinimum < 0;
    const int minimum = info.nTableMinimum;
    const int last = m_nTableLength - 1;
    const BYTE* table = info.pTable;
    const BYTE shutterValue = static_cast<BYTE>(info.nShutterValue & 0xFF);
    const bool padding = m_nPaddingPresent != 0;
    // The padding values are brought to the same signedness as the samples: 63536 becomes -2000
    // for signed data.
    const int padLow = signedValues ? static_cast<short>(m_nPaddingValue) : m_nPaddingValue;
    const int padHigh = signedValues ? static_cast<short>(m_nPaddingLimit) : m_nPaddingLimit;
    const bool byteValues = sizeof(T) == 1 || lowByte;
    const std::vector<BYTE> grey = GreyOfEverySample({table, minimum, last}, byteValues ? 0x100 : 0x10000, signedValues,
                                                     padding, padLow, padHigh);
    const unsigned index = byteValues ? 0xFFU : 0xFFFFU;
    const size_t width = static_cast<size_t>(info.nWidth);
    const size_t left = static_cast<size_t>(info.nLeft);
    const size_t right = static_cast<size_t>(info.nRight);
    const BYTE* lookup = grey.data();
    // Each band writes its own rows of m_pImage and otherwise only reads shared data, so the bands
    // need no lock. Anything written inside this lambda must stay within the band's rows.
    imaging::RunInBands(static_cast<size_t>(info.nBottom - info.nTop), RowsPerPixelBand(width), [&](size_t first, size_t end) {
        for (size_t row = first; row < end; ++row) {
            const size_t s = static_cast<size_t>(info.nTop) + row;
            const T* src = reinterpret_cast<const T*>(info.pSource) + s * width;
            // Turns the picture upside down in memory: in an image of 400 rows, source row 0 lands
            // in row 399. The shutter mask is stored top row first like the source, and both are
            // indexed by the full image width.
            BYTE* dst = m_pImage.get() + (static_cast<size_t>(info.nHeight) - 1 - s) * width;
            const BYTE* mask = info.pShutterMask ? info.pShutterMask + s * width : nullptr;
            MapGreyRow(src, mask, dst, left, right, lookup, index, shutterValue);
        }
    });
}

void CXImageCreator::RawImg2PValue(const _IMAGE_INFO& info)
{
    MapGrey<BYTE>(info, false);
}

void CXImageCreator::RawImg2PValue16(const _IMAGE_INFO& info)
{
    MapGrey<WORD>(info, false);
}

// Words are read, but the index keeps the low byte alone. For signed data, bit 7 is then the sign.
void CXImageCreator::RawImg2PValue16Half(const _IMAGE_INFO& info)
{
    MapGrey<WORD>(info, true);
}

int CXImageCreator::RenderColorImage(const _IMAGE_INFO& info)
{
    if (!info.pTable) {
        return XIC_NO_COLOUR_TABLE;
    }
    const int last = std::max(m_nTableLength, 1) - 1;
    const BYTE* table = info.pTable;
    // Bytes beyond a table shorter than 256 entries take its last entry.
    auto map = [&](BYTE b) { return table[std::min<int>(b, last)]; };
    const size_t rowBytes = static_cast<size_t>(info.nWidth) * 3;
    for (int i = 0; i < info.nHeight; ++i) {
        // Rows are taken from the end of the source, giving the same bottom-up order as the grey
        // path. The whole image is converted, and neither padding nor the shutter mask plays a
        // part here.
        const BYTE* src = info.pSource + static_cast<size_t>(info.nHeight - 1 - i) * rowBytes;
        BYTE* dst = m_pImage.get() + static_cast<size_t>(i) * rowBytes;
        for (size_t j = 0; j < rowBytes; j += 3) {
            // First and third byte change places: red, green, blue becomes blue, green, red, the
            // order of Windows bitmaps. All three channels go through the same table.
            dst[j] = map(src[j + 2]);
            dst[j + 1] = map(src[j + 1]);
            dst[j + 2] = map(src[j]);
        }
    }
    return XIC_OK;
}

void CXImageCreator::RenderSuppPal(const _IMAGE_INFO& info)
{
    static const BYTE kNoColour[3] = {0, 0, 0};
    const size_t width = static_cast<size_t>(info.nWidth);
    m_nCompositeBytes = width * static_cast<size_t>(info.nHeight) * 3;
    // Zero-filled, as the loops below write only the displayed area; the rest stays black.
    m_pComposite = std::make_unique<BYTE[]>(m_nCompositeBytes);
    for (int i = info.nTop; i < info.nBottom; ++i) {
        const size_t row = static_cast<size_t>(info.nHeight - 1 - i);
        for (int j = info.nLeft; j < info.nRight; ++j) {
            // Without a colour image every pixel keeps its grey value.
            const BYTE* colour = info.pSuppPalette
                                     ? info.pSuppPalette + (static_cast<size_t>(i) * width + static_cast<size_t>(j)) * 3
                                     : kNoColour;
            BYTE* dst = m_pComposite.get() + (row * width + static_cast<size_t>(j)) * 3;
            // The triple 0, 0, 0 means "no colour here", so a palette image cannot paint a pixel
            // black. Coloured pixels are written in reversed byte order, as in RenderColorImage.
            if (colour[0] != 0 || colour[1] != 0 || colour[2] != 0) {
                dst[0] = colour[2];
                dst[1] = colour[1];
                dst[2] = colour[0];
            } else {
                std::memset(dst, m_pImage[row * width + static_cast<size_t>(j)], 3);
            }
        }
    }
}

// Combines by OR: an overlay byte of 0xFF turns the pixel white and 0 leaves it alone. There is no
// row flip, so the overlay must match the intermediate in size and bottom-up order.
void CXImageCreator::ApplyOverlay(const _IMAGE_INFO& info)
{
    for (size_t i = 0; i < m_nImageBytes; ++i) {
        m_pImage[i] = static_cast<BYTE>(m_pImage[i] | info.pOverlay[i]);
    }
}

int CXImageCreator::ArrangeRender(_IMAGE_INFO& info)
{
    // Applied at source resolution, before scaling, so the overlay is scaled and turned along with
    // the image.
    if (info.nImageKind == 3 && info.pOverlay) {
        ApplyOverlay(info);
    }
    if (m_pComposite) {
        // The colour overlay is what the view shows: the composite takes the grey
        // intermediate's place, and the output has three channels.
        std::swap(m_pImage, m_pComposite);
        // The sizes must move with their buffers. The channel count changes as well, because
        // mirroring and rotation below take it from the member.
        std::swap(m_nImageBytes, m_nCompositeBytes);
        m_nChannels = 3;
    }
    const int channels = m_nChannels;
    const int areaWidth = info.nRight - info.nLeft;
    const int areaHeight = info.nBottom - info.nTop;
    // The displayed area in the bottom-up intermediate.
    const BYTE* area = m_pImage.get()
                       + (static_cast<size_t>(info.nHeight - info.nBottom) * static_cast<size_t>(info.nWidth)
                          + static_cast<size_t>(info.nLeft))
                             * static_cast<size_t>(channels);
    // Steps over a full image row, since the area is read in place and not copied out first.
    const int srcStep = info.nWidth * channels;
    const int outWidth = info.nOutWidth;
    const int outHeight = info.nOutHeight;
    // Can differ slightly from the output width, which was lowered to a multiple of four: an area
    // 511 wide at scale 1 is squeezed to 508. The lower bound of 1 prevents an empty target.
    const int dstWidth = std::clamp(RoundSize(areaWidth * m_dScale), 1, outWidth);
    const int dstHeight = std::clamp(RoundSize(areaHeight * m_dScale * info.dAspect), 1, outHeight);
    const size_t outBytes = static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * static_cast<size_t>(channels);
    const bool turned = info.nRotation == 90 || info.nRotation == 180 || info.nRotation == 270;
    // With no turn or mirror the resize writes straight into the caller's buffer and saves a copy.
    if (!turned && info.nHFlip == 0) {
        // The resize fills only dstWidth by dstHeight, so any margin is blackened beforehand. The
        // temporary buffer on the other path starts zeroed for the same reason.
        if (dstWidth < outWidth || dstHeight < outHeight) {
            std::memset(info.pOutput, 0, outBytes);
        }
        imaging::ResizeLinear8u(area, areaWidth, areaHeight, srcStep, info.pOutput, dstWidth, dstHeight,
                                outWidth * channels, channels);
        return XIC_OK;
    }
    std::vector<BYTE> scaled(outBytes, 0);
    imaging::ResizeLinear8u(area, areaWidth, areaHeight, srcStep, scaled.data(), dstWidth, dstHeight,
                            outWidth * channels, channels);
    // The mirror comes before the rotation; exchanging them would give a different picture for
    // quarter turns. It spans the full output width, so a black margin changes sides with the
    // image.
    if (info.nHFlip != 0) {
        HorizontalFlipImage(scaled.data(), outWidth, outHeight);
    }
    if (!turned) {
        std::memcpy(info.pOutput, scaled.data(), outBytes);
        return XIC_OK;
    }
    int newWidth = 0;
    int newHeight = 0;
    const std::unique_ptr<BYTE[]> rotated = RotateImage(scaled.data(), outWidth, outHeight, info.nRotation, newWidth, newHeight);
    // A quarter turn exchanges the sides, and the caller learns the new size from info. The byte
    // count stays the same, since PrepareRender insisted on a height divisible by four.
    if (info.nRotation != 180) {
        info.nOutWidth = newWidth;
        info.nOutHeight = newHeight;
    }
    std::memcpy(info.pOutput, rotated.get(), static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * static_cast<size_t>(channels));
    return XIC_OK;
}

void CXImageCreator::HorizontalFlipImage(BYTE* buffer, int width, int height) const
{
    imaging::MirrorColumns8u(buffer, width, height, static_cast<size_t>(width) * static_cast<size_t>(m_nChannels),
                             m_nChannels);
}

// Turns the buffer clockwise as displayed by a right angle. Rows are bottom row first, so
// display row r is memory row height - 1 - r.
std::unique_ptr<BYTE[]> CXImageCreator::RotateImage(const BYTE* buffer, int width, int height, int angle, int& newWidth,
                                                    int& newHeight) const
{
    const bool quarter = angle == 90 || angle == 270;
    // The old height becomes the new row width. If it is not a multiple of four, up to three
    // columns are dropped.
    newWidth = quarter ? LowerToFour(height) : width;
    newHeight = quarter ? width : height;
    const int ch = m_nChannels;
    auto out = std::make_unique<BYTE[]>(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * static_cast<size_t>(ch));
    for (int r = 0; r < newHeight; ++r) {
        BYTE* dst = out.get() + static_cast<size_t>(newHeight - 1 - r) * static_cast<size_t>(newWidth) * static_cast<size_t>(ch);
        for (int c = 0; c < newWidth; ++c) {
            int sr = r;  // source display row and column
            int sc = c;
            // Works backwards, finding the source pixel for each output pixel so that no gaps
            // arise. For 90 degrees and height 4, output row 0, column 0 reads source row 3,
            // column 0: the bottom left corner moves to the top left, a clockwise turn.
            if (angle == 90) {
                sr = height - 1 - c;
                sc = r;
            } else if (angle == 180) {
                sr = height - 1 - r;
                sc = width - 1 - c;
            } else if (angle == 270) {
                sr = c;
                sc = width - 1 - r;
            }
            // Display row sr is converted to its memory row, as dst was above.
            const BYTE* src = buffer + (static_cast<size_t>(height - 1 - sr) * static_cast<size_t>(width) + static_cast<size_t>(sc)) * static_cast<size_t>(ch);
            std::memcpy(dst + static_cast<size_t>(c) * static_cast<size_t>(ch), src, static_cast<size_t>(ch));
        }
    }
    return out;
}

int CXImageCreator::ApplyModalityLUT(CXWindowing* windowing, unsigned char* pixels, CSize size, int bytesPerValue)
{
    // Only an unsupported sample width is reported, with 2. A missing windowing, missing pixels or
    // an empty table leave the samples as they are and return 0.
    if (bytesPerValue != 1 && bytesPerValue != 2) {
        return 2;
    }
    if (!windowing || !pixels) {
        return 0;
    }
    int entries = 0;
    int offset = 0;
    windowing->GetValue(XWK_MODALITY_ENTRIES, &entries, nullptr);
    windowing->GetValue(XWK_MODALITY_OFFSET, &offset, nullptr);
    if (entries <= 0) {
        return 0;
    }
    std::vector<int> table(static_cast<size_t>(entries), 0);
    windowing->GetValue(XWK_MODALITY_TABLE, table.data(), nullptr);
    const size_t count = static_cast<size_t>(std::max(size.cx, 0)) * static_cast<size_t>(std::max(size.cy, 0));
    // Values outside the table take its nearest end. With offset -1024 and 4096 entries, -2000
    // reads entry 0, 0 reads entry 1024 and 5000 reads entry 4095.
    auto entry = [&](int v) { return table[static_cast<size_t>(std::clamp(v - offset, 0, entries - 1))]; };
    if (bytesPerValue == 1) {
        for (size_t i = 0; i < count; ++i) {
            // Only the low 8 bits of the entry fit back into the sample, so an entry of 300 is
            // stored as 44.
            pixels[i] = static_cast<unsigned char>(entry(pixels[i]) & 0xFF);
        }
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        // Input words are taken as signed. Copying through memcpy lets the byte buffer have any
        // alignment; the result goes back as a 16-bit pattern, -5 as 65531.
        short v = 0;
        std::memcpy(&v, pixels + i * 2, 2);
        const WORD mapped = static_cast<WORD>(entry(v) & 0xFFFF);
        std::memcpy(pixels + i * 2, &mapped, 2);
    }
    return 0;
}

// Converts a pan on the screen into the axes of the unturned image. At 90 degrees the image's
// right points down the screen, so a pan of (0, 10) becomes (10, 0). With a flip, the second
// component of the unflipped result changes sign.
CPoint CXImageCreator::CalcImagePanOffset(int rotation, int flip, CPoint pan)
{
    const int x = pan.x;
    const int y = pan.y;
    if (flip == 0) {
        switch (rotation) {
        case 90: return CPoint(y, -x);
        case 180: return CPoint(-x, -y);
        case 270: return CPoint(-y, x);
        default: return CPoint(x, y);
        }
    }
    switch (rotation) {
    case 90: return CPoint(y, x);
    case 180: return CPoint(-x, y);
    case 270: return CPoint(-y, -x);
    default: return CPoint(x, -y);
    }
}

int CXImageCreator::GetRenderingROI(_ROI_INFO& info, CRect& rect)
{
    // A zoom or aspect of zero or less is replaced by 1, as both are divisors below.
    const double zoom = info.dZoom > 0.0 ? info.dZoom : 1.0;
    const double aspect = info.dAspect > 0.0 ? info.dAspect : 1.0;
    const bool quarter = info.nRotation == 90 || info.nRotation == 270;
    // The view's size in image pixels. After a quarter turn, image columns run along the height of
    // the view, so the sides are exchanged.
    const double viewColumns = (quarter ? info.nBottom - info.nTop : info.nRight - info.nLeft) / zoom;
    const double viewRows = (quarter ? info.nRight - info.nLeft : info.nBottom - info.nTop) / (zoom * aspect);
    const CPoint pan = CalcImagePanOffset(info.nRotation, info.nFlip, CPoint(info.nPanX, info.nPanY));
    // Moving the picture right shows more of its left part, hence the minus. For an image 1000
    // wide, a view 500 wide, zoom 2 and a pan of 100, the centre is 450 and the visible columns
    // run from 325 to 575.
    const double centreColumn = info.nImageWidth / 2.0 - pan.x / zoom;
    const double centreRow = info.nImageHeight / 2.0 - pan.y / (zoom * aspect);
    // Rounds to the nearest pixel and holds each edge within the image, so a view panned entirely
    // off the picture yields an empty rectangle.
    auto limit = [](double v, int hi) { return std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, hi); };
    rect = CRect(limit(centreColumn - viewColumns / 2.0, info.nImageWidth), limit(centreRow - viewRows / 2.0, info.nImageHeight),
                 limit(centreColumn + viewColumns / 2.0, info.nImageWidth), limit(centreRow + viewRows / 2.0, info.nImageHeight));
    return 0;
}
