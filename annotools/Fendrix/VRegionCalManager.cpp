/*
 * Keeps calibrated image regions as owned objects and picks the one whose units apply at a window
 * point. Add copies a calibration record into a region, and the lookup converts the region's image
 * corners to window pixels again on each call, so it follows the conversion in force at that
 * moment. Conversion goes through the annotation manager when there is one, otherwise through the
 * supplied function.
 */
#include "Fendrix/VRegionCalManager.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <utility>

CVRegionCalManager::CVRegionCalManager(CVUIAnnotateManager* manager) : m_manager(manager) {}

CVRegionCalManager::CVRegionCalManager(Converter toWindow) : m_toWindow(std::move(toWindow)) {}

CVRegionCalManager::~CVRegionCalManager() = default;

CString CVRegionCalManager::GetUnitString(int code)
{
    // The code itself is the index: 3 gives "Cm" and 12 gives "deg". Code 0, negative codes and
    // codes from 13 up give an empty text.
    static const wchar_t* const kTexts[] = {L"",    L"%",      L"dB",  L"Cm",      L"sec",  L"hertz", L"dB/sec",
                                            L"Cm/sec", L"Cm2", L"Cm2/sec", L"Cm3", L"Cm3/sec", L"deg"};
    return code > 0 && code < static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0])) ? CString(kTexts[code]) : CString();
}

void CVRegionCalManager::Clear()
{
    m_regions.clear();
}

void CVRegionCalManager::Add(const _REGION_CALIBRATION& record)
{
    auto region = std::make_unique<CRegionCal>();
    region->unitX = record.xUnits;
    region->unitY = record.yUnits;
    region->deltaX = static_cast<float>(record.xDelta);
    region->deltaY = static_cast<float>(record.yDelta);
    region->kind = record.regionKind;
    region->first = CVPoint3D<double>(record.left, record.top, 0);
    region->second = CVPoint3D<double>(record.right, record.bottom, 0);
    // This window rectangle is a snapshot made while adding, with the corners in record order, so
    // left may exceed right. GetRegionAt works from first and second instead.
    const CVPoint3D<double> a = DataToWindow(region->first);
    const CVPoint3D<double> b = DataToWindow(region->second);
    region->windowRect[0] = static_cast<int>(a.x);
    region->windowRect[1] = static_cast<int>(a.y);
    region->windowRect[2] = static_cast<int>(b.x);
    region->windowRect[3] = static_cast<int>(b.y);
    m_regions.push_back(std::move(region));
}

// The region stays owned here and the pointer holds until Clear or destruction; adding more
// regions does not move it, as the vector stores pointers.
const CRegionCal* CVRegionCalManager::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_regions[static_cast<size_t>(index)].get() : nullptr;
}

// With neither manager nor converter every point becomes the origin, so the rectangles in
// GetRegionAt are empty and contain no point.
CVPoint3D<double> CVRegionCalManager::DataToWindow(const CVPoint3D<double>& point)
{
    if (m_manager != nullptr)
        return m_manager->VP2IP(point);
    return m_toWindow ? m_toWindow(point) : CVPoint3D<double>(0, 0, 0);
}

// Overlapping regions are ranked by kind: a usable region of a later kind replaces the
// answer only where that kind is preferred over the one found so far.
const CRegionCal* CVRegionCalManager::GetRegionAt(POINT point)
{
    const CRegionCal* answer = nullptr;
    int best = -1;
    for (const std::unique_ptr<CRegionCal>& region : m_regions) {
        const CVPoint3D<double> a = DataToWindow(region->first);
        const CVPoint3D<double> b = DataToWindow(region->second);
        // Ordering the corners keeps the rectangle valid when the view is flipped. PtInRect leaves
        // out the right and bottom edges.
        const CRect rect(static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                         static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y)));
        if (!rect.PtInRect(CPoint(point.x, point.y)))
            continue;
        const int k = region->kind;
        const bool usable = region->IsUsable();
        // The first usable region under the point is taken whatever its kind. After that 0 gives
        // way to 2 and above, 1 to every other kind, 3 only to 2, and the rest stay. Usable kinds
        // 1, 0, 3, 2 in that order change the answer at each step and end at 2.
        if (best == -1) {
            best = usable ? k : -1;
            if (usable)
                answer = region.get();
        } else if (k == best) {
            continue;
        } else if (best == 0) {
            if (usable && k >= 2) {
                answer = region.get();
                best = k;
            }
        } else if (best == 1) {
            if (usable) {
                answer = region.get();
                best = k;
            }
        } else if (best == 3) {
            if (usable && k == 2) {
                answer = region.get();
                best = 2;
            }
        }
    }
    return answer;
}
