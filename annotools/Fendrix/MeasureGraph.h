// The arithmetic of the measurement dialogs' pictures: the bar graph of the profile and the
// histogram (its scale, labels and bars), the profile's pointed sample, the table's cells and
// value colours, and the pair list of the multiple Cobb angle.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "base/CString.h"
#include "ui/Rect.h"

#include <utility>
#include <vector>

namespace measuregraph {

// The scale's bottom value and step for a base value: bottom 0, step b / 3; a negative base
// gives bottom 2b and step -b / 3.
struct Scale {
    double bottom = 0.0;
    double step = 0.0;
    int Low() const { return static_cast<int>(bottom + 0.5); }
    int High() const { return static_cast<int>(bottom + 6 * step + 0.5); }
};
FENDRIX_EXPORT Scale ScaleFor(double base);
// The seven label values from the bottom up.
FENDRIX_EXPORT std::vector<int> Labels(const Scale& scale);
// The y of label i for a text height.
FENDRIX_EXPORT int LabelY(const CRect& plot, int i, int textHeight);
// Sample i of n as a bar; false when it is below the scale and not drawn.
FENDRIX_EXPORT bool Bar(const CRect& plot, const Scale& scale, int i, int n, int value, CRect& bar);
// The sample under a pointer x inside the plot: the bar that holds it, -1 without samples.
FENDRIX_EXPORT int SampleAt(const CRect& plot, int x, int n);

// The table's grid area in a client rectangle and one cell of an n x n grid.
FENDRIX_EXPORT CRect TableArea(const CRect& client);
// Text colour of a table value: white between the bounds, 0x50FFFF at or below the lower,
// 0xFF50FF at or above the upper.
FENDRIX_EXPORT unsigned int TableColour(int value, int lower, int upper);

// The pairs of lines (i, j), i < j, both from 1, in list order, each "i - j : text".
FENDRIX_EXPORT std::vector<CString> CobbPairTexts(int lines, const std::vector<CString>& texts);
FENDRIX_EXPORT int CobbPairCount(int lines);

} // namespace measuregraph

class CDC;

namespace measuregraph {

// One sample of a profile or histogram: its value and the grey level of its bar.
struct Sample {
    int value = 0;
    unsigned char grey = 0;
};

constexpr unsigned int kBackground = 0x856F6C;

// Samples of value/level pairs, the level kept within 0 to 255.
FENDRIX_EXPORT std::vector<Sample> SamplesOf(const std::vector<std::pair<int, int>>& pairs);

// The n x n grid and its values (row by row) in the client area; n below 1 draws nothing.
FENDRIX_EXPORT void PaintTable(CDC& dc, const CRect& client, const std::vector<int>& values, int n, int lower,
                               int upper);

// The graph in the plot with a base value: labels (when asked), and bars and frame when there
// are samples.
FENDRIX_EXPORT void PaintGraph(CDC& dc, const CRect& plot, double base, const std::vector<const Sample*>& samples,
                               bool labelsWithoutSamples);
// The client area on the background with the graph, drawn off screen first so that a repaint
// does not flicker (straight onto dc when no buffer can be made).
FENDRIX_EXPORT void PaintGraphBuffered(CDC& dc, const CRect& client, const CRect& plot, double base,
                                       const std::vector<const Sample*>& samples, bool labelsWithoutSamples);

} // namespace measuregraph
