/*
 * Implements affine matrix arithmetic, pen state and string format settings as plain values.
 * Translate, Scale and Rotate build a temporary matrix and hand it to Multiply, where transforms
 * are combined. A pen holds its own clones of the brush and custom caps passed in, not the
 * caller's pointers, and a held brush takes precedence over the plain colour until SetColor drops
 * it. Pen setters return through Record, and format setters store their result in m_status as well
 * as returning it.
 */
#include "ui/GdiPlusBrush.h"
#include "ui/GdiPlusPen.h"
#include "ui/GdiPlusStringFormat.h"
#include "ui/GdiPlusTypes.h"

#include <cmath>

namespace Gdiplus {

Status Matrix::GetElements(REAL* m) const
{
    if (!m)
        return InvalidParameter;
    for (int i = 0; i < 6; ++i)
        m[i] = m_e[i];
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    m_e[0] = m11; m_e[1] = m12; m_e[2] = m21; m_e[3] = m22; m_e[4] = dx; m_e[5] = dy;
    return Ok;
}

// Points are row vectors, so in the product a * b the transform a acts first. With this matrix
// scaling by 2, a translation by (10, 0) gives dx = 10 * 2 = 20 when prepended, but dx = 10 when
// appended.
Status Matrix::Multiply(const Matrix* other, MatrixOrder order)
{
    if (!other)
        return InvalidParameter;
    // Prepend: the other transform applies first; append: it applies after this one.
    const REAL* a = order == MatrixOrderPrepend ? other->m_e : m_e;
    const REAL* b = order == MatrixOrderPrepend ? m_e : other->m_e;
    // The product is built in a separate array because a or b points at m_e; writing in place
    // would overwrite elements that later sums still read.
    const REAL r[6] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                       a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
    for (int i = 0; i < 6; ++i)
        m_e[i] = r[i];
    return Ok;
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order)
{
    const Matrix t(1, 0, 0, 1, dx, dy);
    return Multiply(&t, order);
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order)
{
    const Matrix t(sx, 0, 0, sy, 0, 0);
    return Multiply(&t, order);
}

// A positive angle turns the x axis towards the y axis: at 90 degrees (1, 0) maps to (0, 1) up to
// rounding, which looks clockwise where y grows downwards.
Status Matrix::Rotate(REAL degrees, MatrixOrder order)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const REAL c = static_cast<REAL>(std::cos(r));
    const REAL s = static_cast<REAL>(std::sin(r));
    const Matrix t(c, s, -s, c, 0, 0);
    return Multiply(&t, order);
}

// The comparison is exact, with no tolerance. An identity matrix rotated by 360 degrees fails it,
// since the computed sine is a tiny value rather than 0.
bool Matrix::IsIdentity() const
{
    return m_e[0] == 1 && m_e[1] == 0 && m_e[2] == 0 && m_e[3] == 1 && m_e[4] == 0 && m_e[5] == 0;
}

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

// A null brush still yields a constructed pen, black and with m_status set to InvalidParameter.
Pen::Pen(const Brush* brush, REAL width) : m_color(brush ? brush->FillColor() : Color::Black), m_width(width)
{
    if (brush)
        m_brush.reset(brush->Clone());
    else
        m_status = InvalidParameter;
}

Pen::~Pen() = default;

Pen* Pen::Clone() const
{
    Pen* copy = new Pen(m_color, m_width);
    // Brush and custom caps are cloned again so that the two pens never share an owned object; the
    // remaining fields are copied by value.
    copy->m_brush.reset(m_brush ? m_brush->Clone() : nullptr);
    copy->m_dashStyle = m_dashStyle;
    copy->m_dashes = m_dashes;
    copy->m_alignment = m_alignment;
    copy->m_join = m_join;
    copy->m_startCap = m_startCap;
    copy->m_endCap = m_endCap;
    copy->m_dashCap = m_dashCap;
    copy->m_customStart.reset(m_customStart ? m_customStart->Clone() : nullptr);
    copy->m_customEnd.reset(m_customEnd ? m_customEnd->Clone() : nullptr);
    return copy;
}

Status Pen::SetColor(const Color& color)
{
    m_color = color;
    // Dropping the brush is what makes the new colour count, because GetColor prefers a held
    // brush.
    m_brush.reset();
    return Record(Ok);
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return InvalidParameter;
    *color = m_brush ? Color(m_brush->FillColor()) : m_color;
    return Ok;
}

Status Pen::SetBrush(const Brush* brush)
{
    if (!brush)
        return Record(InvalidParameter);
    m_brush.reset(brush->Clone());
    return Record(Ok);
}

Status Pen::SetWidth(REAL width)
{
    m_width = width;
    return Record(Ok);
}

Status Pen::SetDashStyle(DashStyle style)
{
    // The range test relies on DashStyleSolid and DashStyleCustom being the lowest and highest
    // styles. Stored dash lengths are left alone when the style changes.
    if (style < DashStyleSolid || style > DashStyleCustom)
        return Record(InvalidParameter);
    m_dashStyle = style;
    return Record(Ok);
}

Status Pen::SetDashPattern(const REAL* dashes, INT count)
{
    if (!dashes || count <= 0)
        return Record(InvalidParameter);
    // All lengths are checked before anything is stored, so a rejected pattern leaves the old one
    // in force. The negated test also turns away NaN, which "<= 0" would let through.
    for (INT i = 0; i < count; ++i)
        if (!(dashes[i] > 0))
            return Record(InvalidParameter);
    m_dashes.assign(dashes, dashes + count);
    m_dashStyle = DashStyleCustom;
    return Record(Ok);
}

Status Pen::GetDashPattern(REAL* dashes, INT count) const
{
    // The array must hold the whole pattern; a short one gets nothing rather than a part. Entries
    // beyond the pattern's length are not written.
    if (!dashes || count < static_cast<INT>(m_dashes.size()))
        return InvalidParameter;
    for (size_t i = 0; i < m_dashes.size(); ++i)
        dashes[i] = m_dashes[i];
    return Ok;
}

Status Pen::SetAlignment(PenAlignment alignment)
{
    m_alignment = alignment;
    return Record(Ok);
}

Status Pen::SetLineJoin(LineJoin join)
{
    m_join = join;
    return Record(Ok);
}

Status Pen::SetStartCap(LineCap cap)
{
    m_startCap = cap;
    // A built-in cap makes the custom one obsolete, so its clone is released; passing
    // LineCapCustom keeps it.
    if (cap != LineCapCustom)
        m_customStart.reset();
    return Record(Ok);
}

Status Pen::SetEndCap(LineCap cap)
{
    m_endCap = cap;
    if (cap != LineCapCustom)
        m_customEnd.reset();
    return Record(Ok);
}

Status Pen::SetDashCap(DashCap cap)
{
    m_dashCap = cap;
    return Record(Ok);
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    SetStartCap(startCap);
    SetEndCap(endCap);
    return SetDashCap(dashCap);
}

Status Pen::SetCustomStartCap(const CustomLineCap* cap)
{
    m_customStart.reset(cap ? cap->Clone() : nullptr);
    // Storing a cap also selects the custom style, so no separate SetStartCap call is needed.
    if (cap)
        m_startCap = LineCapCustom;
    return Record(Ok);
}

Status Pen::SetCustomEndCap(const CustomLineCap* cap)
{
    m_customEnd.reset(cap ? cap->Clone() : nullptr);
    if (cap)
        m_endCap = LineCapCustom;
    return Record(Ok);
}

Status StringFormat::SetAlignment(StringAlignment alignment)
{
    // A value out of range is recorded and returned, and the previous alignment stays.
    if (alignment < StringAlignmentNear || alignment > StringAlignmentFar)
        return m_status = InvalidParameter;
    m_alignment = alignment;
    return m_status = Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment alignment)
{
    if (alignment < StringAlignmentNear || alignment > StringAlignmentFar)
        return m_status = InvalidParameter;
    m_lineAlignment = alignment;
    return m_status = Ok;
}

const StringFormat* StringFormat::GenericDefault()
{
    // Built on first use and shared by every caller, so the returned pointer must not be deleted.
    static const StringFormat format(0);
    return &format;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static const StringFormat format(StringFormatFlagsNoFitBlackBox | StringFormatFlagsNoClip);
    return &format;
}

}  // namespace Gdiplus
