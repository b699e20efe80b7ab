/*
 * Shows a picture inside the object's rectangle, with the inherited text laid over it as a
 * caption. Fitting and drawing work from the picture's size in pixels and convert to the design or
 * page unit at the end. The two flags for centring and stretching choose the target rectangle at
 * draw time, while the SetDesign methods resize the object itself to suit the picture. Neither XML
 * nor Copy carries an image object; assignment does.
 */
#include "gdi/TolvaskOBJ_Image.h"

#include "gdi/Tolvask_Util.h"

IMPLEMENT_DYNCREATE(TolvaskOBJ_Image, TolvaskOBJ_Text)

namespace tolvaskobj_image {

// Start 10, length 100 and a fitted size of 40 give 10 for near, 40 for centre and 70 for far.
float Place(float start, float length, float fitted, TOLVASK_ALIGNMENT alignment)
{
    switch (alignment) {
    case TOLVASK_ALIGN_NEAR: return start;
    case TOLVASK_ALIGN_CENTER: return start + (length - fitted) / 2;
    case TOLVASK_ALIGN_FAR: return start + length - fitted;
    default: return 0;
    }
}

Gdiplus::RectF Convert(const Gdiplus::RectF& r, Gdiplus::Unit from, Gdiplus::Unit to, int pixelsPerMM)
{
    return Gdiplus::RectF(Tolvask_Util::ConvertUnit(r.X, from, to, pixelsPerMM),
                          Tolvask_Util::ConvertUnit(r.Y, from, to, pixelsPerMM),
                          Tolvask_Util::ConvertUnit(r.Width, from, to, pixelsPerMM),
                          Tolvask_Util::ConvertUnit(r.Height, from, to, pixelsPerMM));
}

}  // namespace tolvaskobj_image

TolvaskOBJ_Image::TolvaskOBJ_Image(Gdiplus::Unit unit) : TolvaskOBJ_Text(unit, nullptr) {}

TolvaskOBJ_Image::~TolvaskOBJ_Image() = default;

TolvaskOBJ_Image& TolvaskOBJ_Image::operator=(const TolvaskOBJ_Image& other)
{
    if (this != &other) {
        TolvaskOBJ_Text::operator=(other);
        Tolvask_Image::operator=(other);
        m_bCenter = other.m_bCenter;
        m_bStretch = other.m_bStretch;
    }
    return *this;
}

CString TolvaskOBJ_Image::GetClassNameW() const { return L"TolvaskOBJ_Image"; }

int TolvaskOBJ_Image::ReadClassFromXML(VyxXml&, IXMLDOMNodePtr&) { return 0; }

int TolvaskOBJ_Image::WriteClassToXML(VyxXml&, IXMLDOMNodePtr&) { return 0; }

// Takes nothing over, not even the text part, and reports 0; operator= is the way to duplicate an
// image object.
int TolvaskOBJ_Image::Copy(Tolvask_Object*) { return 0; }

void TolvaskOBJ_Image::CenterImage(int center)
{
    m_bCenter = center;
    SetModify(1);
}

void TolvaskOBJ_Image::StretchImage(int stretch)
{
    m_bStretch = stretch;
    SetModify(1);
}

// The design size is stored in the design unit, but the returned size is in pixels. Without a
// valid picture the object keeps its size and the result is 0 by 0.
Gdiplus::SizeF TolvaskOBJ_Image::SetDesignSize_FitToImage()
{
    if (!IsValid())
        return Gdiplus::SizeF(0, 0);
    const auto w = static_cast<float>(GetImageWidth()), h = static_cast<float>(GetImageHeight());
    SetDesignSize(Tolvask_Util::ConvertUnit(w, Gdiplus::UnitPixel, GetDesignUnit(), GetPixelPerMM()),
                  Tolvask_Util::ConvertUnit(h, Gdiplus::UnitPixel, GetDesignUnit(), GetPixelPerMM()));
    return Gdiplus::SizeF(w, h);
}

Gdiplus::SizeF TolvaskOBJ_Image::SetDesignSize_Fit(Gdiplus::Unit unit, float width, float height)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!IsValid() || !(width > 0) || !(height > 0))
        return Gdiplus::SizeF(0, 0);
    const Gdiplus::SizeF s = FitToSize(width, height);
    SetDesignSize(Tolvask_Util::ConvertUnit(s.Width, unit, GetDesignUnit(), GetPixelPerMM()),
                  Tolvask_Util::ConvertUnit(s.Height, unit, GetDesignUnit(), GetPixelPerMM()));
    // Returned in the caller's unit, not in the design unit that was stored.
    return s;
}

Gdiplus::RectF TolvaskOBJ_Image::SetDesignRect_Fit(Gdiplus::Unit unit, float x, float y, float width, float height,
                                                   TOLVASK_ALIGNMENT, TOLVASK_ALIGNMENT)
{
    if (!IsValid() || !(width > 0) || !(height > 0))
        return Gdiplus::RectF(0, 0, 0, 0);
    const Gdiplus::RectF r = FitToRect(x, y, width, height, TOLVASK_ALIGN_CENTER, TOLVASK_ALIGN_CENTER);
    const Gdiplus::RectF d = tolvaskobj_image::Convert(r, unit, GetDesignUnit(), GetPixelPerMM());
    // FitToRect has already placed the picture, so d goes in by its top left corner with near
    // alignment.
    SetDesignRect(d.X, d.Y, d.Width, d.Height, 0, TOLVASK_ALIGN_NEAR, TOLVASK_ALIGN_NEAR);
    return r;
}

Gdiplus::SizeF TolvaskOBJ_Image::FitToSize(float width, float height) const
{
    const auto w = static_cast<float>(GetImageWidth()), h = static_cast<float>(GetImageHeight());
    // Keeps the divisions below from dividing by zero.
    if (w == 0 || h == 0)
        return Gdiplus::SizeF(0, 0);
    // The smaller ratio keeps the proportions and fits both sides: 400 by 200 into 100 by 100
    // gives 0.25, so 100 by 50. Small pictures are enlarged the same way.
    const float scale = std::min(width / w, height / h);
    return Gdiplus::SizeF(w * scale, h * scale);
}

Gdiplus::RectF TolvaskOBJ_Image::FitToRect(float x, float y, float width, float height, TOLVASK_ALIGNMENT horizontal,
                                           TOLVASK_ALIGNMENT vertical) const
{
    if (!IsValid() || !(width > 0) || !(height > 0))
        return Gdiplus::RectF(0, 0, 0, 0);
    const Gdiplus::SizeF s = FitToSize(width, height);
    return Gdiplus::RectF(tolvaskobj_image::Place(x, width, s.Width, horizontal),
                          tolvaskobj_image::Place(y, height, s.Height, vertical), s.Width, s.Height);
}

void TolvaskOBJ_Image::OnDraw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF objectRect, int zoom,
                              int pixelsPerMM)
{
    Gdiplus::RectF caption = objectRect;
    // The state is restored before the caption is drawn, so a transform set for the picture does
    // not reach the text.
    const Gdiplus::GraphicsState state = graphics->Save();
    if (IsValid()) {
        const Gdiplus::Unit unit = graphics->GetPageUnit();
        // The picture's size is in pixels, so the rectangle is brought into pixels before the two
        // are compared.
        const Gdiplus::RectF p = tolvaskobj_image::Convert(objectRect, unit, Gdiplus::UnitPixel, pixelsPerMM);
        const auto w = static_cast<float>(GetImageWidth()), h = static_cast<float>(GetImageHeight());
        Gdiplus::RectF d;
        // For a 400 by 200 picture in a 100 by 100 rectangle at the origin: no flags give 400 by
        // 200 at (0, 0), centring alone moves that to (-150, -50), both flags give 100 by 50 at
        // (0, 25), and stretching alone fills the 100 by 100 and may distort.
        if (!m_bStretch)
            d = m_bCenter ? Gdiplus::RectF(p.X + (p.Width - w) / 2, p.Y + (p.Height - h) / 2, w, h)
                          : Gdiplus::RectF(p.X, p.Y, w, h);
        else if (m_bCenter)
            d = FitToRect(p.X, p.Y, p.Width, p.Height, TOLVASK_ALIGN_CENTER, TOLVASK_ALIGN_CENTER);
        else
            d = p;
        caption = tolvaskobj_image::Convert(d, Gdiplus::UnitPixel, unit, pixelsPerMM);
        // DrawImageEx sets the picture's own transform, when it has one, for the draw.
        DrawImageEx(graphics, caption, Gdiplus::RectF(0, 0, w, h));
    }
    graphics->Restore(state);
    // The caption is laid out in the picture's rectangle, or in the object's own when there is no
    // valid picture.
    TolvaskOBJ_Text::OnDraw(graphics, clip, caption, zoom, pixelsPerMM);
}
