// The modeless "Time Intensity Curve" window: one coloured curve per region of the curve
// manager's current key, the mean inside the region over every image of the view's stack,
// against the image number or the image time; a lower pane with the live curve of the 3 x 3
// pixels under the cursor; CSV export and a capture of the monitor.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "api/annotation/TimeIntensityCurve.h"
#include "api/dialogs/VTICCurveMath.h"
#include "api/host/CorbantExport.h"
#include "ui/DialogTemplate.h"

#include <cstddef>
#include <memory>
#include <vector>

class CDC;
class CFont;
class CVDataFrameInfo;
class CVDataUnit;
class CVView;
class IVTICManager;

class CORBANT_EXPORT CVDlgTICGraph : public CEXDialog {
public:
    enum {
        kCalculate = 30217,
        kNumOfImage = 1010,
        kTimeOfImage = 1011,
        kCapture = 30218,
        kExport = 30219,
        kClose = 30234,
        kSlider = 30220,
        kFirstCheck = 32778, // check box of curve i: kFirstCheck + i
        kLastCheck = 32877,
        kMaxLegend = 15,
    };

    CVDlgTICGraph(CVView* view, CVView* secondView, CWnd* parent);
    ~CVDlgTICGraph() override;

    // A new or changed curve from the manager, or (close) the request to hide the window.
    void UpdateGraph(int close, _TIME_INTENSITY_CURVE* record);
    void ResetGraph();
    void RefreshAfterDeletion();
    // The live curve of the 3 x 3 pixels around the point (image coordinates of the view).
    int DrawCursorCurve(POINT point, CVView* view, CVView* secondView);

    // Creates the modeless window over the owner; false when it could not be made.
    bool CreateGraph(CWnd* owner);
    // The manager is about to remove the record: the window no longer draws it.
    void ForgetCurve(const _TIME_INTENSITY_CURVE* record);
    // "Calculate": every curve of the current key computed and drawn; false when one failed.
    bool Calculate();
    void SetXAxisMode(int mode);
    int GetXAxisMode() const { return m_nXAxisMode; }
    // The CSV table of every curve; false when the file could not be written.
    bool ExportCSV(const CString& path) const;
    // The upper pane's y scale over the checked curves (base a); false when it cannot be made.
    bool ComputeScale(int base);
    const TICScale& GetScale() const { return m_scale; }
    bool IsShown() const { return m_bShown != 0; }
    int GetImageCount() const { return m_nImageCount; }
    int GetCheckCount() const { return static_cast<int>(m_checks.size()); }
    CEXButton* GetCheck(int curve) const;
    const std::vector<_TIME_INTENSITY_CURVE*>& GetCurves() const { return m_curves; }
    CRect GetUpperPane() const { return m_upper; }
    CRect GetLowerPane() const { return m_lower; }
    const std::vector<CString>& GetImageTimes() const { return m_imageTimes; }
    // The cursor pane's values, one per position.
    const std::vector<double>& GetCursorValues() const { return m_cursorValues; }
    // The curve's values over the view's image stack (the record's values set on success).
    bool ComputeCurve(_TIME_INTENSITY_CURVE* record);
    // Where a value of the upper pane's scale is drawn, and image i's x, in window pixels.
    int ValueToY(double value) const;
    int PositionToX(int position) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct AxesBox {
        int left, top, right, bottom;
        int Width() const { return right - left; }
        int Height() const { return bottom - top; }
    };

    static CDialogTemplate MakeTemplate();
    IVTICManager* Manager() const;
    CVDataUnit* DataUnit() const;
    // One place of the curve: an image of the stack, or a phase of the current slice. An empty
    // phase (no series or instance key) keeps the value 0.
    struct Position {
        CVDataFrameInfo* frame = nullptr;
        bool empty = false;
    };
    // The stack's images, or with more than one sequence the phases of the current slice;
    // false when the phases cannot be found.
    bool Positions(std::vector<Position>& positions) const;
    int CurrentImageIndex(CVView* view) const;
    // The view's key for the curve manager and whether it is not a series key.
    CString CursorKey(CVDataUnit& unit, bool& notSeries) const;
    bool FollowCursorKey(CVDataUnit& unit);
    bool CursorImagePoint(POINT point, POINT& image) const;
    bool ReadPosition(CVDataFrameInfo* frame, const TICRegion* region, POINT cursor, double& value);
    void NoteImageTime(CVDataFrameInfo* frame, size_t position);
    void FetchCurves();
    void ReleaseCurves();
    void DestroyChecks();
    void MakeChecks(int count);
    void AddCheck(int curve);
    void SetPaneRight(int right);
    void ShowComputed();
    void SetButtonsShown(bool shown);
    void ClearUpperPane();
    void ClearLowerPane();
    void DrawGraph();
    void DrawGraph(CDC& dc);
    void DrawAxes(CDC& dc, const AxesBox& box, double minimum, double maximum, double step);
    void DrawXLabels(CDC& dc, const AxesBox& box);
    void DrawCurves(CDC& dc, const AxesBox& box);
    void DrawLegend(CDC& dc, const AxesBox& box);
    void DrawCursorPane(CDC& dc);
    void Paint(CDC& target);
    void ShowMissingPixels();
    AxesBox BoxOf(const CRect& pane) const;
    void MakeAxisFont(CFont& font) const;
    bool IsCurveShown(int curve) const;
    int Scaled(double value) const { return static_cast<int>(value * m_dZoom); }

    CDialogTemplate m_template;
    CVView* m_pView = nullptr;
    CVView* m_pSecondView = nullptr;
    double m_dZoom = 1.0;
    std::vector<_TIME_INTENSITY_CURVE*> m_curves;
    bool m_bHaveCurves = false;
    TICScale m_scale;
    int m_nFirstIndex = 0;
    int m_nEndIndex = 0;
    CRect m_lower;
    CRect m_upper;
    int m_bShown = 0;
    CString m_strStudyUID;
    std::vector<std::unique_ptr<CEXButton>> m_checks;
    int m_nImageCount = 0;
    int m_nRightLimit = 0;
    int m_nXAxisMode = 0;
    std::vector<CString> m_imageTimes;
    // What the panes show besides the curves: the missing-pixels message, the cursor's curve.
    bool m_bMissingPixels = false;
    std::vector<double> m_cursorValues;
    double m_cursorMinimum = 0;
    double m_cursorMaximum = 0;
};
