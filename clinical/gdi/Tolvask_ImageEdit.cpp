// Editing and saving of the image wrapper: each edit makes a new bitmap and replaces the old one
// only when every step succeeded.
#include "gdi/Tolvask_Image.h"

#include "gdi/TolvaskJpeg.h"

#include "common/VyxGF.h"
#include "common/VyxLog.h"
#include "common/VyxResult.h"

#include "ui/Rect.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

namespace tolvask_image_edit {

// A 24-bit bitmap and a graphics on it for one edit; null members when either failed.
struct Canvas {
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    // Declared after the bitmap so that it is destroyed before the bitmap it draws on.
    std::unique_ptr<Gdiplus::Graphics> graphics;
};

// On failure both members are reset, so callers need to test no more than the graphics.
Canvas MakeCanvas(int width, int height)
{
    Canvas c;
    c.bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat24bppRGB);
    if (c.bitmap->GetLastStatus() != Gdiplus::Ok) {
        c.bitmap.reset();
        return c;
    }
    c.graphics.reset(Gdiplus::Graphics::FromImage(c.bitmap.get()));
    if (c.graphics->GetLastStatus() != Gdiplus::Ok) {
        c.graphics.reset();
        c.bitmap.reset();
        return c;
    }
    // Coordinates then count bitmap pixels whatever the resolution of the bitmap.
    c.graphics->SetPageUnit(Gdiplus::UnitPixel);
    // Pixels are taken to span whole units, so a scaled picture fills the canvas from edge to
    // edge; the default mode would shift it by half a pixel.
    c.graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    return c;
}

// Nearest neighbour first, then high quality over it: edges stay sharp where the smooth pass
// leaves a seam.
bool DrawTwice(Gdiplus::Graphics& g, Gdiplus::Bitmap* source, const Gdiplus::RectF& dest)
{
    // Both passes use the whole source and the same destination, and the smooth one is skipped
    // when the first fails.
    const auto w = static_cast<Gdiplus::REAL>(source->GetWidth()), h = static_cast<Gdiplus::REAL>(source->GetHeight());
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    if (g.DrawImage(source, dest, 0, 0, w, h, Gdiplus::UnitPixel) != Gdiplus::Ok)
        return false;
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    return g.DrawImage(source, dest, 0, 0, w, h, Gdiplus::UnitPixel) == Gdiplus::Ok;
}

// The return value is the failure result of the calling method, not the status, so that an error
// path can record and return in one statement.
int SetStatus(int& status, int value)
{
    status = value;
    return 0;
}

}  // namespace tolvask_image_edit

// Draws into a canvas of the absolute size and mirrors afterwards: Resize(-200, 100) gives a 200 x
// 100 picture flipped left to right. A zero size is refused.
int Tolvask_Image::Resize(int width, int height)
{
    if (!m_bValid || width == 0 || height == 0)
        return 0;
    const int w = std::abs(width), h = std::abs(height);
    // The product is formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // test. Up to 67108864 pixels are accepted.
    if (static_cast<long long>(w) * h > kMaxPixels)
        return 0;
    tolvask_image_edit::Canvas c = tolvask_image_edit::MakeCanvas(w, h);
    if (!c.graphics ||
        !tolvask_image_edit::DrawTwice(*c.graphics, m_pBitmap.get(),
                                       Gdiplus::RectF(0, 0, static_cast<float>(w), static_cast<float>(h))))
        return 0;
    // Drawing has to be finished and the graphics gone before the bitmap is flipped or handed on.
    c.graphics.reset();
    if (width < 0 && c.bitmap->RotateFlip(Gdiplus::RotateNoneFlipX) != Gdiplus::Ok)
        return 0;
    if (height < 0 && c.bitmap->RotateFlip(Gdiplus::RotateNoneFlipY) != Gdiplus::Ok)
        return 0;
    // Reached when nothing can fail before the old picture is given up. Free also drops the
    // drawing transform, while the colour matrix stays.
    Free();
    return TakeBitmap(c.bitmap.release(), 1);
}

// The resolution is set last because Resize puts a new bitmap in place, which starts with the GDI+
// default and not with the old picture's values.
int Tolvask_Image::ResizeEx(int width, int height, float horizontal, float vertical)
{
    return Resize(width, height) && SetResolution(horizontal, vertical) ? 1 : 0;
}

// Turns a clone, so a failure leaves the current picture as it was; the result is 24-bit.
int Tolvask_Image::RotateFlip(Gdiplus::RotateFlipType type)
{
    if (!m_bValid)
        return 0;
    std::unique_ptr<Gdiplus::Bitmap> copy(Clone());
    if (!copy || copy->RotateFlip(type) != Gdiplus::Ok)
        return 0;
    m_pBitmap = std::move(copy);
    // A quarter turn swaps width and height, so the cached size would be wrong without this.
    Refresh();
    return 1;
}

// Multiples of 90 go through RotateFlip, which moves pixels without resampling. Other angles are
// drawn into a larger canvas whose corners show the background.
int Tolvask_Image::Rotate(int degrees, Gdiplus::Color background)
{
    if (!m_bValid)
        return 0;
    if (degrees % 90 == 0) {
        // The remainder of a negative number is negative in C++, hence the added 4: -90 gives -1,
        // then 3, a turn by 270; 450 gives 5, then 1, a turn by 90.
        const int quarters = ((degrees / 90) % 4 + 4) % 4;
        // A full turn succeeds without touching the picture or its pixel format.
        if (quarters == 0)
            return 1;
        static const Gdiplus::RotateFlipType turns[] = {Gdiplus::Rotate90FlipNone, Gdiplus::Rotate180FlipNone,
                                                         Gdiplus::Rotate270FlipNone};
        return RotateFlip(turns[quarters - 1]);
    }
    // The rectangle turned about the origin; its whole-pixel bounds become the new picture.
    Gdiplus::Matrix turn;
    turn.Rotate(static_cast<float>(degrees));
    // A point (x, y) lands on (x * e[0] + y * e[2], x * e[1] + y * e[3]); the offsets are still 0
    // here.
    const float* e = turn.Elements();
    const float w = static_cast<float>(m_nWidth), h = static_cast<float>(m_nHeight);
    // The four corners in the order origin, (w, 0), (0, h), (w, h). For 100 x 45 turned by 30
    // degrees xs is about 0, 86.6, -22.5, 64.1 and ys about 0, 50, 39, 89.
    const float xs[4] = {0, w * e[0], h * e[2], w * e[0] + h * e[2]};
    const float ys[4] = {0, w * e[1], h * e[3], w * e[1] + h * e[3]};
    const float left = std::floor(*std::min_element(xs, xs + 4)), right = std::ceil(*std::max_element(xs, xs + 4));
    const float top = std::floor(*std::min_element(ys, ys + 4)), bottom = std::ceil(*std::max_element(ys, ys + 4));
    // In that example left is -23 and right 87, top 0 and bottom 89, which makes a canvas of 110 x
    // 89. Rounding outwards keeps the edge pixels inside.
    const int bw = static_cast<int>(right - left), bh = static_cast<int>(bottom - top);
    if (static_cast<long long>(bw) * bh > kMaxPixels)
        return 0;
    tolvask_image_edit::Canvas c = tolvask_image_edit::MakeCanvas(bw, bh);
    if (!c.graphics)
        return 0;
    // The turned picture leaves triangles at the corners of the canvas; they keep this colour.
    const Gdiplus::SolidBrush brush(background);
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, static_cast<float>(bw), static_cast<float>(bh));
    // Appending applies the shift after the turn, so the bounds start at 0, 0. Put in front, it
    // would move the picture along its turned axes.
    turn.Translate(-left, -top, Gdiplus::MatrixOrderAppend);
    c.graphics->SetTransform(&turn);
    if (!tolvask_image_edit::DrawTwice(*c.graphics, m_pBitmap.get(), Gdiplus::RectF(0, 0, w, h)))
        return 0;
    c.graphics.reset();
    // Free is not called, so the transform and any file memory stay until the next Free.
    m_pBitmap = std::move(c.bitmap);
    Refresh();
    return 1;
}

// Hands back a new bitmap that the caller has to take over, or null; the current picture is not
// changed. The size is checked, whereas x and y may lie outside the picture.
Gdiplus::Bitmap* Tolvask_Image::_Truncate(int x, int y, int width, int height, Gdiplus::Color background)
{
    if (!m_bValid || width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels)
        return nullptr;
    tolvask_image_edit::Canvas c = tolvask_image_edit::MakeCanvas(width, height);
    if (!c.graphics)
        return nullptr;
    // Shows where the cut reaches past the picture, such as the first ten columns for x = -10, and
    // through transparent pixels.
    const Gdiplus::SolidBrush brush(background);
    c.graphics->FillRectangle(&brush, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    // Source and destination have the same size, so this mode copies the pixels one to one without
    // blending.
    c.graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    const auto f = [](int v) { return static_cast<float>(v); };
    if (c.graphics->DrawImage(m_pBitmap.get(), Gdiplus::RectF(0, 0, f(width), f(height)), f(x), f(y), f(width),
                              f(height), Gdiplus::UnitPixel) != Gdiplus::Ok)
        return nullptr;
    c.graphics.reset();
    return c.bitmap.release();
}

int Tolvask_Image::Truncate(int x, int y, int width, int height, Tolvask_Image& target, Gdiplus::Color background)
{
    // The overload for a cut in place keeps the transform, which the Free below would drop.
    if (&target == this)
        return Truncate(x, y, width, height, background);
    Gdiplus::Bitmap* crop = _Truncate(x, y, width, height, background);
    if (!crop)
        return 0;
    // The target is emptied only once the cut exists, so a failed cut leaves it as it was. Its
    // colour matrix survives Free and is therefore overwritten explicitly.
    target.Free();
    target.SetColorMatrix(m_ColorMatrix);
    return target.TakeBitmap(crop, 1);
}

// Replaces just the bitmap, so the colour matrix, colour key and transform stay set.
int Tolvask_Image::Truncate(int x, int y, int width, int height, Gdiplus::Color background)
{
    Gdiplus::Bitmap* crop = _Truncate(x, y, width, height, background);
    if (!crop)
        return 0;
    m_pBitmap.reset(crop);
    Refresh();
    return 1;
}

// Draws both pictures into a separate canvas of this picture's size, which takes the place of the
// bitmap when both draws have succeeded. The other image is left unchanged, and what reaches
// beyond the canvas is cut off.
int Tolvask_Image::MergeEx(Tolvask_Image& other, const CRect& rect, int stretch)
{
    if (!m_bValid || !other.m_bValid)
        return 0;
    tolvask_image_edit::Canvas c =
        tolvask_image_edit::MakeCanvas(static_cast<int>(m_nWidth), static_cast<int>(m_nHeight));
    // This picture goes down first, so the other one lies on top. Each is drawn with its own
    // colour matrix, colour key and transform.
    if (!c.graphics || !DrawImage(c.graphics.get(), 0, 0))
        return 0;
    RECT place = rect;
    // With stretch the other picture fills the rectangle whatever its proportions; without it
    // CalcFitRect picks the place from the rectangle and the picture's size.
    if (!stretch) {
        const RECT item{0, 0, static_cast<LONG>(other.m_nWidth), static_cast<LONG>(other.m_nHeight)};
        place = VyxGF::CalcFitRect(rect, item);
    }
    if (!other.DrawImageEx2(c.graphics.get(), place.left, place.top, place.right - place.left,
                            place.bottom - place.top, 0, 0, static_cast<int>(other.m_nWidth),
                            static_cast<int>(other.m_nHeight)))
        return 0;
    c.graphics.reset();
    m_pBitmap = std::move(c.bitmap);
    Refresh();
    return 1;
}

int Tolvask_Image::Merge(Tolvask_Image& other, int stretch)
{
    return MergeEx(other, CRect(0, 0, static_cast<int>(m_nWidth), static_cast<int>(m_nHeight)), stretch);
}

// Copies the first picture, with its colour matrix and transform, into this object and merges the
// second over it. The copy is skipped when this object is already the first.
int Tolvask_Image::CombineEx(Tolvask_Image& first, Tolvask_Image& second, const CRect& rect, int stretch)
{
    if (!first.m_bValid || !second.m_bValid)
        return 0;
    if (this != &first)
        *this = first;
    return MergeEx(second, rect, stretch);
}

int Tolvask_Image::Combine(Tolvask_Image& first, Tolvask_Image& second, int stretch)
{
    return CombineEx(first, second,
                     CRect(0, 0, static_cast<int>(first.m_nWidth), static_cast<int>(first.m_nHeight)), stretch);
}

// Quality has no effect for BMP; a format outside the three listed returns 0 and leaves the last
// save status alone.
int Tolvask_Image::ToFile(const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality, VyxLog* log)
{
    switch (format) {
    case TOLVASK_IMAGEFORMAT_BMP: return ToBMP(path, log);
    case TOLVASK_IMAGEFORMAT_JPEG: return ToJPG(path, quality, log);
    case TOLVASK_IMAGEFORMAT_PNG: return ToPNG(path, quality, log);
    default: return 0;
    }
}

int Tolvask_Image::ToBMP(const wchar_t* path, VyxLog* log)
{
    return Save(path, TOLVASK_IMAGEFORMAT_BMP, L"BMP", L"Tolvask_Image::ToBMP", nullptr, log);
}

int Tolvask_Image::ToJPG(const wchar_t* path, unsigned long quality, VyxLog* log)
{
    return Save(path, TOLVASK_IMAGEFORMAT_JPEG, L"JPG", L"Tolvask_Image::ToJPG", &quality, log);
}

int Tolvask_Image::ToPNG(const wchar_t* path, unsigned long quality, VyxLog* log)
{
    return Save(path, TOLVASK_IMAGEFORMAT_PNG, L"PNG", L"Tolvask_Image::ToPNG", &quality, log);
}

// Common path of the GDI+ savers. The last save status becomes 1 for a bad path or folder, 2 when
// no encoder is found, and otherwise the GDI+ status, where 0 is success. GDI+ has its own 1 and
// 2, so the log entry tells those cases apart. Without a valid picture the status keeps its
// earlier value.
int Tolvask_Image::Save(const wchar_t* path, TOLVASK_IMAGEFORMAT format, const wchar_t* name, const wchar_t* function,
                        const unsigned long* quality, VyxLog* log)
{
    if (!m_bValid)
        return 0;
    // The line number is a parameter because __LINE__ inside the lambda would be the same for
    // every entry.
    const auto entry = [&](int type, int code, const CString& text, const CString& detail, int line) {
        if (log)
            log->SetLog(Vyx_LOG_ERROR, type, code, text, detail, L"Tolvask_Image", function, line, 1);
    };
    if (!VyxGF::IsValidPathName(path)) {
        entry(0, -101, VyxResult::GetResultString(-101), path ? path : L"", __LINE__);
        return tolvask_image_edit::SetStatus(m_nLastSaveStatus, 1);
    }
    const CString dir = VyxGF::ExtractDir(path);
    // A bare file name has no folder part, so there is nothing to create.
    if (!dir.IsEmpty() && VyxGF::CreateDir(dir) != 0) {
        entry(0, -300, VyxResult::GetResultString(-300), dir, __LINE__);
        return tolvask_image_edit::SetStatus(m_nLastSaveStatus, 1);
    }
    CLSID clsid{};
    if (!Tolvask_Util::GetEncoderClsid(format, &clsid)) {
        entry(0, -907, VyxResult::GetResultString(-907), name, __LINE__);
        return tolvask_image_edit::SetStatus(m_nLastSaveStatus, 2);
    }
    // The parameters hold a pointer to this variable, so it has to live until Save has returned.
    ULONG value = quality ? static_cast<ULONG>(*quality) : 0;
    Gdiplus::EncoderParameters parameters{
        1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &value}}};
    // A null quality, as from ToBMP, sends no encoder parameters at all.
    const Gdiplus::Status status = m_pBitmap->Save(path, &clsid, quality ? &parameters : nullptr);
    m_nLastSaveStatus = static_cast<int>(status);
    if (status != Gdiplus::Ok) {
        entry(8, static_cast<int>(status), VyxGF::FormatMsg(static_cast<DWORD>(errno)), L"GDI+ save", __LINE__);
        return 0;
    }
    return 1;
}

// Goes through SaveJPEG2 instead of the GDI+ encoder because that call takes the sampling factors.
// The status has two values here: 0 for success and 1 for failure.
int Tolvask_Image::ToJPGEx(const wchar_t* path, int horizontalSampling, int verticalSampling, unsigned long quality,
                           VyxLog* log)
{
    if (!m_bValid)
        return 0;
    if (!TolvaskJpeg::SaveJPEG2(path, *m_pBitmap, horizontalSampling, verticalSampling, static_cast<int>(quality))) {
        if (log)
            log->SetLog(Vyx_LOG_ERROR, 0, -901, VyxResult::GetResultString(-901), L"SaveJPEG2", L"Tolvask_Image",
                        L"Tolvask_Image::ToJPGEx", __LINE__, 1);
        m_nLastSaveStatus = 1;
        return 0;
    }
    m_nLastSaveStatus = 0;
    return 1;
}
