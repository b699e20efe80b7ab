// The statistics of the current object (bit 0x02, not protected 0x08) in the shown slice.
#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VTextBox.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/segmentation/VSegmentInfo.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {
constexpr unsigned char kAnalysisObjectBit = 0x02;
constexpr unsigned char kAnalysisProtectedBit = 0x08;

struct AnalysisSums {
    double count = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    int minimum = 0;
    int maximum = 0;
};

template <typename Pixel>
AnalysisSums SumObjectPixels(const Pixel* pixels, const unsigned char* mask, std::size_t count, int lower, int upper)
{
    AnalysisSums sums;
    sums.minimum = upper;
    sums.maximum = lower;
    for (std::size_t i = 0; i < count; ++i) {
        if ((mask[i] & kAnalysisObjectBit) == 0 || (mask[i] & kAnalysisProtectedBit) != 0)
            continue;
        const int value = pixels[i];
        if (value < lower)
            continue;
        sums.count += 1.0;
        sums.sum += value;
        sums.squares += static_cast<double>(static_cast<std::int64_t>(value) * value);
        sums.minimum = std::min(sums.minimum, value);
        sums.maximum = std::max(sums.maximum, value);
    }
    return sums;
}

// The slice image's pixel in millimetres, a column's step and a row's: the image's pixels carried
// through the volume's voxels (10059 maps voxels to them). A reformatted slice has its own
// pixels, resampled from the volume at the reslice's scale; a 2D image's are the volume's
// slices' own. Without a matrix (identity) the volume's slice pixel.
void SlicePixelSpacing(const CVMatrix4D& volumeToRaw, const CVVolumeData& volume, double& across, double& down)
{
    across = volume.GetPixelSpace();
    down = volume.GetRowSpace();
    CVMatrix4D rawToVolume;
    if (volumeToRaw.TryInverse(rawToVolume) == 0)
        return;
    const auto millimetres = [&](double x, double y) {
        const CVVect4D v = rawToVolume.TransformVect3D(CVVect4D(x, y, 0.0, 0.0));
        const double dx = v.x * volume.GetPixelSpace(), dy = v.y * volume.GetRowSpace(),
                     dz = v.z * volume.GetSliceInterval();
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    const double column = millimetres(1.0, 0.0), row = millimetres(0.0, 1.0);
    if (std::isfinite(column) && std::isfinite(row) && column > 0.0 && row > 0.0) {
        across = column;
        down = row;
    }
}
} // namespace

void CVUIBasicSegmentManager::CallAnalysisCalculator()
{
    std::fill(std::begin(m_statistics), std::end(m_statistics), 0.0);
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return;
    const int slot = GetSlot();
    _IMAGE_2D image;
    GetImage(&image, GetFUIndex(), slot);
    const std::unique_ptr<unsigned char[]> pixels(static_cast<unsigned char*>(image.pixels));
    if (!pixels)
        return;
    ZeltoTraceEx(L"[SEG_LOCK] CVUIBasicSegmentManager::CallAnalysisCalculator");
    unsigned char* mask = nullptr;
    int size[2] = {0, 0};
    param->GetParam(ViewSlotId(corbant::kImage2DByteMask), &mask, size);
    if (mask == nullptr) {
        ZeltoTraceEx(L"[SEG_UNLOCK] NULL");
        return;
    }
    CVDataUnit* unit = GetDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (size[0] == image.width && size[1] == image.height && image.width > 0 && image.height > 0 && volume != nullptr &&
        (image.bytesPerPixel == 1 || image.bytesPerPixel == 2)) {
        const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        const int lower = volume->GetMinValue();
        const int upper = volume->GetMaxValue();
        const AnalysisSums sums =
            image.bytesPerPixel == 1
                ? SumObjectPixels(pixels.get(), mask, count, lower, upper)
                : SumObjectPixels(reinterpret_cast<const std::int16_t*>(pixels.get()), mask, count, lower, upper);
        // A pixel of the image the pixels were counted on: a column's width by a row's height.
        double across = 0.0, down = 0.0;
        SlicePixelSpacing(ViewMatrix(corbant::kImage2DVolumeToRaw), *volume, across, down);
        const double pixelArea = across * down;
        m_statistics[kMinimum] = sums.minimum;
        m_statistics[kMaximum] = sums.maximum;
        if (sums.count > 0.0) {
            const double mean = sums.sum / sums.count;
            m_statistics[kMean] = mean;
            m_statistics[kDeviation] = std::sqrt(std::max(0.0, sums.squares / sums.count - mean * mean));
            m_statistics[kArea] = sums.count * pixelArea;
        }
        // The pixels counted and their size, for the traces of a run under test.
        ZeltoTraceEx(L"segment statistics %d %.0f %.6f %.6f %.4f\n", GetSlot(), sums.count, across, down,
                     m_statistics[kArea]);
    }
    ZeltoTraceEx(L"[SEG_UNLOCK] CVUIBasicSegmentManager::CallAnalysisCalculator");
    param->SetParam(ViewSlotId(corbant::kImage2DByteMaskRelease), nullptr, nullptr);
}

CString CVUIBasicSegmentManager::MakeAnalysis2Text()
{
    CString name;
    if (GetView() != nullptr)
        GetView()->GetFUName(name);
    CString text;
    // A reformatted slice's pixels are resampled from the volume: its area counts them whole.
    if (name != L"2D")
        text = L"(Approximated)\r\n";
    CString line;
    line.Format(L"Area : %.2f mm\u00B2\r\n", m_statistics[kArea]);
    text += line;
    line.Format(L"Min : %.2f\r\n", m_statistics[kMinimum]);
    text += line;
    line.Format(L"Max : %.2f\r\n", m_statistics[kMaximum]);
    text += line;
    line.Format(L"Avg : %.2f\r\n", m_statistics[kMean]);
    text += line;
    line.Format(L"SD : %.2f\r\n", m_statistics[kDeviation]);
    text += line;
    return text;
}

namespace {

// The smallest line that stays legible beside the cell's other small texts.
constexpr int kSmallestLine = 7;

// Makes `font` the DC's font at the largest height whose lines, with the shadow's pixel, fit
// `room` view pixels, when the DC's own font does not fit; false when it fits, or when not even
// the smallest line would.
bool FitTextFont(CDC* dc, const CString& text, int room, CFont& font)
{
    const int lines = static_cast<int>(CVTextBox::SplitLines(text).size());
    SIZE whole{0, 0};
    if (lines == 0 || room <= 0 ||
        !::GetTextExtentPoint32W(dc->GetSafeHdc(), text.GetString(), text.GetLength(), &whole) ||
        lines * whole.cy + 1 <= room)
        return false;
    LOGFONTW face{};
    CFont* current = dc->GetCurrentFont();
    if (current == nullptr || current->GetLogFont(&face) == 0)
        return false;
    for (int height = (room - 1) / lines; height >= kSmallestLine; --height) {
        face.lfHeight = height;
        face.lfWidth = 0;
        CFont trial;
        if (!trial.CreateFontIndirect(&face))
            return false;
        CFont* previous = dc->SelectObject(&trial);
        const BOOL measured =
            ::GetTextExtentPoint32W(dc->GetSafeHdc(), text.GetString(), text.GetLength(), &whole);
        dc->SelectObject(previous);
        if (measured && lines * whole.cy + 1 <= room) {
            font.Attach(trial.Detach());
            return true;
        }
    }
    return false;
}

} // namespace

void CVUIBasicSegmentManager::DrawInformation(CDC* dc)
{
    if (dc == nullptr)
        return;
    if (m_statistics[kArea] == 0.0) {
        m_textBox.right = -1;
        m_textBox.bottom = -1;
        m_textBoxFlag = 0;
        return;
    }
    const COLORREF colour = m_textBoxFlag != 0 ? m_selectedColour : m_textColour;
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    HGDIOBJ oldBrush = dc->SelectObject(::GetStockObject(NULL_BRUSH));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->GetTextColor();
    const CString text = MakeAnalysis2Text();
    // A reformatted cell too short for the text between its own texts gets it in a smaller font.
    CFont smaller;
    CFont* oldFont = nullptr;
    int band = 0, topBand = 0;
    if (m_view != nullptr && m_view->GetPosition().Height() > 0 && CellTextBands(band, topBand)) {
        const int room = m_view->GetPosition().Height() - band - topBand;
        if (FitTextFont(dc, text, room, smaller))
            oldFont = dc->SelectObject(&smaller);
    }
    // Placed first, so that not even the first drawing reaches past the view into a neighbour.
    PlaceTextBox(dc, text);
    const RECT placed = m_textBox;
    // A one-pixel black shadow under the text: both drawn from the place found, so that the
    // text stands on its shadow.
    dc->SetTextColor(RGB(0, 0, 0));
    DrawTextValue(dc, 1, text);
    m_textBox = placed;
    dc->SetTextColor(colour);
    DrawTextValue(dc, 0, text);
    dc->SetTextColor(oldText);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CVUIBasicSegmentManager::DrawTextValue(CDC* dc, int offset, const CString& text)
{
    if (dc == nullptr || text.IsEmpty())
        return;
    SIZE whole{0, 0};
    if (!::GetTextExtentPoint32W(dc->GetSafeHdc(), text.GetString(), text.GetLength(), &whole) || whole.cy <= 0)
        return;
    const int lineHeight = whole.cy;
    const CVPoint3D<double> corner = VP2IP(CVPoint3D<double>(m_textBox.left, m_textBox.top, 0));
    const int x = static_cast<int>(std::lround(corner.x)), y = static_cast<int>(std::lround(corner.y));
    int right = x, bottom = y;
    int k = 0;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.Remove(L'\r');
        if (!line.IsEmpty()) {
            const CSize extent = dc->GetTextExtent(line);
            RECT r{x + offset, y + k * lineHeight + offset, 0, 0};
            r.right = r.left + extent.cx + offset;
            r.bottom = r.top + lineHeight + offset;
            dc->DrawText(line, &r, DT_NOCLIP);
            right = std::max(right, static_cast<int>(r.right));
            bottom = std::max(bottom, static_cast<int>(r.bottom));
            ++k;
        }
        start = end + 1;
    }
    const CVPoint3D<double> topLeft = IP2VP(CVPoint3D<double>(x, y, 0));
    const CVPoint3D<double> bottomRight = IP2VP(CVPoint3D<double>(right, bottom, 0));
    // Where each pass drew, and the cell it belongs to, for the traces of a run under test.
    const CRect cell = m_view != nullptr ? m_view->GetPosition() : CRect();
    int band = 0, topBand = 0;
    CellTextBands(band, topBand);
    ZeltoTraceEx(L"segment statistics box %d %d %d %d %d %d in %d %d %d %d bands %d %d\n", GetSlot(), offset, x, y,
                 right, bottom, cell.left, cell.top, cell.right, cell.bottom, topBand, band);
    RECT box{SegRoundCoordinate(topLeft.x), SegRoundCoordinate(topLeft.y), SegRoundCoordinate(bottomRight.x),
             SegRoundCoordinate(bottomRight.y)};
    KeepTextBoxInView(box, k * lineHeight + 1);
    m_textBox = box;
}

void CVUIBasicSegmentManager::PlaceTextBox(CDC* dc, const CString& text)
{
    SIZE whole{0, 0};
    if (dc == nullptr || text.IsEmpty() ||
        !::GetTextExtentPoint32W(dc->GetSafeHdc(), text.GetString(), text.GetLength(), &whole) || whole.cy <= 0)
        return;
    int width = 0, lines = 0;
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(L'\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.Remove(L'\r');
        if (!line.IsEmpty()) {
            width = std::max(width, static_cast<int>(dc->GetTextExtent(line).cx));
            ++lines;
        }
        start = end + 1;
    }
    const CVPoint3D<double> corner = VP2IP(CVPoint3D<double>(m_textBox.left, m_textBox.top, 0));
    const double x = std::lround(corner.x), y = std::lround(corner.y);
    const CVPoint3D<double> topLeft = IP2VP(CVPoint3D<double>(x, y, 0));
    const CVPoint3D<double> bottomRight = IP2VP(CVPoint3D<double>(x + width, y + lines * whole.cy, 0));
    RECT box{SegRoundCoordinate(topLeft.x), SegRoundCoordinate(topLeft.y), SegRoundCoordinate(bottomRight.x),
             SegRoundCoordinate(bottomRight.y)};
    // The text's height with its shadow's pixel, as drawn.
    KeepTextBoxInView(box, lines * whole.cy + 1);
    m_textBox = box;
}

void CVUIBasicSegmentManager::KeepTextBoxInView(RECT& box, int textHeight)
{
    if (m_view == nullptr)
        return;
    // The view's own rectangle: a cell of a unit with several stands away from the window's
    // corner, and its box must stay in it rather than reach into the next cell.
    const CRect position = m_view->GetPosition();
    const CVPoint3D<double> a = IP2VP(CVPoint3D<double>(position.left, position.top, 0));
    const CVPoint3D<double> b = IP2VP(CVPoint3D<double>(position.right, position.bottom, 0));
    const LONG left = static_cast<LONG>(std::lround(a.x)), right = static_cast<LONG>(std::lround(b.x));
    const LONG top = static_cast<LONG>(std::lround(a.y)), bottom = static_cast<LONG>(std::lround(b.y));
    box.left = std::max(box.left, left);
    if (box.right > right)
        box.left -= box.right - right;
    CString name;
    m_view->GetFUName(name);
    if (name == L"2D") {
        box.top = std::max(box.top, top);
        if (box.bottom > bottom)
            box.top -= box.bottom - bottom;
    } else if (name == L"MPR") {
        // Raw y grows upward on a reformatted slice.
        box.top = std::min(box.top, top);
        if (bottom > box.bottom)
            box.top += bottom - box.bottom;
        KeepTextBoxAboveBand(box, position.top, position.bottom, textHeight);
    }
}

void CVUIBasicSegmentManager::KeepTextBoxAboveBand(RECT& box, LONG head, LONG foot, int textHeight)
{
    // The cell's own texts fill a band at its foot (its label, zoom and window) and one at its
    // top (the patient's, the study's date and time); the box stands between them. Where the
    // cell is too short for both, it stays in the cell below the top texts.
    int band = 0, topBand = 0;
    if (textHeight <= 0 || !CellTextBands(band, topBand))
        return;
    // In view pixels, from the text's own height: the box's bottom, rounded to whole slice
    // pixels, may stand a slice pixel off it. A box in either band moves to just below the top's
    // texts, where it keeps clear of the slice's middle, never past the cell's foot.
    const double top = VP2IP(CVPoint3D<double>(box.left, box.top, 0)).y;
    const bool clear = top >= head + topBand && top + textHeight <= foot - band;
    double wanted = clear ? top : static_cast<double>(head + topBand);
    bool below = !clear; // whether the place found is the highest the box may take
    if (wanted + textHeight > foot) {
        wanted = static_cast<double>(foot - textHeight);
        below = false;
    }
    if (wanted == top)
        return;
    // The whole slice pixel nearest that place on its side: at or below the top's band, at or
    // above the foot's, so that no part stays in a band.
    const double raw = IP2VP(CVPoint3D<double>(box.left, wanted, 0)).y;
    LONG chosen = static_cast<LONG>(std::floor(raw));
    double nearest = -1.0;
    for (const double row : {std::floor(raw), std::ceil(raw)}) {
        const double y = VP2IP(CVPoint3D<double>(box.left, row, 0)).y;
        const bool side = below ? y >= wanted - 0.01 : y <= wanted + 0.01;
        if (side && (nearest < 0.0 || std::fabs(y - wanted) < nearest)) {
            chosen = static_cast<LONG>(row);
            nearest = std::fabs(y - wanted);
        }
    }
    const LONG step = chosen - box.top;
    box.top += step;
    box.bottom += step;
}

bool CVUIBasicSegmentManager::CellTextBands(int& band, int& topBand)
{
    band = 0;
    topBand = 0;
    IVParameter* param = GetViewParam();
    if (param == nullptr)
        return false;
    if (param->GetParam(ViewSlotId(corbant::kCellTextBand), &band, nullptr) != 2)
        band = 0;
    if (param->GetParam(ViewSlotId(corbant::kCellTopTextBand), &topBand, nullptr) != 2)
        topBand = 0;
    band = std::max(band, 0);
    topBand = std::max(topBand, 0);
    return band != 0 || topBand != 0;
}
