// The calibrated regions of the image a manager shows, and the choice among overlapping
// regions of the one whose physical units a measurement reads in.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/RegionCal.h"
#include "base/CString.h"

#include <functional>
#include <memory>
#include <vector>

class CVUIAnnotateManager;
struct _REGION_CALIBRATION;

class FENDRIX_EXPORT CVRegionCalManager {
public:
    // Image point -> window point of the view the regions are shown on.
    using Converter = std::function<CVPoint3D<double>(const CVPoint3D<double>&)>;

    explicit CVRegionCalManager(CVUIAnnotateManager* manager);
    // For a component outside an annotation manager, converting by its own view.
    explicit CVRegionCalManager(Converter toWindow);
    ~CVRegionCalManager();
    CVRegionCalManager(const CVRegionCalManager&) = delete;
    CVRegionCalManager& operator=(const CVRegionCalManager&) = delete;

    // The DICOM physical-unit text of a code; empty for codes without one.
    static CString GetUnitString(int code);
    void Clear();
    void Add(const _REGION_CALIBRATION& record);
    int GetCount() const { return static_cast<int>(m_regions.size()); }
    const CRegionCal* GetAt(int index) const;
    // The region whose units a read-out at a window point uses; null when none is usable.
    const CRegionCal* GetRegionAt(POINT point);
    // A region corner in window pixels.
    CVPoint3D<double> DataToWindow(const CVPoint3D<double>& point);

private:
    CVUIAnnotateManager* m_manager = nullptr;
    Converter m_toWindow;
    std::vector<std::unique_ptr<CRegionCal>> m_regions;
};
