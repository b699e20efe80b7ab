/*
 * Scans the pixels of a region into running totals, derives minimum, maximum, mean, deviation and
 * sum from them, and writes the results as text or CSV. The Count and CSVText overloads turn their
 * shape into a row-mask function, so one counting loop and one export loop serve both a point test
 * and a CVROIRegion. The totals stay in raw sample units; Rescale only sets the slope and
 * intercept that the getters apply. Repeated Count calls add to the same totals, while the
 * histogram holds the last call alone.
 */
#include "Fendrix/VROIStatistics.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VROIRegion.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "base/StdioFile.h"
#include "ui/FileDialog.h"

#include <algorithm>
#include <cmath>

namespace vroistatistics {

template <typename Sample>
const Sample* RowOf(const CVROIStatistics::Pixels& pixels, int y)
{
    // The offset counts samples, not bytes, and assumes rows packed without padding. Widening
    // before the multiplication keeps large images from overflowing an int.
    return static_cast<const Sample*>(pixels.data) +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width);
}

int LevelOf(const CVROIStatistics::Table& table, int value)
{
    const int offset = value - table.start;
    if (table.levels == nullptr)
        return offset;
    if (table.size <= 0)
        return 0;
    // Values outside the table take its nearest end: with start -1024 and size 4096, value 5000
    // has offset 6024 and reads entry 4095.
    return table.levels[std::clamp(offset, 0, table.size - 1)];
}

// The box cut to the image.
CVROIStatistics::Box CutToImage(const CVROIStatistics::Box& box, int width, int height)
{
    CVROIStatistics::Box cut;
    // Both ends are inclusive. A box wholly off the image comes out with an end before its start,
    // which CountRows tests for.
    cut.x0 = std::max(box.x0, 0);
    cut.y0 = std::max(box.y0, 0);
    cut.x1 = std::min(box.x1, width - 1);
    cut.y1 = std::min(box.y1, height - 1);
    return cut;
}

CString SaveInitialName(CVProperties* options)
{
    CString path;
    if (options == nullptr || options->GetProperty(corbant::kOptionCsvSavePath, &path, nullptr) != 2 || path.IsEmpty())
        path = L"*.csv";
    return path;
}

} // namespace vroistatistics

CVROIStatistics::Bounds CVROIStatistics::BoundsOf(const CVPoint3D<double>& a, const CVPoint3D<double>& b)
{
    Bounds bounds;
    // The cast cuts toward zero, so 10.9 becomes 10 and -0.5 becomes 0.
    bounds.xmin = static_cast<int>(std::min(a.x, b.x));
    bounds.xmax = static_cast<int>(std::max(a.x, b.x));
    bounds.ymin = static_cast<int>(std::min(a.y, b.y));
    bounds.ymax = static_cast<int>(std::max(a.y, b.y));
    return bounds;
}

CVROIStatistics::Box CVROIStatistics::RectangleBox(const Bounds& bounds)
{
    // The right and bottom edges are left out: bounds 10 to 20 give columns 10 to 19, and equal
    // bounds give an empty box.
    return Box{bounds.xmin, bounds.ymin, bounds.xmax - 1, bounds.ymax - 1};
}

bool CVROIStatistics::InsideImage(const Box& box, int width, int height)
{
    return box.x0 >= 0 && box.y0 >= 0 && box.x1 < width && box.y1 < height;
}

bool CVROIStatistics::HasValues(const Pixels& pixels)
{
    // StoredValue checks neither pointer, size nor coordinates, so callers must pass this test and
    // stay within the image first.
    return pixels.data != nullptr && pixels.width > 0 && pixels.height > 0 &&
           (pixels.bytesPerPixel == 1 || pixels.bytesPerPixel == 2);
}

int CVROIStatistics::StoredValue(const Pixels& pixels, int x, int y)
{
    // Single-byte samples are read unsigned whatever isSigned says.
    if (pixels.bytesPerPixel == 1)
        return vroistatistics::RowOf<unsigned char>(pixels, y)[x];
    if (pixels.isSigned != 0)
        return vroistatistics::RowOf<std::int16_t>(pixels, y)[x];
    return vroistatistics::RowOf<std::uint16_t>(pixels, y)[x];
}

long long CVROIStatistics::FileValue(const Pixels& pixels, int x, int y)
{
    const int value = StoredValue(pixels, x, y);
    if (pixels.storedSlope == 1.0 && pixels.storedIntercept == 0.0)
        return value;
    // A zero slope cannot be inverted, so the value is returned as it is.
    if (pixels.storedSlope == 0.0)
        return value;
    // Undoes value = stored * slope + intercept: with slope 2 and intercept -1024, -1000 goes back
    // to 12.
    return std::llround((value - pixels.storedIntercept) / pixels.storedSlope);
}

void CVROIStatistics::Add(int value, int level, bool keepHistogram)
{
    // The first sample becomes the origin of the sums and must stay fixed while they are in use.
    // Small differences keep the squares small and exact: 1000, 1002, 1004 give shift 1000, sum 6
    // and squares 20.
    if (m_count == 0)
        m_shift = value;
    m_minimum = std::min(m_minimum, value);
    m_maximum = std::max(m_maximum, value);
    const std::int64_t d = static_cast<std::int64_t>(value) - m_shift;
    m_shiftedSum += d;
    m_shiftedSquares += d * d;
    ++m_count;
    if (keepHistogram)
        m_histogram.emplace_back(value, level);
}

CVROIStatistics::RowMask CVROIStatistics::TestRows(RegionTest test, const void* shape)
{
    return [test, shape](int y, int x0, int x1, std::vector<unsigned char>& mask) {
        // Needs x1 >= x0. With no test the row stays fully marked, which is how a plain rectangle
        // is counted. The returned function keeps the bare shape pointer, so the shape must
        // outlive it.
        mask.assign(static_cast<std::size_t>(x1 - x0 + 1), 1);
        if (test == nullptr)
            return;
        for (int x = x0; x <= x1; ++x)
            mask[static_cast<std::size_t>(x - x0)] = test(shape, x, y) ? 1 : 0;
    };
}

long long CVROIStatistics::Count(const Pixels& pixels, const Box& box, const Table& table, RegionTest test,
                                 const void* shape, bool keepHistogram)
{
    return CountRows(pixels, box, table, TestRows(test, shape), keepHistogram);
}

long long CVROIStatistics::Count(const Pixels& pixels, const Box& box, const Table& table, const CVROIRegion& region,
                                 bool keepHistogram)
{
    return CountRows(
        pixels, box, table,
        [&region](int y, int x0, int x1, std::vector<unsigned char>& mask) { region.FillRow(y, x0, x1, mask); },
        keepHistogram);
}

long long CVROIStatistics::CountRows(const Pixels& pixels, const Box& box, const Table& table, const RowMask& rows,
                                     bool keepHistogram)
{
    // Cleared before the early returns, so a call that counts nothing leaves no pairs from an
    // earlier one.
    m_histogram.clear();
    if (!HasValues(pixels))
        return 0;
    const Box cut = vroistatistics::CutToImage(box, pixels.width, pixels.height);
    if (cut.x1 < cut.x0 || cut.y1 < cut.y0)
        return 0;
    if (keepHistogram)
        m_histogram.reserve(static_cast<std::size_t>(cut.x1 - cut.x0 + 1) *
                            static_cast<std::size_t>(cut.y1 - cut.y0 + 1));
    // The totals may already hold earlier calls, so the result is the difference: the pixels this
    // call added.
    const long long before = m_count;
    std::vector<unsigned char> mask;
    for (int y = cut.y0; y <= cut.y1; ++y) {
        rows(y, cut.x0, cut.x1, mask);
        for (int x = cut.x0; x <= cut.x1; ++x) {
            if (mask[static_cast<std::size_t>(x - cut.x0)] == 0)
                continue;
            const int value = StoredValue(pixels, x, y);
            Add(value, keepHistogram ? vroistatistics::LevelOf(table, value) : 0, keepHistogram);
        }
    }
    return m_count - before;
}

void CVROIStatistics::Rescale(double slope, double intercept)
{
    m_slope = slope;
    m_intercept = intercept;
    // The pairs are rewritten in place, cut to integers, while the totals stay raw. Rescale
    // therefore belongs after Count, once for each histogram.
    for (auto& pair : m_histogram)
        pair = {static_cast<int>(intercept + pair.first * slope), static_cast<int>(pair.second * slope + intercept)};
}

int CVROIStatistics::GetMinimum() const
{
    if (m_count == 0)
        return kNoMinimum;
    // A falling slope turns the stored maximum into the shown minimum.
    return static_cast<int>(m_intercept + (m_slope < 0 ? m_maximum : m_minimum) * m_slope);
}

int CVROIStatistics::GetMaximum() const
{
    if (m_count == 0)
        return kNoMaximum;
    // With slope -1 and intercept 100, stored values 10 to 50 are shown as 50 to 90, so the
    // extremes change places.
    return static_cast<int>(m_intercept + (m_slope < 0 ? m_minimum : m_maximum) * m_slope);
}

double CVROIStatistics::GetMean() const
{
    if (m_count == 0)
        return 0.0;
    const double raw = m_shift + static_cast<double>(m_shiftedSum) / static_cast<double>(m_count);
    return m_slope * raw + m_intercept;
}

double CVROIStatistics::GetStdDev() const
{
    // The divisor is n - 1, which a single sample would make zero.
    if (m_count < 2)
        return 0.0;
    const double n = static_cast<double>(m_count);
    const double s = static_cast<double>(m_shiftedSum);
    // For 1000, 1002, 1004 this is 20 - 36 / 3 = 8, and the deviation is the root of 8 / 2, which
    // is 2. The intercept moves values without spreading them, so only the size of the slope
    // matters below.
    const double spread = static_cast<double>(m_shiftedSquares) - s * s / n;
    return std::fabs(m_slope) * std::sqrt(std::max(spread, 0.0) / (n - 1.0));
}

double CVROIStatistics::GetSum() const
{
    const double n = static_cast<double>(m_count);
    const double raw = static_cast<double>(m_shift) * n + static_cast<double>(m_shiftedSum);
    // The intercept counts once for each sample: 1000, 1002, 1004 with slope 1 and intercept -1024
    // sum to 3006 - 3072 = -66.
    return m_intercept * n + m_slope * raw;
}

CString CVROIStatistics::Text() const
{
    CString text;
    if (m_count == 0)
        return text;
    text.Format(L"Min : %d\nMax : %d\nAvg : %.2f\nSD : %.2f\nSum : %.0f", GetMinimum(), GetMaximum(), GetMean(),
                GetStdDev(), GetSum());
    return text;
}

CString CVROIStatistics::CSVText(const CString& shown, const Pixels& pixels, const Box& box, RegionTest test,
                                 const void* shape)
{
    return CSVRows(shown, pixels, box, TestRows(test, shape));
}

CString CVROIStatistics::CSVText(const CString& shown, const Pixels& pixels, const Box& box, const CVROIRegion& region)
{
    return CSVRows(shown, pixels, box, [&region](int y, int x0, int x1, std::vector<unsigned char>& mask) {
        region.FillRow(y, x0, x1, mask);
    });
}

CString CVROIStatistics::CSVRows(const CString& shown, const Pixels& pixels, const Box& box, const RowMask& rows)
{
    CString text;
    if (!HasValues(pixels))
        return text;
    CString measures = shown;
    // Each "name : value" line becomes two cells, and each new line starts two cells in, below the
    // corner rows: "SD : 2.00" ends as "StdDev , 2.00".
    measures.Replace(L":", L",");
    measures.Replace(L"\n", L"\n,,");
    measures.Replace(L"SD", L"StdDev");
    text.Format(L"ROI Information\n\n,,Left-Top,(%d %d)\n,,Right-Bottom,(%d %d)\n,,", box.x0, box.y0, box.x1, box.y1);
    text += measures + L"\n,,";
    CString cell;
    for (int x = box.x0; x <= box.x1; ++x) {
        cell.Format(L"%d,", x);
        text += cell;
    }
    text += L"\n";
    std::vector<unsigned char> mask;
    for (int y = box.y0; y <= box.y1; ++y) {
        cell.Format(L"%d,,", y);
        text += cell;
        // The box is exported uncut so that columns match the heading; cells off the image stay
        // empty. The mask is not refilled for a row off the image, so rowInside must be tested
        // before the mask is read.
        const bool rowInside = y >= 0 && y < pixels.height;
        if (rowInside && box.x1 >= box.x0)
            rows(y, box.x0, box.x1, mask);
        for (int x = box.x0; x <= box.x1; ++x) {
            if (!rowInside || x < 0 || x >= pixels.width || mask[static_cast<std::size_t>(x - box.x0)] == 0) {
                text += L",";
                continue;
            }
            cell.Format(L"%lld,", FileValue(pixels, x, y));
            text += cell;
        }
        text += L"\n";
    }
    return text;
}

// Returns 0 when the dialog is cancelled, -1 when the text is empty or the file cannot be written,
// and 2 once it is saved.
int CVROIStatistics::SaveCSV(const CString& text, LPCWSTR className)
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    const CString initial = vroistatistics::SaveInitialName(options);
    // The extension without its wildcard: a name typed without one gets ".csv", not ".*.csv".
    CFileDialog dialog(FALSE, L"csv", initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK)
        return 0;
    CString path = dialog.GetPathName();
    if (options != nullptr) {
        // The path is remembered before anything is written, so it is offered again even after a
        // failed save.
        options->SetProperty(corbant::kOptionCsvSavePath, &path, nullptr);
        options->UpdatePropertyXML();
    }
    if (text.IsEmpty())
        return -1;
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ZeltoTraceEx(L"[%s::ExportCSV] File open failed\n", className);
        return -1;
    }
    try {
        file.WriteString(text);
        // Closing flushes buffered text and can fail as well, so it belongs inside the try.
        file.Close();
    } catch (...) {
        ZeltoTraceEx(L"[%s::ExportCSV] File write failed\n", className);
        return -1;
    }
    return 2;
}
