// One monitor of the advanced thumbnail dialog: a grid of thumbnail cells, one per pane of the
// layout chosen for that monitor, each a whole thumbnail display that shows the series dropped
// on it. The dialog reads the cells' data units when it applies the layout.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVDataInstanceInfo;
class CVDataUnit;
class CVThumbnailParamSet;
class CVThumbnailRenderer;
class CVThumbnailView;
class CVThumbnailWnd;

class HALVEX_EXPORT CVAdvTNMonitor : public CWnd {
public:
    static constexpr UINT kFirstId = 2000;
    static constexpr UINT kCellId = 1000;

    struct Cell {
        Cell();
        ~Cell();
        std::unique_ptr<CVThumbnailWnd> wnd;
        std::unique_ptr<CVThumbnailRenderer> renderer;
        std::unique_ptr<CVThumbnailView> view;
        std::unique_ptr<CVThumbnailParamSet> paramSet;
        std::unique_ptr<CVDataUnit> dataUnit;
        int relation = 0;
    };

    explicit CVAdvTNMonitor(int monitorIndex);
    ~CVAdvTNMonitor() override;

    int GetMonitorIndex() const { return m_monitorIndex; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const Cell* GetCell(int index) const;

    void SetLayout(int columns, int rows);
    // The series of the instance into every cell whose window holds the screen point.
    void DropInstance(CVDataInstanceInfo* instance, int x, int y);
    void RedrawCells();
    void ResetCell(int index);
    std::unique_ptr<Cell> CreateCell();
    void ClearCells();

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceCells();
    bool FillCell(Cell& cell, CVDataInstanceInfo* instance);
    void FreeCell(Cell& cell);

    int m_monitorIndex;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::unique_ptr<Cell>> m_cells;
};
