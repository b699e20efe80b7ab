// An angle between two legs that meet at a vertex, placed by three clicks (vertex, end of the
// first leg, end of the second), with a disc at each leg end and a text box with the angle and
// its complement to 360 degrees.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureTool.h"

#include <memory>

class CPen;

class FENDRIX_EXPORT CVUIMeasureAngle : public CVUIMeasureTool {
public:
    // Hit codes.
    static constexpr int kHitVertex = 5, kHitFirstEnd = 6, kHitSecondEnd = 7, kHitLeg = 8, kHitBox = 9;
    // Statuses while placing: the vertex pressed, the vertex placed, the first leg placed.
    static constexpr int kVertexPressed = 6, kVertexPlaced = 7, kFirstLegPlaced = 8;

    CVUIMeasureAngle(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureAngle() override;

    int HitTest(POINT* point) override;
    int HitTestThis(CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int ChangeStatusWithValue(int status) override;
    int UpdateImgData(int force) override;
    int GetCreating() const { return m_creating; }

    // "@a(360 - a)" of an angle in degrees.
    static CString FormatAngle(double degrees);

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    CString MeasureText() override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    int SelectionPress(unsigned int flags) override;

private:
    void MoveHandle(const POINT& point);
    void PlaceAngleTextBox();
    void DrawAngle(CDC* dc);
    void DrawLeg(CDC* dc, const Point& end, CPen* shadow, CPen* pen);
    void DrawEndPoint(CDC* dc, const Point& point, COLORREF colour);
    void DrawMovingLines(CDC* dc);
    void DrawAngleTextBox(CDC* dc);
    bool EditMovedSomething() const;

    int m_creating = 0;
};
