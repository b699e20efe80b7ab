// What every measurement drawn on a view shares: its points three times over (the committed
// window point, the working copy an edit moves, the image point the record keeps), a text box
// kept the same way, the shown and the working text, selection and multi-selection, the
// three-call drag protocol, the tick-marked measurement line, the text box, length texts from
// the measurement calculator and the exchange with the stored record. A tool states its points,
// hit codes, geometry, text and record.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <vector>

class CDC;
class CFont;
class CPen;
class CVUIAnnotateManager;
class CVView;

class FENDRIX_EXPORT CVUIMeasureTool : public CVUIAnnotate, public CVUIComponent {
public:
    using Point = CVPoint3D<double>;

    // Statuses every tool shares; multi-click tools use their own values from 6 up.
    static constexpr int kNew = 0, kDone = 4, kSelected = 5, kCreating = 6;
    // The hit code of a tool being created.
    static constexpr int kHitCreating = 4;

    // kind: the graphic kind stored in the record; lineOption: the option read into the line
    // property; calibrated: whether the tool measures in ultrasound calibration regions.
    CVUIMeasureTool(CVUIAnnotateManager* manager, int id, int kind, int pointCount, UINT lineOption, bool calibrated);
    ~CVUIMeasureTool() override;
    CVUIMeasureTool(const CVUIMeasureTool&) = delete;
    CVUIMeasureTool& operator=(const CVUIMeasureTool&) = delete;

    // Annotation side.
    int SetAnnotateInfo(ANNOTATE_INFO* info, int fromOtherView) override;
    void GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info) override;
    int IsRemovable() override;
    int IsCancelable() override;
    int IsThisInRect(CRect rect) override;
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

    // Component side. HitTest: the tool's hit code at a window point.
    int HitTest(POINT* point) override = 0;
    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Show(int show) override;
    int Enable(int enable) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const Point& GetPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
    const Point& GetWorkingPoint(int i) const { return m_working[static_cast<size_t>(i)]; }
    const Point& GetImagePoint(int i) const { return m_image[static_cast<size_t>(i)]; }
    // Corner 0 top-left, 1 bottom-right.
    const Point& GetBox(int corner) const { return m_box[corner]; }
    const Point& GetWorkingBox(int corner) const { return m_workBox[corner]; }
    const CString& GetText() const { return m_text; }
    const CString& GetWorkingText() const { return m_workText; }
    int GetHitCode() const { return m_hitCode; }
    float GetRatio() const { return m_ratio; }
    int GetBoxPlacedByHand() const { return m_boxByHand; }

    // The handle tolerance and the line tolerance of a monitor ratio.
    static float HandleTolerance(float ratio) { return static_cast<float>(static_cast<int>(5 * ratio)); }
    static int LineTolerance(float ratio) { return static_cast<int>(5 * ratio); }
    // Whether a window point lies on the segment p..q within tolerance t.
    static bool OnSegment(const POINT& point, const Point& p, const Point& q, int t);

protected:
    // ---- what each tool states ----
    // A new tool of the same class for CopyThis.
    virtual std::unique_ptr<CVUIMeasureTool> MakeSibling(int id) = 0;
    // A new record from image points (every point, then the two text-box corners).
    virtual ANNOTATE_BASIC* MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                                       int status) = 0;
    // Takes image points and the text out of a record of the tool's kind; false for another kind.
    virtual bool ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text) = 0;
    // The selection code of a hit code: 3 a handle, 4 the body or the text box, 0 others.
    virtual int SelectionCode(int hit) const = 0;
    // The text of the working copies.
    virtual CString MeasureText() = 0;
    // Drawing of a visible tool in a status other than 0.
    virtual void DrawByStatus(CDC* dc) = 0;
    // Press in status 0 (and by default in the creating statuses): starts the tool.
    virtual int BeginCreate(const POINT& point) = 0;
    // Press in a creating status (6 and above).
    virtual int PressWhileCreating(const POINT& point) { return BeginCreate(point); }
    // Move in a creating status, with any buttons but the right one.
    virtual int MoveWhileCreating(unsigned int flags, const POINT& point) = 0;
    // Left release in a creating status: 100 discards the tool; a tool that finishes calls Commit.
    virtual int ReleaseWhileCreating(const POINT& point) = 0;
    // Left drag in status 5 on the part the hit code names.
    virtual int EditDrag(const POINT& point) = 0;
    // Left release in status 5: by default every working copy and the working text are committed.
    virtual void CommitEdit();
    // The working copies of the points and the text box become the current ones.
    void CommitWorkingCopies();
    // Under the lock, the current points and their working copies from the image points, and the
    // text box's top-left corner from its image point.
    void PointsFromImage();
    // Press on a placed tool (status 4 or 5): selection, multi-selection and the start of an edit.
    virtual int SelectionPress(unsigned int flags);
    // The image point of one of the tool's own window points (not its text box's).
    virtual Point ImagePointOf(const Point& window);

    // ---- shared steps ----
    int SetParamAnnotate(int flag) override;
    // UpdateVolData then SetParamAnnotate(0); 2.
    int Commit();
    // Every working copy (points and text box) back to its current point.
    void RestoreWorking();
    // Working copies of the points (all) or of the text box take the current ones.
    void TakeWorkingPoints();
    void TakeWorkingBox();
    // The first handle among points [first, first + count) within the handle tolerance; -1 none.
    int HandleAt(const POINT& point, int first, int count) const;
    // Whether the text box (kept inside the view) holds the point and a text is shown.
    bool HitsTextBox(const POINT& point);
    // 1 while the view's selection tool is chosen.
    int SelectStatus() const;
    // The view at the root of the tool's tree, or null.
    CVView* RootView();
    // The view's position rectangle, empty without a manager or view.
    CRect ViewRect() const;
    // The size of a text in the tool's font on the view's window; sample stands in for an empty
    // text; 0 by 0 without the window.
    CSize TextSize(const CString& text, LPCWSTR sample);
    // The 2D length text between two window points (the working copies): calibration region,
    // magnification and unit as the options say; empty when the calculator fails or is missing.
    CString LengthText(const Point& p, const Point& q);
    // The calculator's answer for two image points; 0 without calculator or view.
    int MeasureImageLine(const Point& p, const Point& q, double& length, int unitSpacing);
    // Places the text box beside q (the second point) for a line from p; keeping: during an edit.
    void PlaceTextBox(const Point& p, const Point& q, bool keeping);
    // Looks up the calibration region under a point; none clears the calibration flag for good.
    void LookUpRegion(const Point& point);
    // Clamps a point into the calibration region when the tool has one; true when it moved.
    bool ClampToRegion(Point& point);

    // ---- drawing aids ----
    // The segment with a tick at each end and a half tick at the middle: shadow first, then the
    // line; creating: dotted in the auxiliary colour.
    void DrawMeasureLine(CDC* dc, const Point& p, const Point& q, bool creating);
    // Half an end tick along the segment p..q (perpendicular when drawn): 10 x ratio, times ratio.
    void TickHalfVector(const Point& p, const Point& q, double& tx, double& ty);
    // The ticked segment in the shadow pen one pixel right and down, then in the pen.
    void DrawTickedWithShadow(CDC* dc, const Point& p, const Point& q, CPen* shadow, CPen* pen);
    // The moving copy of a segment: black dotted shadow, then dotted in the auxiliary colour.
    void DrawMovingLine(CDC* dc, const Point& p, const Point& q);
    // The text box at the current top-left with the shown text, framed when the box is shown.
    void DrawTextBox(CDC* dc);
    // The frame and fill of a text box from its property, inflated by the given pixels.
    void DrawBoxFrame(CDC* dc, const Point& topLeft, const Point& bottomRight, int inflate);
    // The text in the font colour at (x, y) over its shadow offset by the given pixels (black,
    // or white for a black font).
    void DrawShadowText(CDC* dc, int x, int y, const CString& text, int shadowOffset);
    // Handle squares at points [first, first + count); sets "handles drawn".
    void DrawHandles(CDC* dc, int first, int count);
    void DrawRegionOutline(CDC* dc);

    CVUIAnnotateManager* m_manager;
    std::vector<Point> m_points;
    std::vector<Point> m_working;
    std::vector<Point> m_image;
    Point m_box[2];
    Point m_workBox[2];
    Point m_imageBox[2];
    CString m_text;
    CString m_workText;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_hitCode = 0;
    int m_dragStarted = 0;
    int m_boxByHand = 0;
    int m_caliFlag = 0;
    CString m_unitX;
    CString m_unitY;
    float m_scaleX = 0.0F;
    float m_scaleY = 0.0F;
    CRect m_caliRect;
    int m_regionOutline = 0;
    float m_ratio = 1.0F;
    int m_handlesDrawn = 0;
    // The hit code of the text box: a press on it first keeps the box inside the view.
    int m_boxHit = -1;
    std::recursive_mutex m_lock;

private:
    ANNOTATE_INFO* MakeInfo(bool fromImagePoints);
    void ReadOption(UINT option, void* out);
};
