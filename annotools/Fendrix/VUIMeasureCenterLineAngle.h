// The angle between two centre lines (record kind 29): eight clicks build two constructions of
// the centre line (P0 to P3 giving P4 P5, P6 to P9 giving P10 P11); one box, 20 pixels right of
// the rightmost point, shows the acute angle ("@%.0f", or with its supplement).
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VUIMeasureClinical.h"

#include <memory>

class CPen;

class FENDRIX_EXPORT CVUIMeasureCenterLineAngle : public CVUIMeasureClinical {
public:
    // Statuses: the first construction 6 to 9, the second 12 to 15.
    static constexpr int kFirstPressed = 6, kPlacingP3 = 9, kSecondWaiting = 12, kPlacingP9 = 15;
    // The construction being placed.
    static constexpr int kFirstConstruction = 500, kSecondConstruction = 501;
    // Hit codes: points P0 to P11, a line of the first or the second construction, the box.
    static constexpr int kHitP0 = 5, kHitP11 = 16, kHitFirst = 17, kHitSecond = 18, kHitBox = 19;

    CVUIMeasureCenterLineAngle(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureCenterLineAngle() override;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int HitTestThis(CPoint point) override;
    void UpdateAnnotateValue() override;
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int UpdateImgData(int force) override;

    // Component side.
    int HitTest(POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetConstruction() const { return m_construction; }

protected:
    std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) override;
    ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                               int status) override;
    bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) override;
    int SelectionCode(int hit) const override;
    void DrawByStatus(CDC* dc) override;
    int BeginCreate(const POINT& point) override;
    int PressWhileCreating(const POINT& point) override;
    int MoveWhileCreating(unsigned int flags, const POINT& point) override;
    int ReleaseWhileCreating(const POINT& point) override;
    int EditDrag(const POINT& point) override;
    void CommitEdit() override;
    int SelectionPress(unsigned int flags) override;

private:
    // The centre line of the current construction in the set.
    void CalcCenterLine(std::vector<Point>& set) const;
    // The acute angle between the set's centre lines; empty when a construction's midpoints
    // coincide or the measurement fails.
    CString GetCenterAngleText(const std::vector<Point>& set);
    void UpdateText(int which);
    void MoveHandle(const POINT& point);
    void DrawLines(CDC* dc);
    void DrawPoints(CDC* dc, bool handles);
    void SetPoints(int first, const Point& point);
    bool RegionAt(const Point& point);
    bool Creating() const;

    int m_construction = 0;
    int m_loaded = 0;
    int m_simpleAngle = 0;
};
