// The pixel statistics of an area measurement and the CSV table of its pixel values: which
// pixels of a frame a region counts, their minimum, maximum, mean, standard deviation and sum
// (rescaled when the image is shown rescaled), the text block of the measurement's box, the
// value/level pairs of the histogram and the exported table. Shared by the area tools.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CVROIRegion;

class FENDRIX_EXPORT CVROIStatistics {
public:
    // The whole image bounds of two image points, cut toward zero.
    struct Bounds {
        int xmin = 0;
        int ymin = 0;
        int xmax = 0;
        int ymax = 0;
    };
    // The first and last column and row a shape counts and prints (both included).
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = -1;
        int y1 = -1;
    };
    // A frame's stored pixels as the view lends them.
    struct Pixels {
        int bytesPerPixel = 0;
        const void* data = nullptr;
        int width = 0;
        int height = 0;
        int isSigned = 0;
        // A lent value is storedIntercept + storedSlope x the stored one (frames the loader keeps
        // rescaled); the export writes stored values.
        double storedSlope = 1.0;
        double storedIntercept = 0.0;
    };
    // The display table of the view: one byte per stored value from tableStart on.
    struct Table {
        const unsigned char* levels = nullptr;
        int size = 0;
        int start = 0;
    };
    // Which pixels of the box belong to the shape; null for every pixel of the box.
    using RegionTest = bool (*)(const void* shape, int x, int y);

    static constexpr int kNoMinimum = 1000000;
    static constexpr int kNoMaximum = -1000000;

    static Bounds BoundsOf(const CVPoint3D<double>& a, const CVPoint3D<double>& b);
    // The rectangle's half-open box: columns xmin .. xmax - 1, rows ymin .. ymax - 1.
    static Box RectangleBox(const Bounds& bounds);
    static bool InsideImage(const Box& box, int width, int height);
    // 1 or 2 bytes a sample; wider (colour) frames have no statistics.
    static bool HasValues(const Pixels& pixels);
    // The lent value at (x, y) of an in-image pixel.
    static int StoredValue(const Pixels& pixels, int x, int y);
    // The value as stored in the file: the lent value taken back through the loader's rescale.
    static long long FileValue(const Pixels& pixels, int x, int y);

    // Counts the box's in-image pixels (those of the shape when a test is given) into the
    // statistics and, with keepHistogram, the histogram pairs. The counted number.
    long long Count(const Pixels& pixels, const Box& box, const Table& table, RegionTest test, const void* shape,
                    bool keepHistogram);
    // The same for the pixels of an elliptic or polygonal region within the box.
    long long Count(const Pixels& pixels, const Box& box, const Table& table, const CVROIRegion& region,
                    bool keepHistogram);
    // The values (and the histogram pairs) as the image shows them: b + m * v.
    void Rescale(double slope, double intercept);
    // "Min : %d\nMax : %d\nAvg : %.2f\nSD : %.2f\nSum : %.0f"; empty when nothing was counted.
    CString Text() const;

    long long GetCount() const { return m_count; }
    // As shown (rescaled); the no-value marks before anything was counted.
    int GetMinimum() const;
    int GetMaximum() const;
    double GetMean() const;
    double GetStdDev() const;
    double GetSum() const;
    const std::vector<std::pair<int, int>>& GetHistogram() const { return m_histogram; }

    // The export table: the region's corners, the shown text, then a row per image row of the
    // box with the stored values ("," for a pixel outside the image or the shape); lines end
    // with "\n". Empty without values.
    static CString CSVText(const CString& shown, const Pixels& pixels, const Box& box, RegionTest test,
                           const void* shape);
    static CString CSVText(const CString& shown, const Pixels& pixels, const Box& box, const CVROIRegion& region);
    // Asks for a file (initial name option 12124 of "OPTION", written back) and writes the
    // text with CR LF line ends: 2 written, 0 cancelled, -1 failed (traced under the caller's
    // class name).
    static int SaveCSV(const CString& text, LPCWSTR className);

private:
    // Fills the row's mask (1 counted) for columns x0 .. x1 of row y.
    using RowMask = std::function<void(int y, int x0, int x1, std::vector<unsigned char>& mask)>;
    long long CountRows(const Pixels& pixels, const Box& box, const Table& table, const RowMask& rows,
                        bool keepHistogram);
    static CString CSVRows(const CString& shown, const Pixels& pixels, const Box& box, const RowMask& rows);
    static RowMask TestRows(RegionTest test, const void* shape);
    void Add(int value, int level, bool keepHistogram);

    long long m_count = 0;
    int m_minimum = kNoMinimum;
    int m_maximum = kNoMaximum;
    // Sums of the stored values less the first counted one, exact in 64 bits, so that the
    // deviation carries no cancellation error.
    int m_shift = 0;
    std::int64_t m_shiftedSum = 0;
    std::int64_t m_shiftedSquares = 0;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    std::vector<std::pair<int, int>> m_histogram;
};
