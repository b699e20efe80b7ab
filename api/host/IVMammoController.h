// The mammography controller another module registers as viewer object 5029 (module request
// 1553): it lays out the images of a mammography sequence step, hears where a change of layout
// or protocol starts and ends, and answers the cells of a mammography layout record that its
// sender shares with it. It may be absent; every caller checks.
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"
#include "base/Module.h"
#include "base/Types.h"

class IVMammoController {
public:
    virtual ~IVMammoController() = default;

    // One step of a mammography sequence. The code is the step's quadrant code (4 an ordinary
    // step, 0 to 3 a quadrant, 5 the step before a quadrant run); dir is 1 forward, 0 back.
    virtual void ShowQuadrant(int dir, int code) = 0;
    virtual void ShowStep(int flag, int code) = 0;
    virtual void ShowModuleQuadrant(HMODULE module, UINT id, int cad, int code) = 0;
    virtual void ShowModuleStep(HMODULE module, UINT id, int cad, int dir, int code) = 0;
    virtual void ShowCADStep(int flag, int code) = 0;
    // A forward step wrapped from the last step to the first.
    virtual void OnSequenceWrapped() = 0;
    // The sequence's step state starts again.
    virtual void ResetSequence() = 0;

    // Before and after a layout change, also one that gives up.
    virtual void BeginLayoutChange() = 0;
    virtual void EndLayoutChange() = 0;
    // Non-zero when the current quadrant step is done and the next different step follows.
    virtual int IsQuadrantStepDone(int code, int dir) = 0;

    // The cells of the layout record the sender of commands 8400 and 8403 shares: the offset of
    // cell k's monitor from the first of the m monitors used, its function-unit property text,
    // and its rectangle on its monitor in hundredths (left, top, right, bottom).
    virtual int GetCellMonitorOffset(void* layout, int cell, int monitors) = 0;
    virtual CString GetCellProperty(void* layout, int cell) = 0;
    virtual void GetCellRect(void* layout, int cell, int monitors, int rect[4]) = 0;

    // Right after BeginLayoutChange when a protocol is applied; right after EndLayoutChange at
    // the end of a mammography preset.
    virtual void BeginProtocolApply() = 0;
    virtual void EndPreset() = 0;
};
