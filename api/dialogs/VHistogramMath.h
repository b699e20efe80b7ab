// The measures of the histogram dialog: statistics of a selected value range, the axis step,
// the scale functions of the bars and the mapping between values and plot columns. A zero
// span (one value only) puts that value in the middle of the plot.
#pragma once

#include "api/host/CorbantExport.h"

struct _SEG_INFO_HISTOGRAM;

struct HistogramSelection {
    long long count = 0;
    int lowest = 0;
    int highest = 0;
    double average = 0;   // 0 when nothing is counted
    double deviation = 0; // 0 when nothing is counted
    double volume = 0;    // mm^3
    double share = 0;     // percent of the record's counted voxels
};

class CORBANT_EXPORT CVHistogramMath {
public:
    // Over the stored values first..last (clamped to the record's bins).
    static HistogramSelection Select(const _SEG_INFO_HISTOGRAM& record, int first, int last);
    // The step between axis ticks for a span of values.
    static int TickStep(int span);
    // The bar height function of a scale mode (0 normal, 1 root, 2 log10, 3 normal).
    static double Scaled(int mode, double count);
    // The bar of a count against the reference count that fills the height; capped.
    static int BarHeight(int mode, double count, double reference, int height);
    // The column of a value in a bar area from left, width pixels wide.
    static int ColumnOf(int value, int minValue, int span, int left, int width);
    // The value under a column; the right marker rounds, the left one truncates.
    static int ValueAt(int x, int minValue, int span, int left, int width, bool round);
};
