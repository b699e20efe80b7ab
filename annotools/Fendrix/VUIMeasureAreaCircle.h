// The circular region of interest (record kind 33): the user drags its diameter; the handles
// at the four compass points each keep the opposite point. It is counted, measured and exported
// as the ellipse of its bounding box, is not filed with the time-intensity-curve manager, and
// keeps its centre and an edge point as image points, so that it follows zoom and pan. The
// property dialog shows and sets its diameter through the annotation manager.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureAreaEllipse.h"

class FENDRIX_EXPORT CVUIMeasureAreaCircle : public CVUIMeasureAreaEllipse {
public:
    CVUIMeasureAreaCircle(CVUIAnnotateManager* manager, int id);

    int IsRemovable() override;
    int IsThisInRect(CRect rect) override;
    int SetMultiSelected(int flag) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;

    // The diameter in the calculator's unit; 0 without the calculator.
    double ConvertRadiusToDiameter(unsigned int relation, int image);
    // The window radius of a diameter in the calculator's unit; 0 without the calculator.
    double ConvertDiameterToRadius(unsigned int relation, int image, double diameter);
    void SetMeasureNewRadius(double radius) { m_workRadius = radius; }
    // Takes the working radius about the centre and measures again; 2.
    int RedrawWithResizeRadius();

    const Point& GetCentre() const { return m_centre; }
    double GetRadius() const { return m_radius; }
    const Point& GetWorkingCentre() const { return m_workCentre; }
    double GetWorkingRadius() const { return m_workRadius; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    RecordFields FieldsOf(ANNOTATE_BASIC* record) const override;
    void Handles(int out[4][3]) const override;
    void MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image, CVVect4D corners[2], int flag,
                      int& areaResult, int& lengthResult) override;
    bool HasCurveLink() const override { return false; }
    LPCWSTR ClassName() const override { return L"CVUIMeasureAreaCircle"; }
    // The circle keeps the whole-pixel ellipse of its window box, the shape its state stores.
    CVROIStatistics::Box PixelBox() const override;
    std::unique_ptr<CVROIRegion> PixelRegion(const CVROIStatistics::Box& box) const override;
    void SyncPointsFromCorners() override;
    void SyncCornersFromPoints() override;
    int BeginCreate(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    int FinishEdit() override;

private:
    static CRect BoxOf(const Point& centre, double radius);
    void StretchTo(const POINT& point);

    CPoint m_first{0, 0};
    CPoint m_second{0, 0};
    Point m_centre{0, 0, 0};
    Point m_workCentre{0, 0, 0};
    double m_radius = 0.0;
    double m_workRadius = 0.0;
};
