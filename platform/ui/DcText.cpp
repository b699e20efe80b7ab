// Text output and measurement in the selected font.
#include "ui/detail/GdiState.h"

#include <QFontMetrics>
#include <QStringList>

#include <cmath>
#include <cwchar>

using namespace ui::detail;

namespace {

// A null pointer gives an empty string whatever the count says. A negative count means the text
// ends at its zero character, and the length is measured here.
QString Text(LPCWSTR text, int count)
{
    if (!text) return {};
    if (count < 0) count = static_cast<int>(std::wcslen(text));
    return QString::fromWCharArray(text, count);
}

// Measuring and painting both take their font from here, so the extra spacing between characters
// counts in widths exactly as it shows on screen.
QFont FontOf(DcObj& d)
{
    QFont f = CurrentFont(d);
    if (d.a.charExtra != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, d.a.charExtra);
    return f;
}

// The escapement is kept in tenths of a degree, so 900 gives 90.0. A font handle that isn't found
// counts as level text.
double AngleOf(DcObj& d)
{
    FontObj* f = FindFont(d.a.font);
    return f ? f->lf.lfEscapement / 10.0 : 0.0;
}

int Advance(const QFontMetrics& fm, const QString& s) { return fm.horizontalAdvance(s); }

// One line of text with its top-left corner at (x, y); the character at underline (or -1) is
// underlined, the way a mnemonic prefix shows.
void PaintLine(QPainter& p, DcObj& d, const QFont& font, int x, int y, const QString& line, int underline)
{
    const QFontMetrics fm(font);
    // The opaque background covers the full advance and font height, and must go down before the
    // glyphs or it would hide them.
    if (d.a.bkMode == OPAQUE)
        p.fillRect(QRect(x, y, Advance(fm, line), fm.height()), ToQColor(d.a.bkColor));
    p.setPen(ToQColor(d.a.textColor));
    p.setFont(font);
    // Qt places text by its baseline while callers pass the top edge, so the ascent is added.
    const int baseline = y + fm.ascent();
    if (underline < 0 || underline >= line.size()) {
        p.drawText(QPoint(x, baseline), line);
        return;
    }
    // The line is drawn in three pieces: the part before, the underlined character and the rest.
    // Each piece starts where the measured advance of the one before it ends.
    const QString before = line.left(underline);
    p.drawText(QPoint(x, baseline), before);
    QFont under(font);
    under.setUnderline(true);
    p.setFont(under);
    const int ux = x + Advance(fm, before);
    p.drawText(QPoint(ux, baseline), line.mid(underline, 1));
    // The plain font must come back here, or the rest of the line would be underlined too.
    p.setFont(font);
    p.drawText(QPoint(ux + Advance(fm, line.mid(underline, 1)), baseline), line.mid(underline + 1));
}

// Removes mnemonic ampersands ("&&" stays one "&"); returns the underlined position or -1.
QString StripPrefix(const QString& s, int* underline)
{
    QString out;
    *underline = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            // The position is the output length before the character is appended, so it indexes
            // the stripped text: "E&xit" gives "Exit" and 1. With several prefixes the last one
            // wins. For "&&" the second ampersand just falls through to the append.
            if (s[i] != u'&') *underline = static_cast<int>(out.size());
        } else if (s[i] == u'&') {
            // A lone ampersand at the very end has nothing to mark and is dropped.
            continue;
        }
        out += s[i];
    }
    return out;
}

// Columns are counted in characters, not pixels. With stops of 8, "ab" and a tab gain 6 spaces,
// while a tab already on a stop gains a full 8.
QString ExpandTabs(const QString& s, int tabChars)
{
    QString out;
    for (QChar c : s) {
        if (c == u'\t') {
            const int pad = tabChars - static_cast<int>(out.size()) % tabChars;
            out += QString(pad, u' ');
        } else {
            out += c;
        }
    }
    return out;
}

// Breaks a paragraph into lines no wider than width, between words; a word wider than the
// width stands on its own line.
QStringList WrapWords(const QString& para, const QFontMetrics& fm, int width)
{
    QStringList lines;
    QString line;
    int i = 0;
    const int n = static_cast<int>(para.size());
    while (i < n) {
        // A word takes the spaces after it along, so runs of spaces inside a line survive.
        int j = i;
        while (j < n && para[j] != u' ') ++j;
        while (j < n && para[j] == u' ') ++j;
        const QString word = para.mid(i, j - i);
        const QString candidate = line + word;
        // The candidate is measured without its outer spaces, so a space hanging over the edge
        // forces no break. The test for an empty line lets an overlong word start a line instead
        // of leaving an empty one before it. If five characters fit, "aa bb cc" becomes "aa bb"
        // and "cc".
        if (!line.isEmpty() && Advance(fm, candidate.trimmed()) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
        i = j;
    }
    // The last line is added even when empty, so an empty paragraph still yields one line and
    // blank lines keep their height.
    lines << line;
    for (QString& l : lines)
        while (l.endsWith(u' ')) l.chop(1);
    return lines;
}

// Characters are dropped from the end until the rest fits together with the dots. If even the dots
// are too wide, they are returned alone and exceed the width.
QString EndEllipsis(const QString& s, const QFontMetrics& fm, int width)
{
    if (Advance(fm, s) <= width) return s;
    const QString dots = QStringLiteral("...");
    QString cut = s;
    while (!cut.isEmpty() && Advance(fm, cut + dots) > width) cut.chop(1);
    return cut + dots;
}

}  // namespace

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx)
{
    DcObj* d = FindDc(dc);
    if (!d) return FALSE;
    // Without text only the box is filled: the way a solid rectangle is drawn, often hundreds of
    // times a paint, for which a painter and a font lookup cost far more than the fill.
    if (count == 0 && rect && (options & ETO_OPAQUE) && d->a.world.isIdentity()) {
        PixelWriter w(*d);
        // If the direct fill is declined, control falls through to the painter path, which fills
        // the same rectangle.
        if (w.FillSolid(Box(rect->left, rect->top, rect->right, rect->bottom), d->a.bkColor)) {
            w.Finish();
            return TRUE;
        }
    }
    const QString s = Text(text, static_cast<int>(count));
    const QFont font = FontOf(*d);
    const QFontMetrics fm(font);
    // In this mode the caller's x and y are ignored: the text starts at the stored position, which
    // is moved past the text at the end.
    if (d->a.textAlign & TA_UPDATECP) {
        x = d->a.pos.x();
        y = d->a.pos.y();
    }
    DcPainter p(*d);
    if (!p.Ok()) return FALSE;
    p.P().setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The corners may come in either order. A QRect built from two points includes its second
    // corner, hence the minus one: edges 10 and 20 give pixels 10 to 19.
    QRect box;
    if (rect)
        box = QRect(QPoint(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)),
                    QPoint(std::max(rect->left, rect->right) - 1, std::max(rect->top, rect->bottom) - 1));
    if (rect && (options & ETO_OPAQUE)) p.P().fillRect(box, ToQColor(d->a.bkColor));
    if (rect && (options & ETO_CLIPPED)) p.P().setClipRect(box, Qt::IntersectClip);

    int width = Advance(fm, s);
    // With an advance array, the spacing comes from the caller, one entry per character, and their
    // sum replaces the font's width for alignment too.
    if (dx) {
        width = 0;
        for (int i = 0; i < s.size(); ++i) width += dx[i];
    }
    // These alignment values share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
    // contains TA_BOTTOM (8). The masked value must therefore be compared whole; testing single
    // bits would take centred text for right-aligned.
    const UINT h = d->a.textAlign & (TA_CENTER | TA_RIGHT);
    const UINT v = d->a.textAlign & TA_BASELINE;
    // The offsets lead from the reference point to the text's top-left corner. A centred text 50
    // wide starts at -25.
    const int ox = h == TA_CENTER ? -width / 2 : h == TA_RIGHT ? -width : 0;
    const int oy = v == TA_BASELINE ? -fm.ascent() : v == TA_BOTTOM ? -fm.height() : 0;

    // Moving the origin first makes the rotation turn about the reference point. The angle is
    // negated because escapement runs counter-clockwise, while Qt turns clockwise with y pointing
    // down.
    p.P().translate(x, y);
    const double angle = AngleOf(*d);
    if (angle != 0.0) p.P().rotate(-angle);
    if (dx) {
        int at = ox;
        for (int i = 0; i < s.size(); ++i) {
            PaintLine(p.P(), *d, font, at, oy, s.mid(i, 1), -1);
            at += dx[i];
        }
    } else {
        PaintLine(p.P(), *d, font, ox, oy, s, -1);
    }
    // The changed area: the text box turned about the reference point.
    const QRect local(ox, oy, width, fm.height());
    QTransform turn;
    turn.rotate(-angle);
    QRect touched = turn.mapRect(local).translated(x, y);
    // The filled box can reach beyond the text, so it has to be reported as changed as well.
    if (rect && (options & ETO_OPAQUE)) touched |= box;
    p.Touched(touched);
    // The stored position moves by the text width along the turned baseline. At 90 degrees a width
    // of 40 leaves x alone and takes 40 from y, as y grows downwards.
    if (d->a.textAlign & TA_UPDATECP) d->a.pos = QPoint(x + static_cast<int>(std::lround(width * std::cos(angle * M_PI / 180))),
                                                         y - static_cast<int>(std::lround(width * std::sin(angle * M_PI / 180))));
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // Cast to UINT and back to int in ExtTextOutW, a -1 would reach Text as a request to measure
    // the string, so negative counts are refused here.
    if (count < 0) return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// The text is prepared, split into lines and shortened before anything is measured, so a
// DT_CALCRECT call and a painting call with the same width lay out the same lines. The result is
// the distance from the rectangle's top to the bottom of the text, or 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    DcObj* d = FindDc(dc);
    if (!d || !rect || !text) return 0;
    QString s = Text(text, count);
    const QFont font = FontOf(*d);
    const QFontMetrics fm(font);
    const int lineHeight = fm.height() + ((format & DT_EXTERNALLEADING) ? fm.leading() : 0);
    const int width = rect->right - rect->left;

    // The tab size travels in the second byte of the format when DT_TABSTOP is set; otherwise it
    // is 8 characters.
    if (format & DT_EXPANDTABS) s = ExpandTabs(s, (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8);
    int underline = -1;
    if (!(format & DT_NOPREFIX)) {
        s = StripPrefix(s, &underline);
        // The ampersands are still removed, only the underline is suppressed.
        if (format & DT_HIDEPREFIX) underline = -1;
    }

    // Lines, with the underlined character tracked as (line, column).
    QStringList lines;
    int underlineLine = -1, underlineCol = -1;
    if (format & DT_SINGLELINE) {
        s.remove(u'\r');
        s.replace(u'\n', u' ');
        lines << s;
        underlineLine = underline >= 0 ? 0 : -1;
        underlineCol = underline;
    } else {
        QString norm = s;
        norm.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        int offset = 0;
        for (const QString& para : norm.split(u'\n')) {
            const QStringList wrapped = (format & DT_WORDBREAK) ? WrapWords(para, fm, width) : QStringList{para};
            int inPara = 0;
            for (const QString& l : wrapped) {
                // WrapWords trims trailing spaces, so a line's start can't be had by adding up
                // lengths; it is searched for. Starting at the end of the previous line keeps
                // repeated words from matching an earlier place.
                const int start = static_cast<int>(para.indexOf(l, inPara));
                const int at = offset + (start < 0 ? inPara : start);
                if (underline >= at && underline < at + l.size()) {
                    underlineLine = static_cast<int>(lines.size());
                    underlineCol = underline - at;
                }
                inPara = (start < 0 ? inPara : start) + static_cast<int>(l.size());
                lines << l;
            }
            offset += static_cast<int>(para.size()) + 1;
        }
    }
    // DT_PATH_ELLIPSIS cuts out the middle of a line that is too wide; the other two flags shorten
    // it at the end.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (QString& l : lines)
            l = (format & DT_PATH_ELLIPSIS) && Advance(fm, l) > width
                    ? fm.elidedText(l, Qt::ElideMiddle, width)
                    : EndEllipsis(l, fm, width);

    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, Advance(fm, l));
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    // Only the right and bottom edges are written, and the return comes before a painter exists,
    // so measuring draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int top = rect->top;
    // Vertical placement applies to single-line text only. A line of 16 in a height of 30 is
    // centred 7 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
    }

    DcPainter p(*d);
    if (!p.Ok()) return 0;
    p.P().setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect box(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    if (!(format & DT_NOCLIP)) p.P().setClipRect(box, Qt::IntersectClip);
    QRect touched;
    for (int i = 0; i < lines.size(); ++i) {
        const int w = Advance(fm, lines[i]);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        const int y = top + i * lineHeight;
        PaintLine(p.P(), *d, font, x, y, lines[i], i == underlineLine ? underlineCol : -1);
        // The extra column keeps an empty line's rectangle from being empty.
        touched |= QRect(x, y, w + 1, lineHeight);
    }
    // Clipped text can't have changed pixels outside the box, so the reported area is cut to it.
    p.Touched((format & DT_NOCLIP) ? touched : (touched & box));
    return (top - rect->top) + textHeight;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* out)
{
    DcObj* d = FindDc(dc);
    // Null text is accepted with a zero count, which yields zero width and the font's height.
    if (!d || !out || count < 0 || (!text && count > 0)) return FALSE;
    const QFontMetrics fm(FontOf(*d));
    const QString s = Text(text, count);
    *out = SIZE{Advance(fm, s), fm.height()};
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* out)
{
    DcObj* d = FindDc(dc);
    if (!d || count < 0 || (!text && count > 0)) return FALSE;
    const QFontMetrics fm(FontOf(*d));
    const QString s = Text(text, count);
    int fits = 0;
    // Each prefix is measured whole rather than by adding single characters, so kerning counts.
    // The dx entries are thus running totals, unlike the per-character advances ExtTextOutW takes.
    // The loop runs past maxExtent so that they are filled for the entire text.
    for (int i = 1; i <= s.size(); ++i) {
        const int w = Advance(fm, s.left(i));
        if (dx) dx[i - 1] = w;
        if (w <= maxExtent) fits = i;
    }
    if (fit) *fit = fits;
    if (out) *out = SIZE{Advance(fm, s), fm.height()};
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out) return FALSE;
    const QFont font = FontOf(*d);
    const QFontMetrics fm(font);
    *out = TEXTMETRICW{};
    out->tmHeight = fm.height();
    out->tmAscent = fm.ascent();
    out->tmDescent = fm.descent();
    // This is the part of the line height beyond the font's pixel size, kept from going negative.
    out->tmInternalLeading = std::max(0, fm.height() - font.pixelSize());
    out->tmExternalLeading = std::max(0, fm.leading());
    out->tmAveCharWidth = fm.averageCharWidth();
    out->tmMaxCharWidth = fm.maxWidth();
    out->tmWeight = font.weight();
    out->tmItalic = font.italic() ? 1 : 0;
    out->tmUnderlined = font.underline() ? 1 : 0;
    out->tmStruckOut = font.strikeOut() ? 1 : 0;
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFFFC;
    out->tmDefaultChar = 0x1F;
    out->tmBreakChar = 0x20;
    out->tmPitchAndFamily = font.fixedPitch() ? 0 : 1;  // the bit is set for variable pitch
    // The character set is read from the logical font in the font object; DEFAULT_CHARSET stands
    // in when none is found.
    FontObj* f = FindFont(d->a.font);
    out->tmCharSet = f ? f->lf.lfCharSet : DEFAULT_CHARSET;
    out->tmDigitizedAspectX = out->tmDigitizedAspectY = 96;
    return TRUE;
}

int GetTextFaceW(HDC dc, int count, LPWSTR out)
{
    DcObj* d = FindDc(dc);
    if (!d) return 0;
    const QString face = CurrentFont(*d).family();
    const std::wstring w = face.toStdWString();
    // A null buffer asks for the size needed, terminator included; the copying call below returns
    // the length without it.
    if (!out) return static_cast<int>(w.size()) + 1;
    // One place is kept for the terminator: with a count of 5, "Arial" becomes "Aria" and 4 is
    // returned. A count of 0 makes n negative, and nothing is written.
    const int n = std::min<int>(count - 1, static_cast<int>(w.size()));
    if (n < 0) return 0;
    std::wmemcpy(out, w.c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
    return n;
}

DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabs, const INT* tabStops)
{
    DcObj* d = FindDc(dc);
    if (!d || !text) return 0;
    const QFontMetrics fm(FontOf(*d));
    // A single tab stop serves as the distance between repeated stops; otherwise they lie eight
    // average characters apart.
    const int step = tabs == 1 && tabStops ? tabStops[0] : 8 * fm.averageCharWidth();
    int x = 0;
    for (QChar c : Text(text, count)) {
        // A tab moves to the next multiple of the step, even from a stop: with a step of 64, both
        // 64 and 70 go to 128. A step of zero or less gives tabs no width.
        if (c == u'\t') x = step > 0 ? (x / step + 1) * step : x;
        else x += fm.horizontalAdvance(c);
    }
    // The width goes in the low word and the height in the high word, so each is cut to 16 bits.
    return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(fm.height()));
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* out)
{
    DcObj* d = FindDc(dc);
    if (!d || !out || last < first) return FALSE;
    const QFontMetrics fm(FontOf(*d));
    // Both ends of the range are included, so the caller's array needs last - first + 1 entries.
    for (UINT c = first; c <= last; ++c) out[c - first] = fm.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    return TRUE;
}
