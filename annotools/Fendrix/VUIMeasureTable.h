// The pixel-value table: a small square placed on an image whose N x N pixel values, with their
// smallest and largest, show in the "Table" dialog as soon as it is placed or moved, and again
// from its menu's "View Info". N is ten pixels at monitor ratio 1; the square covers N image
// pixels at the view's zoom.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VROIStatistics.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>
#include <vector>

class IVParameter;

class FENDRIX_EXPORT CVUIMeasureTable : public CVUIMeasureTool {
public:
    static constexpr int kHitSquare = 5;
    static constexpr int kOutside = -1024;
    static constexpr UINT kMenuViewInfo = 40007;

    // The sampled grid, row by row; the bounds come from in-image cells only (both kOutside
    // when none lies inside).
    struct Grid {
        int n = 0;
        std::vector<int> values;
        int minimum = kOutside;
        int maximum = kOutside;
    };

    CVUIMeasureTable(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureTable() override;

    void UpdateAnnotateValue() override;
    int IsCancelable() override { return 0; }
    int HitTestThis(CPoint point) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int UpdateImgData(int force) override;
    int Show(int show) override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;

    // n x n cells from the image point `from`, one image pixel per cell along (stepX, stepY)
    // (each +1 or -1); cells outside the image are kOutside. With rescale the in-image values
    // become (int)(intercept + value x slope).
    static Grid SampleGrid(const CVROIStatistics::Pixels& pixels, const Point& from, int stepX, int stepY, int n,
                           bool rescale, double slope, double intercept);
    // (int)(10 x ratio).
    static int CellCount(float ratio) { return static_cast<int>(10 * ratio); }

    double GetSide() const { return m_side; }
    const Grid& GetGrid() const { return m_grid; }
    // Samples the square and shows the table; false when something it needs is missing.
    bool ShowTable();

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override { return hit != 0 ? 3 : 0; }
    CString MeasureText() override { return CString(); }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    // The modal table over the grid; a test host answers it.
    virtual void ShowDialog();

private:
    void UpdateTableSize();
    bool SampleFlat(IVParameter* params, const CString& unit, int index, double slope, double intercept,
                    bool rescale);
    bool SampleSlice(IVParameter* params, const CString& unit, int index);
    int ShowMenu();
    void DrawSquare(CDC* dc, const Point& centre, int shadowStyle, int style, int width, COLORREF colour);

    int m_rightX = -1;
    int m_rightY = -1;
    double m_side = 0;
    Grid m_grid;
    // The image pixel of the grid's first cell.
    POINT m_from{0, 0};
};
