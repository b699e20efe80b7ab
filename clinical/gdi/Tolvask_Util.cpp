/*
 * Keeps two pieces of process-wide state, a map from class names to runtime classes and the
 * default font face, each in a function-local static with its own mutex. The other functions keep
 * no state: they work from their arguments and, for text sizes and encoders, ask GDI+. Unit
 * conversion goes through pixels as the common middle step, with zoom applied afterwards as a
 * percentage. Classes have to be registered before a lookup by name can find them. Failure is
 * reported by plain values such as 0, null, a zero size or the caller's fallback.
 */
#include "gdi/Tolvask_Util.h"

#include "gdi/Tolvask_Object.h"

#include "common/VyxGF.h"

#include <charconv>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tolvask_util {

// The names are copied into the map as keys, while the class pointers are merely borrowed and must
// stay valid as long as lookups may return them. Hold the mutex for every access to the map.
struct Registry {
    std::mutex mutex;
    std::map<std::wstring, const CRuntimeClass*> classes;
};

// A local static is built at the first call, so a registration made during static initialisation
// of another source file still finds a finished map. Its construction is thread-safe by the
// language.
Registry& Classes()
{
    static Registry registry;
    return registry;
}

// The face is replaced by the user-interface thread while print threads make fonts from it:
// readers take a copy under the lock.
struct DefaultFace {
    std::mutex mutex;
    CString name{L"Arial"};
};

DefaultFace& Face()
{
    static DefaultFace face;
    return face;
}

// The fallback for zero or a negative resolution equals 96 / 25.4, the pixels in a millimetre at
// 96 dpi. It also keeps ConvertUnit from dividing by zero.
float PixelsPerMM(int pixelsPerMM) { return pixelsPerMM > 0 ? static_cast<float>(pixelsPerMM) : 3.7795277f; }

}  // namespace tolvask_util

int Tolvask_Util::RegisterObject(const wchar_t* name, const CRuntimeClass* runtimeClass)
{
    // The null tests must stand before IsDerivedFrom, which is called through the pointer.
    // Requiring a Tolvask_Object class lets users of the registry rely on that base for whatever
    // they find.
    if (!name || !*name || !runtimeClass || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(Tolvask_Object)))
        return 0;
    auto& registry = tolvask_util::Classes();
    std::lock_guard lock(registry.mutex);
    // Registering a name again replaces its earlier class and still returns 1.
    registry.classes[name] = runtimeClass;
    return 1;
}

const CRuntimeClass* Tolvask_Util::FindObjectClass(const wchar_t* name)
{
    // Building the std::wstring key from a null pointer would be undefined, so null is answered
    // here as not found.
    if (!name)
        return nullptr;
    auto& registry = tolvask_util::Classes();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.classes.find(name);
    return it == registry.classes.end() ? nullptr : it->second;
}

int Tolvask_Util::IsDisplayUnit(Gdiplus::Unit unit)
{
    return unit == Gdiplus::UnitDisplay || unit == Gdiplus::UnitPixel ? 1 : 0;
}

float Tolvask_Util::CalcPixelPerMM(float dpi) { return dpi / 25.4f; }

// Zoom is a percentage: 50 at zoom 200 gives 100. The cast makes the whole sum run in float, with
// no integer division.
float Tolvask_Util::ZoomValue(float value, int zoom) { return static_cast<float>(zoom) * value / 100.0f; }

float Tolvask_Util::ConvertUnit(float value, Gdiplus::Unit from, Gdiplus::Unit to, int pixelsPerMM)
{
    // World units pass through unchanged whatever the target is.
    if (from == to || from == Gdiplus::UnitWorld)
        return value;
    const float m = tolvask_util::PixelsPerMM(pixelsPerMM);
    float pixels = 0;
    switch (from) {
    case Gdiplus::UnitDisplay:
    case Gdiplus::UnitPixel: pixels = value; break;
    // A point is 25.4 / 72, about 0.3528 mm. With 4 pixels per millimetre, 10 points become 10 *
    // 0.3528 * 4 = 14.112 pixels.
    case Gdiplus::UnitPoint: pixels = value * 0.3528f * m; break;
    case Gdiplus::UnitMillimeter: pixels = value * m; break;
    // Source units without a case, such as inches, give 0, not the value itself.
    default: return 0;
    }
    switch (to) {
    case Gdiplus::UnitPoint: return pixels / m / 0.3528f;
    case Gdiplus::UnitMillimeter: return pixels / m;
    // Pixel and display targets end here, and so does any target unit without a case: all of them
    // receive pixels.
    default: return pixels;
    }
}

float Tolvask_Util::ConvertUnitAndZoom(float value, Gdiplus::Unit from, Gdiplus::Unit to, int zoom, int pixelsPerMM)
{
    // 10 mm at 4 pixels per millimetre and zoom 150 become 40 pixels, then 60.
    return ZoomValue(ConvertUnit(value, from, to, pixelsPerMM), zoom);
}

void Tolvask_Util::NormalizeRect(Gdiplus::RectF& rect)
{
    if (rect.Width < 0) {
        // The origin has to move before the sign is turned: X 50 with width -20 becomes X 30 with
        // width 20, the same area.
        rect.X += rect.Width;
        rect.Width = -rect.Width;
    }
    if (rect.Height < 0) {
        rect.Y += rect.Height;
        rect.Height = -rect.Height;
    }
}

// Both rectangles are taken by value, so normalising and widening them leaves the caller's own
// untouched.
int Tolvask_Util::IsEmptyArea(Gdiplus::RectF a, Gdiplus::RectF b)
{
    NormalizeRect(a);
    NormalizeRect(b);
    // A horizontal or vertical line has no width or no height and would never overlap anything, so
    // b is given one unit. The first rectangle gets no such help: if it is flat, the result is 1.
    if (b.Width == 0)
        b.Width = 1;
    if (b.Height == 0)
        b.Height = 1;
    Gdiplus::RectF c;
    Gdiplus::RectF::Intersect(c, a, b);
    // Rectangles that are apart give a width or height of zero or less, and those that merely
    // share an edge give zero. Both count as empty.
    return c.Width <= 1.1920929e-7f || c.Height <= 1.1920929e-7f ? 1 : 0;
}

Gdiplus::RectF Tolvask_Util::CalcTextRect(const Gdiplus::RectF& area, const Gdiplus::SizeF& size,
                                          Gdiplus::StringAlignment horizontal, Gdiplus::StringAlignment vertical)
{
    // With start 10, room 100 and length 40, near gives 10, centre 40 and far 70. Nothing is
    // clipped: a length of 40 in a room of 20 is centred at 0, before the start.
    const auto place = [](Gdiplus::StringAlignment a, float start, float room, float length) {
        if (a == Gdiplus::StringAlignmentCenter)
            return start + (room - length) * 0.5f;
        if (a == Gdiplus::StringAlignmentFar)
            return start + room - length;
        return start;
    };
    return Gdiplus::RectF(place(horizontal, area.X, area.Width, size.Width),
                          place(vertical, area.Y, area.Height, size.Height), size.Width, size.Height);
}

Gdiplus::ARGB Tolvask_Util::MakeARGB(COLORREF color, BYTE alpha)
{
    // COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the parts are moved one
    // by one: 0x000000FF with alpha 255 becomes 0xFFFF0000.
    return Gdiplus::Color::MakeARGB(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}

CString Tolvask_Util::ColorToString(const Gdiplus::Color& color)
{
    CString text;
    // Alpha goes first, the order StringToColor reads back. Opaque red is "255,255,0,0".
    text.Format(L"%d,%d,%d,%d", color.GetA(), color.GetR(), color.GetG(), color.GetB());
    return text;
}

Gdiplus::Color Tolvask_Util::StringToColor(const wchar_t* text, const Gdiplus::Color& fallback)
{
    CStringArray parts;
    if (!text || VyxGF::SplitText(text, L",", 0, parts) != 4)
        return fallback;
    // Values out of range wrap instead of being limited: 256 becomes 0 and -1 becomes 255.
    const auto byte = [&parts](int i) { return static_cast<BYTE>(VyxGF::StringToInt(parts.GetAt(i)) & 0xFF); };
    return Gdiplus::Color(byte(0), byte(1), byte(2), byte(3));
}

// A null flag means that the caller offers no way to cancel, which reads as not cancelled.
int Tolvask_Util::IsCancel(const int* flag) { return flag && *flag ? 1 : 0; }

CString Tolvask_Util::IntToString(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString Tolvask_Util::RealToString(float value)
{
    char buffer[64];
    // The largest float has 39 digits before the point, so with sign, point and two decimals it
    // needs 43 characters and fits the buffer. That is why the error code is not looked at.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    std::wstring wide(buffer, result.ptr);
    return CString(wide.c_str());
}

void Tolvask_Util::SetDefaultFontName(const wchar_t* name)
{
    if (!name || !*name)
        return;
    // Made before the lock is taken, so that the lock covers little more than the assignment.
    const CString copy(name);
    auto& face = tolvask_util::Face();
    std::lock_guard lock(face.mutex);
    face.name = copy;
}

CString Tolvask_Util::GetDefaultFontName()
{
    auto& face = tolvask_util::Face();
    std::lock_guard lock(face.mutex);
    // The result is built from the characters while the lock is still held, since a change of face
    // may replace the buffer that GetString points into.
    return CString(face.name.GetString());
}

float Tolvask_Util::GetFontHeight(const Gdiplus::Font* font, float dpi) { return font ? font->GetHeight(dpi) : 0; }

float Tolvask_Util::GetFontHeightEx(const Gdiplus::Font* font, int pixelsPerMM)
{
    // Turns pixels per millimetre back into dpi, the reverse of CalcPixelPerMM: 4 becomes 101.6.
    return GetFontHeight(font, static_cast<float>(pixelsPerMM) * 25.4f);
}

Gdiplus::SizeF Tolvask_Util::GetTextSize(const wchar_t* text, const Gdiplus::Graphics* graphics,
                                         const Gdiplus::Font* font, const Gdiplus::StringFormat* format)
{
    if (!text || !graphics || !font)
        return Gdiplus::SizeF(0, 0);
    Gdiplus::RectF box;
    // Length -1 means that the text ends at its terminating zero. Measuring from a point, not in a
    // rectangle, sets no width at which lines would wrap.
    const Gdiplus::Status status = format ? graphics->MeasureString(text, -1, font, Gdiplus::PointF(0, 0), format, &box)
                                          : graphics->MeasureString(text, -1, font, Gdiplus::PointF(0, 0), &box);
    return status == Gdiplus::Ok ? Gdiplus::SizeF(box.Width, box.Height) : Gdiplus::SizeF(0, 0);
}

Gdiplus::SizeF Tolvask_Util::GetTextSize(const CString& text, const Gdiplus::Graphics* graphics,
                                         const Gdiplus::Font* font, const Gdiplus::StringFormat* format)
{
    return GetTextSize(text.GetString(), graphics, font, format);
}

float Tolvask_Util::GetTextWidth(const wchar_t* text, const Gdiplus::Graphics* graphics, const Gdiplus::Font* font,
                                 const Gdiplus::StringFormat* format)
{
    return GetTextSize(text, graphics, font, format).Width;
}

float Tolvask_Util::GetTextWidth(const CString& text, const Gdiplus::Graphics* graphics, const Gdiplus::Font* font,
                                 const Gdiplus::StringFormat* format)
{
    return GetTextSize(text.GetString(), graphics, font, format).Width;
}

int Tolvask_Util::GetImageEncoder(TOLVASK_IMAGEFORMAT format, Gdiplus::ImageCodecInfo* info)
{
    const wchar_t* mime = format == TOLVASK_IMAGEFORMAT_BMP    ? L"image/bmp"
                          : format == TOLVASK_IMAGEFORMAT_JPEG ? L"image/jpeg"
                          : format == TOLVASK_IMAGEFORMAT_PNG  ? L"image/png"
                                                               : nullptr;
    UINT count = 0;
    UINT size = 0;
    if (!mime || !info || Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0)
        return 0;
    std::vector<Gdiplus::ImageCodecInfo> encoders(count);
    if (Gdiplus::GetImageEncoders(count, size, encoders.data()) != Gdiplus::Ok)
        return 0;
    for (const auto& encoder : encoders) {
        if (encoder.MimeType && CString(encoder.MimeType) == mime) {
            *info = encoder;
            return 1;
        }
    }
    return 0;
}

int Tolvask_Util::GetEncoderClsid(TOLVASK_IMAGEFORMAT format, GUID* clsid)
{
    Gdiplus::ImageCodecInfo info{};
    // When 0 is returned, the caller's GUID has not been written.
    if (!clsid || !GetImageEncoder(format, &info))
        return 0;
    *clsid = info.Clsid;
    return 1;
}

CString Tolvask_Util::GetImageExtension(int format, int withDot)
{
    // Takes a plain int, so any number may arrive. Unknown ones give "unk", which keeps the
    // extension from being empty.
    const wchar_t* ext = format == TOLVASK_IMAGEFORMAT_BMP    ? L"bmp"
                         : format == TOLVASK_IMAGEFORMAT_JPEG ? L"jpg"
                         : format == TOLVASK_IMAGEFORMAT_PNG  ? L"png"
                                                              : L"unk";
    CString text = withDot ? L"." : L"";
    text += ext;
    return text;
}
