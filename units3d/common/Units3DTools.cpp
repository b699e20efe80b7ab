#include "units3d/common/Units3DTools.h"

#include "base/CString.h"

#include <iterator>

namespace units3dtools {

using namespace units3d;

// Command ids of the plug-in's buttons: 7300 onwards. Curved MPR (10502, 10503 of group 10500)
// and the capture tools (10115, 10117 of group 10100) take the next rows and strip columns.
constexpr ToolEntry kTools[] = {
    {7301, kToolPan, true, 0, L"Pan", kUnitsAll},
    {7302, kToolZoom, true, 1, L"Zoom", kUnitsAll},
    {7303, kToolRotate, true, 2, L"Rotate", kUnitVR | kUnitMIP},
    {7304, kToolFit, false, 3, L"Fit to window", kUnitsAll},
    {7305, kToolCrop, true, 4, L"Crop", kUnitVR | kUnitMIP},
    {7306, kToolVOI, false, 5, L"VOI", kUnitVR | kUnitMIP},
    // The distance is drawn on the rendering and edited on the reslices; the curve on the
    // rendering only; the profile samples a reslice.
    {7307, kToolDistance3D, true, 6, L"3D distance", kUnitVR | kUnitMPR},
    {7308, kToolCurve3D, true, 7, L"3D curve length", kUnitVR},
    {7309, kToolLineProfile, true, 8, L"Line profile", kUnitMPR},
    {7311, kToolFreehandRegion, true, 9, L"Freehand region", kUnitVR | kUnitMPR},
    // A text note on the rendering or a reslice, shown wherever its point is.
    {7312, kToolText3D, true, 10, L"3D text", kUnitVR | kUnitMPR},
};

} // namespace units3dtools

namespace units3d {

const ToolEntry* ToolTable(std::size_t& count)
{
    count = std::size(units3dtools::kTools);
    return units3dtools::kTools;
}

const ToolEntry* FindTool(UINT command)
{
    for (const ToolEntry& entry : units3dtools::kTools)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

unsigned UnitMaskOf(const wchar_t* unitName)
{
    const CString name(unitName);
    if (name == L"MPR")
        return kUnitMPR;
    if (name == L"VR")
        return kUnitVR;
    if (name == L"MIP")
        return kUnitMIP;
    return 0;
}

} // namespace units3d
