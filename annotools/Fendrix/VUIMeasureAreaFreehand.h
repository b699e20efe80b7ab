// The freehand region of interest (record kind 18): an outline traced with the left button
// held, closed on its first point, whose text box shows its area, the statistics of the image
// values inside (the pixels whose centres the outline as drawn winds round) and its perimeter.
// It is moved whole by its centre mark, exports its pixel values as CSV, opens the ROI
// histogram and files itself with the time-intensity-curve manager.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VROIStatistics.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIFreehand.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

class CVResliceGeometry;
class CVTextBox;
class CVUIAnnotateManager;
class CVView;
class IVTICManager;

class FENDRIX_EXPORT CVUIMeasureAreaFreehand : public CVUIAnnotate, public CVUIFreehand {
public:
    using Point = CVPoint3D<double>;

    CVUIMeasureAreaFreehand(CVUIAnnotateManager* manager, int id);
    ~CVUIMeasureAreaFreehand() override;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    int IsRemovable() override;
    int IsCancelable() override { return m_mode < 2 ? 1 : 0; }
    int IsThisInRect(CRect rect) override;
    int HitTestThis(CPoint point) override;
    int MoveThis(CPoint offset) override;
    int ArrangeThis() override { return m_multiSelected != 0 ? 2 : 0; }
    CVUIAnnotate* CopyThis(int id) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    void UpdateAnnotateValue() override { ReCalculateMeasure(1); }
    void SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                         const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    int ChangeStatusOnly(int status) override;
    int UpdateImgData(int force) override;
    int UpdateVolData() override;

    // Component side.
    int Draw(CDC* dc) override;
    int Show(int show) override { return CVUIFreehand::Show(show); }
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Reset() override;

protected:
    // The pointer's pixel's middle: the outline's points stand for what the pixels under the
    // pointer show, and the statistics count the image pixels inside them.
    CVPoint3D<double> LinePoint(const POINT& point) override;

public:
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetState() const { return m_mode; }
    int GetHitCode() const { return m_hit; }
    const CVFreehandLine& GetOutline() const { return CVUIFreehand::m_line; }
    const CVFreehandLine& GetImageOutline() const { return m_imageOutline; }
    const CVTextBox* GetTextBox() const { return m_textBoxObject.get(); }
    CPoint GetTextBoxAnchor() const { return m_anchor; }
    const CString& GetShownText() const { return m_shownText; }
    const CVROIStatistics& GetStatistics() const { return m_stats; }
    double GetArea() const { return m_area; }
    double GetLength() const { return m_length; }

protected:
    int SetParamAnnotate(int flag) override;

private:
    // The frame's status of a finished outline.
    static constexpr int kStatusDone = 4;

    // ---- drawing and the drags ----
    int StartTextBoxDrag();
    int PressOnOutline(unsigned int flags, POINT* point, int base);
    int FinishOutline(int base);
    int FinishMove(const POINT& point);
    void LookUpRegion(const POINT& point);
    // The line colour under the curve manager's rules; false: only the shadow is drawn.
    bool CurvePen(IVTICManager* curves, COLORREF& colour);

    // ---- records ----
    ANNOTATE_INFO* MakeInfo(const CVFreehandLine& outline, const CString& text, const Point& anchor);
    CVFreehandLine WindowOutlineInImage();

    // ---- measuring ----
    int CreateTextBox();
    void ReCalculateMeasure(int flag);
    // Statistics text S, the outline's image corners and the region's share of its box.
    CString GetAnalyzeValue(Point corners[2], double& fraction);
    CString GetAnalyzeValue2D(Point corners[2], double& fraction);
    // On the volume views: the voxels under the window outline ("Out of Volume" for none).
    CString GetAnalyzeValue3D(Point corners[2], double& fraction);
    // On an MPR cell: the reslice's samples under the outline, at the slice's own spacing.
    CString GetAnalyzeValueReslice(const CVResliceGeometry& geometry);
    // The outline's window points as drawn.
    std::vector<Point> WindowOutline() const;
    int MeasureLength(double& length);
    // The area and length lines of area a x f and perimeter L (result R of the perimeter).
    void FormLines(double area, double length, int lengthResult);
    int MeasureAreaAndLength(double& area, double& length, int& lengthResult);
    CPoint CreatedBoxAnchor() const;
    std::vector<std::array<double, 2>> ImageVertices();
    int ExportCSV();
    int DrawHistogram();
    int SetTICInfo();
    void SetSelectedFlag();
    CVROICellData Cell();
    CVView* RootView();

    CVUIAnnotateManager* m_manager;
    std::recursive_mutex m_lock;
    CPoint m_rightPress{-1, -1};
    int m_ticCurrent = 0;
    std::unique_ptr<CVTextBox> m_textBoxObject;
    int m_textBoxHit = 0;
    CPoint m_anchor{0, 0};
    CPoint m_movingAnchor{0, 0};
    Point m_imageAnchor{0, 0, 0};
    CPoint m_lastMouse{0, 0};
    CPoint m_press{0, 0};
    CString m_areaText;
    CString m_lengthText;
    CVFreehandLine m_imageOutline;
    int m_anchorStored = 0;
    float m_ratio = 1.0F;
    CString m_shownText;
    // The statistics block of the last measurement.
    CString m_workingBlock;
    int m_caliFlag = 0;
    CString m_unitX;
    CString m_unitY;
    float m_scaleX = 0.0F;
    float m_scaleY = 0.0F;
    CRect m_caliRect{0, 0, 0, 0};
    int m_histogramOption = 0;
    CVROIStatistics m_stats;
    double m_area = 0.0;
    double m_length = 0.0;
};
