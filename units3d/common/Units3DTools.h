// The 3D units' toolbox tools: each button's command, the tool state it selects and the units
// it acts on. Tools of further 3D work are added to the table in Units3DTools.cpp.
#pragma once

#include "base/Types.h"

#include <cstddef>

namespace units3d {

// The tool states the units' views read (group 10100).
constexpr UINT kToolPointer = 10101;
constexpr UINT kToolZoom = 10102;
constexpr UINT kToolPan = 10103;
constexpr UINT kToolRotate = 10111;
constexpr UINT kToolCrop = 10114;
constexpr UINT kToolFit = 10125;
// The volume of interest switched on or off (its crop parameter's switch) on VR and MIP.
constexpr UINT kToolVOI = 30004;
// The measurements of the annotation layers (group 10200).
constexpr UINT kToolDistance3D = 10216;
constexpr UINT kToolCurve3D = 10219;
constexpr UINT kToolFreehandRegion = 10222;
constexpr UINT kToolLineProfile = 10227;
constexpr UINT kToolText3D = 10207;

// The units a tool acts on.
enum UnitMask : unsigned {
    kUnitMPR = 1u << 0,
    kUnitVR = 1u << 1,
    kUnitMIP = 1u << 2,
    kUnitsPlanes = kUnitMPR | kUnitMIP,
    kUnitsAll = kUnitMPR | kUnitVR | kUnitMIP,
};

struct ToolEntry {
    UINT command;   // the button's command id
    UINT state;     // the tool state it selects, or the action a push button runs
    bool radio;     // a tool that stays selected; otherwise a push button
    int image;      // its column in the plug-in's button strip
    const wchar_t* caption;
    unsigned units; // UnitMask
};

// The table, in the order the toolbox shows the buttons.
const ToolEntry* ToolTable(std::size_t& count);
const ToolEntry* FindTool(UINT command);
// The mask of a unit name, 0 for a unit that has no 3D tools.
unsigned UnitMaskOf(const wchar_t* unitName);

} // namespace units3d
