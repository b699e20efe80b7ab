// The volume of a structure from three diameters drawn on 2D images: the length L, the height H
// and the width W, each on the image where the reader draws it, each end marked by its own
// figure (L a plus, H a cross, W a star). The measurements, the step the reader is at and the
// formula belong to the viewer-wide volume-measure manager and its panel; the tool keeps only
// the points being drawn and the id of the measurement it edits, and reads the manager's
// records as copies at each use, so a measurement removed from another view never dangles here.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/annotation/VolumeMeasure.h"
#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <vector>

class CFont;
class CPen;
class CVRegionCalManager;
class CVView;
class CVWnd;
class IVParameter;
class IVVolumeMeasureManager;

class FENDRIX_EXPORT CVUIVolumeMeasure : public CVUIComponent {
public:
    static constexpr unsigned int kToolGroup = 10200, kVolumeTool = 10235;
    // The ends in their stored order.
    enum End { kLStart = 0, kLEnd, kHStart, kHEnd, kWStart, kWEnd, kEnds };
    // Hit codes: 5 + an end's index, or the value box.
    static constexpr int kHitFirstEnd = 5, kHitLastEnd = 10, kHitBox = 11, kPlacing = 4;
    // Where the value box stands from the text anchor.
    static constexpr int kBoxOffset = 15;

    explicit CVUIVolumeMeasure(CVView* view);
    ~CVUIVolumeMeasure() override;
    CVUIVolumeMeasure(const CVUIVolumeMeasure&) = delete;
    CVUIVolumeMeasure& operator=(const CVUIVolumeMeasure&) = delete;

    int Draw(CDC* dc) override;
    int Show(int flag) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override { return m_hitCode; }
    int Select(POINT*) override { return 0; }
    int UnSelectAll() override { return 0; }
    int Enable(int flag) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    // The property dialog over this tool, run modally.
    virtual int Property();

    void GetProperties(_ANNOTATE_PROPERTY_LINE* line, _ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_FILL* fill,
                       _ANNOTATE_PROPERTY_TEXTBOX* box);
    void SetProperties(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box);

    // The volume of a record's lengths by a formula: 0 ellipsoid, 1 prolate spheroid (no H),
    // 2 Lambert's; 0 for any other.
    static double CalculateVolumeValue(const _VOLUME_MEASURE& record, int mode);
    // The saved forms of the appearance: "colour/style/width", "colour/size/face/bold/italic",
    // "shown/transparent/fill/flag/border/flag".
    static CString FormatLineSetting(const _ANNOTATE_PROPERTY_LINE& line);
    static CString FormatFontSetting(const _ANNOTATE_PROPERTY_FONT& font);
    static CString FormatBoxSetting(const _ANNOTATE_PROPERTY_TEXTBOX& box);
    // The marker half-size and the font height for a view width (0: no width known).
    static int MarkerHalfSize(int viewWidth);
    static int FontHeight(int size, int viewWidth);

    // Window point -> image point and back, through the view's conversion parameters; (0, 0, 0)
    // without them.
    CVPoint3D<double> IP2VP(const CVPoint3D<double>& point);
    CVPoint3D<double> VP2IP(const CVPoint3D<double>& point);
    // The length in cm of two points (window points unless inImage); false when it cannot be
    // measured (no calculator, or the calculator failed).
    bool GetMeasureValue(const CVPoint3D<double> points[2], int inImage, double& length);
    int IsValidToolState();
    int IsSelectStatus();
    int IsEnableFromProperty();
    // The ultrasound regions of the shown image, 1 when it has any; virtual for a test host.
    virtual int InitializeUSCalibration();
    int GetCaliInfo(POINT point);
    void SaveXML();
    void ReDrawView();

    // The keys of the view's study, series and shown image; virtual for a test host.
    virtual CString GetStudyKey();
    virtual CString GetSeriesKey();
    virtual CString GetInstanceKey();
    CString GetModifiedSeriesUID();
    CString GetInstanceUID();
    // The size of a value text in the tool's font, (0, 0) without the view's window.
    virtual CSize GetTextSize(const CString& text);

    // L, W, H (cm) and the volume (cc), as last measured here.
    double GetValue(int index) const { return index >= 0 && index < 4 ? m_values[index] : 0.0; }
    const CVPoint3D<double>& GetViewPoint(int end) const { return m_viewPoints[end]; }
    const CVPoint3D<double>& GetImagePoint(int end) const { return m_imagePoints[end]; }
    int GetPressHitCode() const { return m_pressHit; }
    int IsMoving() const { return m_moving; }
    const CString& GetSelectedMeasureID() const { return m_selectedId; }
    float GetScaleX() const { return m_scaleX; }
    int IsCalibrated() const { return m_calibrated; }

    void LockThis() { m_lock.lock(); }
    void UnlockThis() { m_lock.unlock(); }

protected:
    // The context menu of a finished measurement at the cursor.
    virtual void ShowContextMenu();
    IVVolumeMeasureManager* Manager() const;
    void SetRegions(std::unique_ptr<CVRegionCalManager> regions);
    CVView* RootView();
    CVWnd* ViewWindow();
    void UpdateCursor();

private:
    struct Pens;
    // One trace line per change of a measurement, for whoever follows the program's trace.
    static void TraceRecord(const _VOLUME_MEASURE& record);
    IVParameter* Parameters(int& imageIndex);
    CVPoint3D<double> Convert(unsigned int param, const CVPoint3D<double>& point);
    void UpdateMeasureValue(int line, int mode, bool& measured);
    int AddVolumeMeasurePoint(int part);
    void PlaceEnd(int end, const POINT& point);
    void FollowEnd(int end, const POINT& point);
    void UnsetLine(int line);
    int PlaceByStatus(int status, int mode, const POINT& point);
    int StartHandleDrag();
    int EndHandleDrag();
    void ReadOption(unsigned int id, int& value);
    std::unique_ptr<CFont> MakeFont(int viewWidth) const;
    int ViewWidth();

    // Drawing (the drawing file).
    void DrawCurrentLine(CDC* dc);
    void DrawPointinArray(CDC* dc);
    void DrawNewLine(CDC* dc);
    void DrawTextW(CDC* dc, const _VOLUME_MEASURE* record);
    void DrawNewText(CDC* dc, const _VOLUME_MEASURE& record);
    void DrawBoxAt(CDC* dc, const CString& text, double left, double top);
    void DrawPoint(CDC* dc, const CVPoint3D<double>& start, const CVPoint3D<double>& end, int shape, int offset);
    void DrawMovePoint(CDC* dc, const CVPoint3D<double>& point, int shape, int offset);
    void DrawRubberBand(CDC* dc, Pens& pens, int line);
    void DrawRecordLines(CDC* dc, Pens& pens, const _VOLUME_MEASURE& record, const bool lines[3]);
    const _VOLUME_MEASURE_AXIS& Axis(const _VOLUME_MEASURE& record, int line) const;
    _VOLUME_MEASURE_AXIS& Axis(_VOLUME_MEASURE& record, int line);

    CVView* m_view;
    std::unique_ptr<CVRegionCalManager> m_regions;
    // Copies of the study's finished measurements, refilled at every draw.
    std::vector<_VOLUME_MEASURE> m_records;
    CVPoint3D<double> m_viewPoints[kEnds];
    CVPoint3D<double> m_workPoints[kEnds];
    CVPoint3D<double> m_imagePoints[kEnds];
    CVPoint3D<double> m_textAnchor;
    CVPoint3D<double> m_textWork;
    CVPoint3D<double> m_textImage;
    int m_moving = 0;
    int m_hitCode = 0;
    int m_status = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_formulaMode = 0;
    CString m_currentId;
    CString m_textBoxText;
    double m_values[4] = {0, 0, 0, 0};
    CString m_instanceKey;
    // The measurement whose end or box is dragged: looked up by id at each use.
    CString m_selectedId;
    int m_pressHit = -1;
    std::mutex m_lock;
    _ANNOTATE_PROPERTY_LINE m_line;
    _ANNOTATE_PROPERTY_FONT m_font;
    _ANNOTATE_PROPERTY_TEXTBOX m_box;
    _ANNOTATE_PROPERTY_FILL m_fill;
    int m_calibrated = 0;
    CString m_unitX;
    CString m_unitY;
    float m_scaleX = 0.0F;
    float m_scaleY = 0.0F;
    CRect m_regionRect;
};
