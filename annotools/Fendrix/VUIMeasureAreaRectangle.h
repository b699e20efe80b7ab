// The rectangular region of interest (record kind 16): a rectangle dragged over an image whose
// text box shows its area, the statistics of the image values inside it and the length of its
// outline. Its corners are whole window pixels; the text box is a CVTextBox beside the
// bottom-right corner. From its menu the pixel values are exported as CSV; it registers itself
// with the time-intensity-curve manager.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VROIRegion.h"
#include "Fendrix/VROIStatistics.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>

class CVDataInstanceInfo;
class CVMeasureCalculator;
class CVTextBox;
class IVTICManager;
class CVVect4D;

class FENDRIX_EXPORT CVUIMeasureAreaRectangle : public CVUIMeasureTool {
public:
    // Hit codes: the corners (x1, y1), (x1, y2), (x2, y1), (x2, y2); the outline (or, with
    // Shift, any corner): the whole rectangle; the text box.
    static constexpr int kHitCorner11 = 5, kHitCorner12 = 6, kHitCorner21 = 7, kHitCorner22 = 8, kHitBody = 9,
                         kHitTextBox = 10;

    CVUIMeasureAreaRectangle(CVUIAnnotateManager* manager, int id, int expand);
    ~CVUIMeasureAreaRectangle() override;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int IsRemovable() override;
    int HitTestThis(CPoint point) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    CVUIAnnotate* CopyThis(int id) override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    // Component side.
    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int IsSelected() override;
    int UnSelectAll() override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    CRect GetCorners() const { return m_corner; }
    CRect GetWorkingCorners() const { return m_workCorner; }
    const CVTextBox* GetTextBox() const { return m_textBoxObject.get(); }
    const CVROIStatistics& GetStatistics() const { return m_stats; }
    double GetArea() const { return m_area; }
    double GetLength() const { return m_length; }

protected:
    // For the shapes built on the rectangle: their graphic kind.
    CVUIMeasureAreaRectangle(CVUIAnnotateManager* manager, int id, int kind, int expand);

    // The record's text, text-box position and status.
    struct RecordFields {
        CString* text = nullptr;
        AnnotatePoint* box = nullptr;
        int* status = nullptr;
    };
    // ---- what a shape built on the rectangle states ----
    virtual RecordFields FieldsOf(ANNOTATE_BASIC* record) const;
    // The outline through the window box (shifted by offset), filled with the current brush.
    virtual void DrawShape(CDC* dc, const CRect& box, int offset);
    // The rectangle the device is given for an outline through the pixels of both corners of
    // the window box (shifted by offset): the device leaves out the last column and row.
    static CRect OutlineRect(const CRect& box, int offset);
    // Handles: x, y, hit code, in the order they are tested.
    virtual void Handles(int out[4][3]) const;
    // The region the statistics and the export count in the pixel box; null: every pixel of it.
    virtual std::unique_ptr<CVROIRegion> PixelRegion(const CVROIStatistics::Box& box) const;
    // Area and perimeter of the image corners: the calculator's result codes.
    virtual void MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image, CVVect4D corners[2],
                              int flag, int& areaResult, int& lengthResult);
    // Whether a release while creating drops the shape; the text box's top-left on creation.
    virtual bool RefusesRelease() const;
    virtual CPoint CreatedBoxAnchor(int r) const;
    // The class name the export's trace carries.
    virtual LPCWSTR ClassName() const { return L"CVUIMeasureAreaRectangle"; }
    // Whether a window point lies on the outline's band of half-width t.
    virtual bool OnOutline(int x, int y, int t) const;
    // Whether the shape is filed with the time-intensity-curve manager and drawn under its rules.
    virtual bool HasCurveLink() const { return true; }
    // The corners are whole window pixels, and a pixel shows the image at its middle: the
    // corner's image point is the middle's, so that the pixels counted are those the outline
    // drawn through the corner pixels encloses.
    Point ImagePointOf(const Point& window) override;
    // Window points <-> the window box, kept in step.
    virtual void SyncPointsFromCorners();
    virtual void SyncCornersFromPoints();
    virtual int FinishEdit();
    virtual int FinishCreate(const POINT& point);
    // The end of a creation once the shape stands: the text box at anchor, the record.
    int FinishCreateAt(const CPoint& anchor);

    int SetParamAnnotate(int flag) override;
    // The frame's hooks; this tool drives its drags itself.
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override { return GetMeasureValue(0); }
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;

    void DrawCurRect(CDC* dc, int offset);
    void DrawNewRect(CDC* dc, int offset);
    void DrawPoint(CDC* dc);
    // The line pen's colour and width under the curve manager's rules; false: draw nothing.
    bool TICPen(IVTICManager* curves, COLORREF& colour, int& width);
    int CreateTextBox();
    // A new label moved inside the view and clear of the other annotations' texts; the anchor
    // follows it.
    void PlaceLabelApart();
    void ReCalculateMeasure(int flag);
    void ExpandCorners();
    int SelectPress(unsigned int flags);
    CVROICellData Cell() { return CVROICellData(RootView(), m_manager); }

    // Statistics, texts, export and the curve link.
    CString GetAnalyzeValue();
    CString GetMeasureValue(int flag);
    int MeasureAreaAndLength(CString& areaLine, CString& lengthLine);
    int ExportCSV();
    // The histogram dialog over the region's statistics; 0 when nothing was counted.
    int DrawHistogram();
    int SetTICInfo();
    void SetSelectedFlag();
    CString GetStudyKey() { return Cell().StudyKey(); }
    CString GetSeriesKey() { return Cell().SeriesKey(); }
    CString GetInstKey() { return Cell().InstanceKey(); }
    CString GetTICKey() { return Cell().TICKey(); }
    int IsCombine() { return Cell().IsCombine(); }
    int IsSelectedCombine() { return Cell().IsSelectedCombine(); }
    virtual CVROIStatistics::Box PixelBox() const;
    // The outline's corners in image pixels, and the pixels whose centres lie inside it.
    void DrawnCorners(Point& a, Point& b) const;
    CVRegionPixels DrawnPixels(bool elliptic) const;

    int m_ticCurrent = 0;
    CRect m_corner{0, 0, 0, 0};
    CRect m_workCorner{0, 0, 0, 0};
    CPoint m_press{0, 0};
    std::unique_ptr<CVTextBox> m_textBoxObject;
    CString m_areaText;
    CString m_lengthText;
    int m_expand = 0;
    int m_histogramAfterMeasure = 0;
    CVROIStatistics m_stats;
    double m_area = 0.0;
    double m_length = 0.0;
    double m_measuredArea = 0.0;
    double m_measuredLength = 0.0;
};
