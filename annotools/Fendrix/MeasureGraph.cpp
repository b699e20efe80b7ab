/*
 * Computes and paints the measurement dialogs' graph and table. PaintGraph turns a base value into
 * a scale, and takes the labels and bars from that same scale so that they agree;
 * PaintGraphBuffered wraps it with an off-screen bitmap. PaintTable builds on TableArea and
 * TableColour. Both painters put back the text colour and background mode they change.
 */
#include "Fendrix/MeasureGraph.h"

#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace measuregraph {

Scale ScaleFor(double base)
{
    Scale scale;
    // Six steps span twice the base, which puts the base at mid-height: base 300 gives step 100
    // and a range of 0 to 600. Base -300 gives bottom -600 and the same step, so the range ends at
    // 0.
    scale.step = base / 3;
    if (base < 0) {
        scale.bottom = 2 * base;
        scale.step = -base / 3;
    }
    return scale;
}

std::vector<int> Labels(const Scale& scale)
{
    std::vector<int> labels;
    for (int i = 0; i <= 6; ++i)
        labels.push_back(static_cast<int>(i * scale.step + scale.bottom + 0.5));
    return labels;
}

int LabelY(const CRect& plot, int i, int textHeight)
{
    // Half the text height is taken off so that the label is centred on its level. In a plot from
    // 0 to 600 with text 20 high, label 3 starts at 290 and is centred on 300.
    return static_cast<int>(plot.bottom - textHeight / 2.0 - i * (plot.bottom - plot.top) / 6.0 + 0.5);
}

bool Bar(const CRect& plot, const Scale& scale, int i, int n, int value, CRect& bar)
{
    if (n < 1)
        return false;
    const int lo = scale.Low();
    const int hi = scale.High();
    // A value below the scale gets no bar, while one equal to the bottom gets a bar of zero
    // height.
    if (value < lo)
        return false;
    const double g = static_cast<double>(plot.right - plot.left) / n;
    // Values at or above the top fill the whole height, and so does every drawn bar when base 0
    // makes both ends equal, which also avoids dividing by zero. On a scale of 0 to 600 and a plot
    // 300 high, value 200 starts 200 below the top and is 100 tall.
    int top = plot.top;
    if (value < hi && hi != lo)
        top = plot.top + static_cast<int>(static_cast<double>(hi - value) * (plot.bottom - plot.top) / (hi - lo));
    // The clamp requires a plot whose top is not below its bottom.
    top = std::clamp(top, static_cast<int>(plot.top), static_cast<int>(plot.bottom));
    // Both edges are rounded from the same formula, so one bar's right edge is the next one's
    // left. Three bars in a width of 100 have edges at 0, 33, 67 and 100.
    bar = CRect(plot.left + static_cast<int>(i * g + 0.5), top, plot.left + static_cast<int>((i + 1) * g + 0.5),
                plot.bottom);
    return true;
}

int SampleAt(const CRect& plot, int x, int n)
{
    if (n < 1 || plot.right <= plot.left)
        return -1;
    // In a width of 100 with 3 samples, offset 50 gives sample 1. The caller must keep x inside
    // the plot: at plot.right the result is n, one past the last sample.
    return static_cast<int>(static_cast<double>(x - plot.left) * n / (plot.right - plot.left));
}

CRect TableArea(const CRect& client)
{
    return CRect(client.left + 10, client.top + 20, client.right - 10, client.bottom - 60);
}

unsigned int TableColour(int value, int lower, int upper)
{
    // The lower bound is tested first and wins if the bounds overlap. As a COLORREF holds blue in
    // its high byte, this is a light yellow and the upper colour a light magenta.
    if (value <= lower)
        return 0x50FFFF;
    if (value >= upper)
        return 0xFF50FF;
    return 0xFFFFFF;
}

int CobbPairCount(int lines)
{
    return lines < 2 ? 0 : lines * (lines - 1) / 2;
}

std::vector<CString> CobbPairTexts(int lines, const std::vector<CString>& texts)
{
    std::vector<CString> out;
    // The texts must match the pair count exactly, 6 for 4 lines; otherwise the list comes back
    // empty.
    if (lines < 2 || static_cast<int>(texts.size()) != CobbPairCount(lines))
        return out;
    for (int i = 1; i < lines; ++i)
        for (int j = i + 1; j <= lines; ++j) {
            CString item;
            // The number of items already made is the index of the next text. With 3 lines, texts
            // 0, 1 and 2 go to pairs 1 - 2, 1 - 3 and 2 - 3.
            item.Format(L"%d - %d : %s", i, j, static_cast<LPCWSTR>(texts[out.size()]));
            out.push_back(item);
        }
    return out;
}

} // namespace measuregraph


namespace measuregraph {

std::vector<Sample> SamplesOf(const std::vector<std::pair<int, int>>& pairs)
{
    std::vector<Sample> samples;
    samples.reserve(pairs.size());
    // The level is clamped before the cast, since 256 would otherwise wrap to 0.
    for (const auto& [value, level] : pairs)
        samples.push_back({value, static_cast<unsigned char>(std::clamp(level, 0, 255))});
    return samples;
}

void PaintTable(CDC& dc, const CRect& client, const std::vector<int>& values, int n, int lower, int upper)
{
    if (n < 1 || static_cast<int>(values.size()) < n * n)
        return;
    const CRect area = TableArea(client);
    const double w = static_cast<double>(area.Width()) / n;
    const double h = static_cast<double>(area.Height()) / n;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    {
        const CSelectedObject scope(dc.GetSafeHdc(), white.GetSafeHandle());
        for (int i = 0; i <= n; ++i) {
            // Each line is computed from its index, not by adding up a rounded step, so rounding
            // errors do not build up across the grid.
            const int x = static_cast<int>(i * w + area.left + 0.5);
            dc.MoveTo(x, area.top);
            dc.LineTo(x, area.bottom);
            const int y = static_cast<int>(i * h + area.top + 0.5);
            dc.MoveTo(area.left, y);
            dc.LineTo(area.right, y);
        }
    }
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.GetTextColor();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int v = values[static_cast<size_t>(j * n + i)];
            CString text;
            text.Format(L"%d", v);
            const CSize size = dc.GetTextExtent(text);
            const int left = static_cast<int>(i * w + area.left);
            // The text is centred in its cell: 16 high in a cell of 30, it starts 7 down.
            const int top = static_cast<int>(h * j + area.top) + static_cast<int>((h - size.cy) * 0.5);
            dc.SetTextColor(TableColour(v, lower, upper));
            dc.TextOut(left + (static_cast<int>(w) - size.cx) / 2, top, text);
        }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

void PaintGraph(CDC& dc, const CRect& plot, double base, const std::vector<const Sample*>& samples,
                bool labelsWithoutSamples)
{
    if (samples.empty() && !labelsWithoutSamples)
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(0, 0, 0));
    const Scale scale = ScaleFor(base);
    const std::vector<int> labels = Labels(scale);
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        CString text;
        text.Format(L"%d", labels[static_cast<size_t>(i)]);
        const CSize size = dc.GetTextExtent(text);
        // Labels are right-aligned and end 3 pixels left of the plot.
        dc.TextOut(plot.left - 3 - size.cx, LabelY(plot, i, size.cy), text);
    }
    if (!samples.empty()) {
        // Null entries count towards n, so a missing sample leaves a gap and the others keep their
        // places.
        const int n = static_cast<int>(samples.size());
        for (int i = 0; i < n; ++i) {
            CRect bar;
            if (samples[static_cast<size_t>(i)] == nullptr ||
                !Bar(plot, scale, i, n, samples[static_cast<size_t>(i)]->value, bar))
                continue;
            const unsigned char g = samples[static_cast<size_t>(i)]->grey;
            // Pen and brush share one grey, so the bar shows no separate outline.
            CPen pen(PS_SOLID, 1, RGB(g, g, g));
            CBrush brush(RGB(g, g, g));
            const CSelectedObject penScope(dc.GetSafeHdc(), pen.GetSafeHandle());
            const CSelectedObject brushScope(dc.GetSafeHdc(), brush.GetSafeHandle());
            dc.Rectangle(&bar);
        }
        CBrush black(RGB(0, 0, 0));
        // The frame is drawn last so that the bars do not cover it.
        dc.FrameRect(&plot, &black);
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

void PaintGraphBuffered(CDC& dc, const CRect& client, const CRect& plot, double base,
                        const std::vector<const Sample*>& samples, bool labelsWithoutSamples)
{
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        dc.FillSolidRect(&client, kBackground);
        PaintGraph(dc, plot, base, samples, labelsWithoutSamples);
        return;
    }
    // Declared after the bitmap and the memory context, scope is destroyed before either of them.
    const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    memory.FillSolidRect(&client, kBackground);
    PaintGraph(memory, plot, base, samples, labelsWithoutSamples);
    // The copy goes to (0, 0) and uses only the client's size, so the rectangle must start there,
    // as GetClientRect delivers it.
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

} // namespace measuregraph
