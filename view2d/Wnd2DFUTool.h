// The tool window of a 2D function unit: its cell-layout choice and display flag. This is the
// window as far as the function unit and the actions use it.
#pragma once

#include "api/render2d/VWndFUToolBase.h"

class CVWnd2DFUTool : public CVWndFUToolBase {
public:
    static constexpr UINT kChangeCellLayout = 1523;

    CVWnd2DFUTool() = default;
    ~CVWnd2DFUTool() override = default;

    // 1001 layout (rows, cols), ignored while the single-cell flag is set; 1008 layout and the
    // single-cell flag; 1016 toggles the display flag.
    int Process(int command, void* value, void* extra) override;
    void UpdateTool() { ++m_updates; }

    void GetLayout(int& rows, int& cols) const;
    int GetSingleCell() const { return m_singleCell; }
    int GetDisplayFlag() const { return m_display; }
    int GetUpdateCount() const { return m_updates; }
    // The cell layout chosen last by message 1523 (0 none).
    int GetChosenLayout() const { return m_chosenLayout; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int m_rows = 1;
    int m_cols = 1;
    int m_singleCell = 0;
    int m_display = 0;
    int m_updates = 0;
    int m_chosenLayout = 0;
};
