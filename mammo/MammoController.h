// The stand-in's mammography controller, viewer object 5029 once InitFU has handed it over:
// a step shows, in each shown "Mammo" unit, the view its step row gives that unit, and the
// cells of a mammography layout record are placed by MammoCells. A quadrant step (codes 0 to
// 3) shows that quarter of each view at twice the size: of the step's own row when the call
// names its id, else of the row shown last (the step before the run, code 5).
#pragma once

#include "api/host/IVMammoController.h"

#include <vector>

class CVMammoUnit;

class CVMammoController : public IVMammoController {
public:
    void ShowQuadrant(int dir, int code) override;
    void ShowStep(int flag, int code) override;
    void ShowModuleQuadrant(HMODULE module, UINT id, int cad, int code) override;
    void ShowModuleStep(HMODULE module, UINT id, int cad, int dir, int code) override;
    void ShowCADStep(int flag, int code) override;
    void OnSequenceWrapped() override;
    void ResetSequence() override;
    void BeginLayoutChange() override;
    void EndLayoutChange() override;
    int IsQuadrantStepDone(int code, int dir) override;
    int GetCellMonitorOffset(void* layout, int cell, int monitors) override;
    CString GetCellProperty(void* layout, int cell) override;
    void GetCellRect(void* layout, int cell, int monitors, int rect[4]) override;
    void BeginProtocolApply() override;
    void EndPreset() override;

    // The step id and quadrant code last shown; 0 and 4 after a reset or a wrap.
    UINT GetShownStep() const { return m_shownStep; }
    int GetShownCode() const { return m_shownCode; }
    // How many units the last step changed, and how often the sequence started over.
    int GetChangedUnitCount() const { return m_changed; }
    int GetStartOverCount() const { return m_startOvers; }

private:
    // Shows the step's row; a quadrant code (0 to 3) shows the quarter of each view.
    void Show(UINT id, int code);
    void StartOver();
    static std::vector<CVMammoUnit*> ShownUnits();

    UINT m_shownStep = 0;
    int m_shownCode = 4;
    int m_changed = 0;
    int m_startOvers = 0;
};
