// What the volume measure paints: the end markers of every finished measurement of the study on
// the image each line was drawn on, the dotted line being drawn or dragged, and the value box on
// the image that holds it.
#include "Fendrix/VUIVolumeMeasure.h"

#include "api/host/IVVolumeMeasureManager.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/ClientDC.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"

#include <algorithm>

namespace vuivolumemeasuredraw {

// An end without a position holds -1 in all three coordinates. A mouse position always counts as
// set, even at (-1, -1), because FollowEnd and PlaceEnd store it with z 0.
bool IsUnset(const CVPoint3D<double>& p)
{
    return p.x == -1 && p.y == -1 && p.z == -1;
}

// The text's lines, cut at "\n", carriage returns dropped.
std::vector<CString> LinesOf(const CString& text)
{
    // There is always at least one line: "a\r\nb" gives "a" and "b", "a\n" gives "a" and an empty
    // line, and an empty text gives one empty line.
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\n') {
            lines.push_back(line);
            line.Empty();
        } else if (c != L'\r') {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

} // namespace vuivolumemeasuredraw

// The four pens of one drawing call, made from the line property and freed with it.
struct CVUIVolumeMeasure::Pens {
    // The dotted pens keep width 1 whatever the line property says, since GDI draws a PS_DOT pen
    // wider than that as a solid line. A caller has to select its old pen back before this object
    // goes, because a pen must not be deleted while a context holds it.
    explicit Pens(const _ANNOTATE_PROPERTY_LINE& line)
        : solid(line.style, line.width, static_cast<COLORREF>(line.colour)),
          dotted(PS_DOT, 1, static_cast<COLORREF>(line.colour)), shadow(line.style, 1, RGB(0, 0, 0)),
          dottedShadow(PS_DOT, 1, RGB(0, 0, 0))
    {
    }
    CPen solid;
    CPen dotted;
    CPen shadow;
    CPen dottedShadow;
};

// A marker's half size is a 120th of the view's width, cut to whole pixels: 1000 wide gives 8.
// Below 120 it is 0, which leaves little more than a dot. An unknown width (0) takes the fixed 4.
int CVUIVolumeMeasure::MarkerHalfSize(int viewWidth)
{
    return viewWidth == 0 ? 4 : static_cast<int>(viewWidth / 40.0 * 0.3333333333333333);
}

// The set size holds for a view 600 pixels wide and grows with the width: size 15 in a view 800
// wide gives 1 * 800 / 40 = 20. A result cut to 0 makes GDI choose its default height.
int CVUIVolumeMeasure::FontHeight(int size, int viewWidth)
{
    return viewWidth == 0 ? size : static_cast<int>(size / 15.0 * viewWidth / 40.0);
}

// The width is that of the parent component, not of the window. With no such parent it is 0, which
// MarkerHalfSize and FontHeight both take as "do not scale".
int CVUIVolumeMeasure::ViewWidth()
{
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    return parent != nullptr ? parent->GetPosition().Width() : 0;
}

// Draw and GetTextSize both take their font from here, so the box measured for a hit test fits the
// text that is painted. The caller owns the font and must select it out of its context before
// letting it go.
std::unique_ptr<CFont> CVUIVolumeMeasure::MakeFont(int viewWidth) const
{
    auto font = std::make_unique<CFont>();
    font->CreateFont(FontHeight(m_font.size, viewWidth), 0, 0, 0, m_font.bold == 1 ? FW_BOLD : FW_NORMAL,
                     m_font.italic == 1 ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                     CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, m_font.faceName);
    return font;
}

int CVUIVolumeMeasure::Draw(CDC* dc)
{
    IVVolumeMeasureManager* manager = Manager();
    if (dc == nullptr || m_visible == 0 || IsEnableFromProperty() == 0 || manager == nullptr)
        return 0;
    m_status = manager->GetStatus();
    // The settings are read again at each paint, and they stay in the members afterwards: HitTest,
    // working between paints, measures its text with this m_font.
    manager->GetProperties2(&m_line, &m_font, &m_fill, &m_box);
    const std::unique_ptr<CFont> font = MakeFont(ViewWidth());
    // The font stays selected through all the calls below, as DrawBoxAt writes and takes its line
    // height with whatever font the context holds.
    CFont* previous = dc->SelectObject(font.get());
    if (m_moving != 0)
        DrawNewLine(dc);
    // The stored measurements are painted after the one being dragged, so they lie on top where
    // they meet.
    DrawPointinArray(dc);
    DrawCurrentLine(dc);
    DrawTextW(dc, nullptr);
    dc->SelectObject(previous);
    return 0;
}

// The shape is the index of the line: 0 gives an upright cross, 1 a diagonal cross, 2 a star of
// five arms. LineTo leaves out its last pixel, hence the extra 1 on the far ends: with m 8 and x
// 100 the level stroke covers 92 to 108.
void CVUIVolumeMeasure::DrawMovePoint(CDC* dc, const CVPoint3D<double>& point, int shape, int offset)
{
    const int m = MarkerHalfSize(ViewWidth());
    const int x = static_cast<int>(point.x) + offset;
    const int y = static_cast<int>(point.y) + offset;
    auto stroke = [dc](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    switch (shape) {
    case 0:
        stroke(x - m, y, x + m + 1, y);
        stroke(x, y - m, x, y + m + 1);
        break;
    case 1:
        stroke(x - m, y - m, x + m + 1, y + m + 1);
        stroke(x - m, y + m, x + m + 1, y - m - 1);
        break;
    // The two upper side arms rise by a fixed 3 pixels whatever m is; the other arms grow with it.
    case 2:
        stroke(x, y, x - m - 1, y - 3);
        stroke(x, y, x + m + 1, y - 3);
        stroke(x, y - m - 1, x, y);
        stroke(x, y, x - m, y + m);
        stroke(x, y, x + m, y + m);
        break;
    default:
        break;
    }
}

// Only the two markers are drawn, with nothing between them; a connecting line appears only while
// an end is placed or dragged.
void CVUIVolumeMeasure::DrawPoint(CDC* dc, const CVPoint3D<double>& start, const CVPoint3D<double>& end, int shape,
                                  int offset)
{
    DrawMovePoint(dc, start, shape, offset);
    DrawMovePoint(dc, end, shape, offset);
}

// The ends of line n lie at 2n and 2n + 1 of m_viewPoints, already in view coordinates, so they
// need no conversion. The solid pen is left selected; the caller puts the old one back.
void CVUIVolumeMeasure::DrawRubberBand(CDC* dc, Pens& pens, int line)
{
    using vuivolumemeasuredraw::IsUnset;
    const CVPoint3D<double>& a = m_viewPoints[line * 2];
    const CVPoint3D<double>& b = m_viewPoints[line * 2 + 1];
    // m_instanceKey is the image of the last mouse event. If the view has since turned to another
    // image, the points do not belong to it and nothing is drawn.
    if (m_instanceKey != GetInstanceKey() || IsUnset(a) || IsUnset(b))
        return;
    const int x1 = static_cast<int>(a.x), y1 = static_cast<int>(a.y);
    const int x2 = static_cast<int>(b.x), y2 = static_cast<int>(b.y);
    // The black copy goes first, one pixel right and down, so that the coloured line covers it and
    // only its edge shows.
    dc->SelectObject(&pens.dottedShadow);
    dc->MoveTo(x1 + 1, y1 + 1);
    dc->LineTo(x2 + 1, y2 + 1);
    dc->SelectObject(&pens.dotted);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(&pens.shadow);
    DrawPoint(dc, a, b, line, 1);
    dc->SelectObject(&pens.solid);
    DrawPoint(dc, a, b, line, 0);
}

// Each line carries its own image key, so one measurement can have its lines on different images,
// and only those of the image in view are drawn. Stored points go through VP2IP to reach view
// coordinates.
void CVUIVolumeMeasure::DrawRecordLines(CDC* dc, Pens& pens, const _VOLUME_MEASURE& record, const bool lines[3])
{
    const CString instance = GetInstanceKey();
    CVPoint3D<double> ends[kEnds];
    bool shown[3] = {false, false, false};
    for (int line = 0; line < 3; ++line) {
        const _VOLUME_MEASURE_AXIS& axis = Axis(record, line);
        // The test for an empty key keeps a line not yet drawn from matching a view that has no
        // image key itself.
        shown[line] = lines[line] && !axis.instanceKey.IsEmpty() && axis.instanceKey == instance;
        if (shown[line]) {
            ends[line * 2] = VP2IP(axis.points[0]);
            ends[line * 2 + 1] = VP2IP(axis.points[1]);
        }
    }
    // Every shadow first, then the figures over them.
    for (int pass = 0; pass < 2; ++pass) {
        dc->SelectObject(pass == 0 ? &pens.shadow : &pens.solid);
        for (int line = 0; line < 3; ++line)
            if (shown[line])
                DrawPoint(dc, ends[line * 2], ends[line * 2 + 1], line, pass == 0 ? 1 : 0);
    }
}

void CVUIVolumeMeasure::DrawCurrentLine(CDC* dc)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    Pens pens(m_line);
    const int mode = dc->SetBkMode(TRANSPARENT);
    CPen* previous = dc->SelectObject(&pens.shadow);
    const int status = manager->GetStatus();
    _VOLUME_MEASURE record;
    // Status 0 skips the lookup, so no stored marker can be drawn then.
    const bool found =
        status != 0 && manager->GetCurrentVolumeMeasure(GetStudyKey(), GetSeriesKey(), manager->GetCurID(), record) != 0;
    // Per status: which stored lines show their markers and which line follows the mouse.
    bool lines[3] = {false, false, false};
    int band = -1;
    switch (status) {
    case 1: case 2: case 3: case 4: case 5: lines[0] = lines[1] = lines[2] = true; break;
    case 7: band = 0; break;
    case 8: lines[0] = true; break;
    case 9: lines[0] = true; band = 1; break;
    case 10: lines[0] = lines[1] = true; break;
    case 11: lines[0] = lines[1] = true; band = 2; break;
    case 12: case 13: lines[1] = lines[2] = true; break;
    case 14: lines[1] = lines[2] = true; band = 0; break;
    case 15: lines[0] = lines[2] = true; break;
    case 16: lines[0] = lines[2] = true; band = 1; break;
    case 17: lines[0] = lines[1] = true; break;
    case 18: lines[0] = lines[1] = true; band = 2; break;
    default: break;
    }
    if (found)
        DrawRecordLines(dc, pens, record, lines);
    // Status 7 is the very first line, which may have no record behind it yet, so its band is
    // drawn without one. Every other band needs the record.
    if (band >= 0 && (found || status == 7))
        DrawRubberBand(dc, pens, band);
    dc->SelectObject(previous);
    dc->SetBkMode(mode);
}

void CVUIVolumeMeasure::DrawPointinArray(CDC* dc)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    Pens pens(m_line);
    const int mode = dc->SetBkMode(TRANSPARENT);
    CPen* previous = dc->SelectObject(&pens.shadow);
    m_status = manager->GetStatus();
    const CString instance = GetInstanceKey();
    // Emptied first, so that nothing of the last paint remains even if the call below only adds to
    // the list.
    m_records.clear();
    manager->GetVolumeMeasureArr(GetStudyKey(), GetSeriesKey(), m_records);
    static constexpr bool kAll[3] = {true, true, true};
    for (const _VOLUME_MEASURE& record : m_records) {
        if (record.shown != 1)
            continue;
        DrawRecordLines(dc, pens, record, kAll);
        // The box has an image of its own, which need not be the image of any of the three lines.
        if (record.volume.instanceKey == instance)
            DrawTextW(dc, &record);
    }
    dc->SelectObject(previous);
    dc->SetBkMode(mode);
}

// left and top are the corner of the text; the frame lies 3 pixels outside it. Text at 100 that is
// 80 wide gets a rectangle from 97 to 183.
void CVUIVolumeMeasure::DrawBoxAt(CDC* dc, const CString& text, double left, double top)
{
    const CSize size = GetTextSize(text);
    const double right = left + size.cx;
    const double bottom = top + size.cy;
    const int mode = dc->SetBkMode(TRANSPARENT);
    if (m_box.boxShown == 1) {
        CBrush solid(static_cast<COLORREF>(m_box.backgroundColour));
        CGdiObject* previousBrush =
            m_box.noFill == 1 ? dc->SelectStockObject(HOLLOW_BRUSH) : dc->SelectObject(&solid);
        CPen border(m_line.style, m_line.width, static_cast<COLORREF>(m_box.borderColour));
        CPen* previousPen = dc->SelectObject(&border);
        dc->Rectangle(static_cast<int>(left) - 3, static_cast<int>(top) - 3, static_cast<int>(right) + 3,
                      static_cast<int>(bottom) + 3);
        // Pen and brush are selected out before the block ends, since their destructors would
        // otherwise delete objects the context still holds.
        dc->SelectObject(previousPen);
        dc->SelectObject(previousBrush);
    }
    // GetTextExtent does not break at "\n", so this is the height of a single line. With height 20
    // and top 50, three lines start at 50, 70 and 90, which matches the height GetTextSize
    // reports.
    const int height = dc->GetTextExtent(text).cy;
    const COLORREF colour = dc->SetTextColor(RGB(0, 0, 0));
    const std::vector<CString> lines = vuivolumemeasuredraw::LinesOf(text);
    for (size_t k = 0; k < lines.size(); ++k) {
        const int y = static_cast<int>(top) + static_cast<int>(k) * height;
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(static_cast<int>(left) + 1, y + 1, lines[k]);
        dc->SetTextColor(static_cast<COLORREF>(m_font.colour));
        dc->TextOut(static_cast<int>(left), y, lines[k]);
    }
    dc->SetTextColor(colour);
    dc->SetBkMode(mode);
}

// Given a record, this draws its box; given null, it draws that of the manager's current id. In
// both cases the box appears only on the image it was put on.
void CVUIVolumeMeasure::DrawTextW(CDC* dc, const _VOLUME_MEASURE* given)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr)
        return;
    _VOLUME_MEASURE current;
    const _VOLUME_MEASURE* record = given;
    if (record == nullptr) {
        if (manager->GetCurrentVolumeMeasure(GetStudyKey(), GetSeriesKey(), manager->GetCurID(), current) == 0)
            return;
        record = &current;
    }
    if (record->volume.instanceKey != GetInstanceKey() || record->shown == 0)
        return;
    // The anchor is stored with the image, but the offset is added in view pixels, so the gap
    // stays the same at any zoom. HitTest adds the same offset and must be changed along with
    // this.
    const CVPoint3D<double> anchor = VP2IP(record->volume.points[0]);
    DrawBoxAt(dc, record->valueText, anchor.x + kBoxOffset, anchor.y + kBoxOffset);
}

// Draws the box at its dragged place. m_textWork is already in view coordinates, unlike the stored
// anchor in DrawTextW. The black rectangle goes underneath, so the text stays readable even when
// the box has no frame or fill.
void CVUIVolumeMeasure::DrawNewText(CDC* dc, const _VOLUME_MEASURE& record)
{
    const CSize size = GetTextSize(record.valueText);
    const int left = static_cast<int>(m_textWork.x + kBoxOffset);
    const int top = static_cast<int>(m_textWork.y + kBoxOffset);
    CGdiObject* previous = dc->SelectStockObject(BLACK_BRUSH);
    dc->Rectangle(left, top, left + size.cx, top + size.cy);
    DrawBoxAt(dc, record.valueText, m_textWork.x + kBoxOffset, m_textWork.y + kBoxOffset);
    dc->SelectObject(previous);
}

// Works on m_selectedId, the measurement taken hold of at the press, and not on the manager's
// current id. The record still holds the old position of the dragged end; the new one is in
// m_workPoints until the release.
void CVUIVolumeMeasure::DrawNewLine(CDC* dc)
{
    IVVolumeMeasureManager* manager = Manager();
    _VOLUME_MEASURE record;
    if (manager == nullptr ||
        manager->GetCurrentVolumeMeasure(GetStudyKey(), GetSeriesKey(), m_selectedId, record) == 0)
        return;
    Pens pens(m_line);
    const int mode = dc->SetBkMode(TRANSPARENT);
    CPen* previous = dc->SelectObject(&pens.shadow);
    if (m_pressHit >= kHitFirstEnd && m_pressHit <= kHitLastEnd) {
        const int end = m_pressHit - kHitFirstEnd;
        const int line = end / 2;
        const CVPoint3D<double>& moving = m_workPoints[end];
        // The other end of the same line stays put: for end 3 the line is 1 and the fixed point is
        // 1 - 1 = 0, its start.
        const CVPoint3D<double> fixed = VP2IP(Axis(record, line).points[1 - end % 2]);
        const int mx = static_cast<int>(moving.x), my = static_cast<int>(moving.y);
        const int fx = static_cast<int>(fixed.x), fy = static_cast<int>(fixed.y);
        dc->SelectObject(&pens.dottedShadow);
        dc->MoveTo(mx + 1, my + 1);
        dc->LineTo(fx + 1, fy + 1);
        dc->SelectObject(&pens.dotted);
        dc->MoveTo(mx, my);
        dc->LineTo(fx, fy);
        dc->SelectObject(&pens.shadow);
        DrawMovePoint(dc, moving, line, 1);
        dc->SelectObject(&pens.solid);
        DrawMovePoint(dc, moving, line, 0);
    } else if (m_pressHit == kHitBox) {
        DrawNewText(dc, record);
    }
    dc->SelectObject(previous);
    dc->SetBkMode(mode);
}

// HitTest calls this outside of painting, so it uses a context and font of its own. Empty text or
// a view without a window gives a size of 0 by 0.
CSize CVUIVolumeMeasure::GetTextSize(const CString& text)
{
    CVWnd* window = ViewWindow();
    if (text.IsEmpty() || window == nullptr || window->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CClientDC dc(window);
    const std::unique_ptr<CFont> font = MakeFont(ViewWidth());
    CFont* previous = dc.SelectObject(font.get());
    const int height = dc.GetTextExtent(text).cy;
    int width = 0;
    const std::vector<CString> lines = vuivolumemeasuredraw::LinesOf(text);
    // The lines are measured one by one, since measuring the whole text at once would add up their
    // widths.
    for (const CString& line : lines)
        width = std::max(width, static_cast<int>(dc.GetTextExtent(line).cx));
    dc.SelectObject(previous);
    return CSize(width, height * static_cast<int>(lines.size()));
}
