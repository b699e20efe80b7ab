// The report control: the window that shows an ECG report, and at the same time the report
// file it shows. It owns the report document with the current design, a data source bound to
// itself, and two copies of the document for the magnifier and compared reports; it lays the
// pages out at its zoom, centres them in the client and paints them through the window base.
#pragma once

#include "ecg/DraskenExport.h"
#include "ecg/VyxECGTypes.h"
#include "ecg/VyxREDataSource.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREFile.h"
#include "ecg/VyxREOBJ_MeasureLine.h"
#include "ecg/VyxREPage_Setting.h"

#include "gdi/TolvaskOBJ_Box.h"
#include "gdi/TolvaskOBJ_Line.h"
#include "gdi/TolvaskOBJ_Text.h"
#include "gdi/Tolvask_Font.h"
#include "gdi/Tolvask_Pen.h"

#include "pennard/VyxBaseCtrlEx.h"

#include <memory>
#include <vector>

class CPrintDialog;
class CStringArray;
class VyxCallBack;
class VyxRECtrlOption;
enum TOLVASK_IMAGEFORMAT : int;

// The drag modes the control gives the window base.
enum VYX_RE_DRAG_MODE : int {
    VYX_RE_DRAG_NONE = 0,
    VYX_RE_DRAG_HORZ_MEASURE = 100,
    VYX_RE_DRAG_VERT_MEASURE = 101,
    VYX_RE_DRAG_SMART_MEASURE = 102,
    VYX_RE_DRAG_MOVE_MEASURE = 103,  // entered by the control while a measure is moved
    VYX_RE_DRAG_MOVE_COMPARE = 104,
    VYX_RE_DRAG_GLASS = 105,
    VYX_RE_DRAG_QTC = 106,
};

// The popup menu and its commands.
enum VYX_RE_POPUP_ID : UINT {
    VYX_RE_POPUP_MENU = 1001,
    VYX_RE_POPUP_ZOOMIN = 1002,
    VYX_RE_POPUP_ZOOMOUT = 1003,
    VYX_RE_POPUP_FITWINDOW = 1004,
    VYX_RE_POPUP_GLASS = 1005,
    VYX_RE_POPUP_HORZMEASURE = 1006,
    VYX_RE_POPUP_VERTMEASURE = 1007,
    VYX_RE_POPUP_SMARTMEASURE = 1008,
    VYX_RE_POPUP_CLEARMEASURE = 1009,
    VYX_RE_POPUP_PRINT = 1010,
};

class DRASKEN_EXPORT VyxRECtrl : public VyxBaseCtrlEx, public VyxREFile {
public:
    enum MEASURE_TYPE : int { MEASURE_DURATION = 0, MEASURE_AMPLITUDE = 1, MEASURE_QT = 2, MEASURE_RR = 3 };

    // A finished measure. Its value is its truth: speed and gain changes redraw its length.
    struct __VYXRE_MEASURE {
        float x = 0, y = 0;  // mm of the page at 100 %: the left (or top) end
        float length = 0;    // mm when made or last edited
        RECT rcLine{0, 0, 0, 0};   // hit areas in scrolled client pixels, filled when drawn
        RECT rcValue{0, 0, 0, 0};
        MEASURE_TYPE type = MEASURE_DURATION;
        float value = 0;  // seconds, or millivolts for amplitudes
        CString text;
    };

    // A compared report and where it lies over the report.
    struct __VYXRE_COMPARE_ITEM {
        UINT id = 0;
        Gdiplus::Color color{255, 0, 0, 0};
        std::unique_ptr<VyxREFile> file;
        float offsetX = 0, offsetY = 0;  // mm at 100 %
        float dragX = 0, dragY = 0;
    };

    VyxRECtrl(VyxLog* log = nullptr, int inheritPrefix = 1, const wchar_t* name = nullptr);
    ~VyxRECtrl() override;
    VyxRECtrl(const VyxRECtrl&) = delete;
    VyxRECtrl& operator=(const VyxRECtrl&) = delete;

    // Zoom in percent; the freeze zoom is what counts as 100 % for zoom steps. The zoom stays
    // within 1 % to 1000 %, and zooming out stops above 10 %.
    void SetZoom(int zoom, int recalc);
    void ZoomIn(int step);
    void ZoomOut(int step);
    void ZoomToFreeze();
    void FreezeZoom() { m_nFreezeZoom = m_nZoom; }
    int GetFreezeZoom() const { return m_nFreezeZoom; }
    int GetZoom() const { return m_nZoom; }
    void SetCellSize(int pixelsPerMM);
    // Mode 0 width, 1 height, 2 all, 3 by orientation; flags bit 0 by zoom, bit 1 by cell
    // size. Another mode leaves zoom and cell size as they are.
    void FitToControl(UINT mode, UINT flags, BOOL freeze);

    void Refresh() override;
    void RefreshData(int refresh);

    // Display settings and designs.
    void SetDisplayInfo(__VYX_RE_DISPLAY_INFO& info);
    VYX_ECG_SPEED GetSpeed() { return m_Document.GetDisplayInfo().nSpeed; }
    VYX_ECG_GAIN GetGain_Limb() { return m_Document.GetDisplayInfo().nLimbGain; }
    VYX_ECG_GAIN GetGain_Chest() { return m_Document.GetDisplayInfo().nChestGain; }
    void SetSeparatorStyle(int style, int refresh);
    void SetGainStyle(int style, int refresh);
    void SetGainDisplay(int value, int refresh);
    int GetSeparatorStyle() const { return m_nSeparatorStyle; }
    int GetGainStyle() const { return m_nGainStyle; }
    int GetGainDisplay() const { return m_nGainDisplay; }
    void SetDiagnosisDisplayMode(VYX_ECG_DIAGNOSIS_MODE mode, int recalc);
    void EnableUserGain(int use) { m_bUseFileGain = use; }
    void SelectDefaultDesign();
    BOOL SelectStockDesign(UINT id);
    BOOL ImportDesign(const wchar_t* path);
    BOOL ExportDesign(const wchar_t* path);
    void SetPageSetting(VyxREPage_Setting& setting, int use);
    void SetPageSetting();
    void SetControlOption(VyxRECtrlOption& option);
    // The magnifier's settings, kept for the glass.
    void SetGlassInfo(UINT width, UINT height, UINT magnification, UINT shape, UINT mode);
    void SetCompareMode(int mode);
    int GetCompareMode() const { return m_nCompareMode; }
    // 0 when the file cannot be opened as a report; `id` is then left as it was.
    BOOL AddCompare(const wchar_t* path, Gdiplus::Color color, UINT& id);
    void RemoveCompare(UINT id);
    void RemoveCompareAll(int recalc);
    BOOL SetCurrentCompare(UINT id);
    BOOL SetCompareOffset(UINT id, float x, float y);
    int FindCompare(UINT id) const;
    int GetCompareCount() const { return static_cast<int>(m_CompareItems.size()); }
    const __VYXRE_COMPARE_ITEM* GetCompareItem(int index) const;
    const __VYXRE_COMPARE_ITEM* GetCurrentCompare() const { return m_pCurrentCompare; }
    static _bstr_t GetOverlayInfoText(VyxREFile* file);

    void SetDragMode(int mode) override;
    void ShowTick(int show);
    // Takes every finished measure away and starts QTc measuring anew.
    void ClearMeasure(int refresh);
    int GetMeasureCount() const { return static_cast<int>(m_Measures.size()); }
    const __VYXRE_MEASURE* GetMeasure(int index) const;
    const CString& GetQTcText() const { return m_strQTc; }
    static CString GetMeasureString(MEASURE_TYPE type, float value, VYX_ECG_SPEED speed, VYX_ECG_GAIN gain);
    static float CalculateQTc(float qt, float rr);
    // The part of measure `index` under the scrolled point: -1 none (or a line of 20 pixels or
    // less), 1 left end, 2 right end, 3 top end, 4 bottom end, 5 the whole measure.
    int HitTest_Measure(int index, CPoint point);
    void UpdateDrag(CPoint point, int finish) override;
    // The magnifier at the client point; nothing without a glass document.
    void DrawGlass(CPoint point);

    // Output through the document.
    int MakeImage(const wchar_t* path, CStringArray& files, TOLVASK_IMAGEFORMAT format, DWORD quality,
                  VyxCallBack* callback);
    int MakeImage(int vertical, float gap, const wchar_t* path, TOLVASK_IMAGEFORMAT format, DWORD quality,
                  VyxCallBack* callback);
    int Print(HDC dc, int pageIndex, int extra, int copies, int deleteDC, VyxLog* log);
    int PrintDialog(CPrintDialog* dialog, int pageIndex, int extra, VyxLog* log);
    void PrintCancel() { m_Document.PrintCancel(); }
    int IsPrinting() const { return m_Document.IsPrinting(); }
    // The page strip without the margins around it.
    int CaptureOnlyPage(CBitmap& bitmap);

    Tolvask_Pen& GetTickPen() { return m_TickPen; }
    Tolvask_Pen& GetMeasuerLine() { return m_MeasureLine.GetLinePen(); }
    Tolvask_Pen& GetGlassOutlinePen() { return m_GlassOutlinePen; }
    Tolvask_Pen& GetGlassCenterPen() { return m_GlassCenterPen; }
    Tolvask_Pen& GetSlpitLinePen() { return m_SplitLine; }
    Tolvask_Font& GetOverlayFont() { return m_OverlayText; }
    int IsOverlayMode() const { return m_nCompareMode == 0 ? 1 : 0; }
    void SetOverlayAlpha(BYTE alpha) { m_nOverlayAlpha = alpha; }
    void ShowUsage_QTc(int show) { m_bShowUsageQTc = show; }

    VyxREDocument& GetDocument() { return m_Document; }
    VyxREDataSource& GetDataSource() { return m_DataSource; }
    CPoint GetPageOffset() const { return CPoint(m_nPageOffsetX, m_nPageOffsetY); }
    float GetPaneWidth() const { return m_fPaneWidth; }
    float GetPaneHeight() const { return m_fPaneHeight; }
    UINT GetGlassMagnification() const { return m_nGlassMagnification; }

protected:
    CSize OnRecalcLayout(int cx, int cy) override;
    int HitTest(CPoint point) override;
    void OnResetCursor() override;
    void OnUpdatePan(POINT position, int dx, int dy) override;
    BOOL OnDragAccept(int mode, int shape, CPoint start, CPoint point, int hit) override;
    void OnDragStarted(CPoint start) override;
    void OnDragAdjust(int mode, int finishing, CPoint start, CPoint& end, int& shape) override;
    void OnDragPrepare(CPoint oldStart, CPoint oldEnd, CPoint start, CPoint end, CRect& erase, CRect& draw) override;
    void OnDragFinished(CPoint start, CPoint end) override;
    void OnDrawNoneCapturedEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) override;
    void OnDragEraseEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point scroll) override;
    void OnDragDrawEx(int shape, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                      Gdiplus::Point end) override;
    void OnDragDrawCustomEx(int mode, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                            Gdiplus::Point end) override;
    void OnPopup(UINT flags, CPoint point) override;
    BOOL OnDrawPrepareEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) override;
    void OnDrawEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) override;

    int OnFileOpen(LPCTSTR path) override;
    void OnFileClose() override;
    void OnHistoryChanged() override;

    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    afx_msg void OnPopupZoomin();
    afx_msg void OnPopupZoomout();
    afx_msg void OnPopupFitwindow();
    afx_msg void OnPopupGlass();
    afx_msg void OnPopupHorzmeasure();
    afx_msg void OnPopupVertmeasure();
    afx_msg void OnPopupSmartmeasure();
    afx_msg void OnPopupClearmeasure();
    afx_msg void OnPopupPrint();

private:
    // The copies follow the document's design again.
    void CreateCloneDocuments();
    void AfterDesignChange();
    // The fit ratio of the mode for the page strip at natural size; 0 for an unknown mode.
    float FitRatio(UINT mode, const Gdiplus::SizeF& size) const;
    void ApplyWaveAccessory(VyxREDocument& document) const;
    float PixelsToMM(float pixels, int zoom) const;
    float MMToPixels(float mm, int zoom) const;

    // Measuring.
    void StartMeasureEdit(int index, CPoint point);
    std::unique_ptr<__VYXRE_MEASURE> NewMeasure(MEASURE_TYPE type, CPoint start, int extent) const;
    void FinishHorizontal(CPoint start, CPoint end, int edited);
    void FinishVertical(CPoint start, CPoint end, int edited);
    void PlaceMeasure(std::unique_ptr<__VYXRE_MEASURE> measure, int edited);
    void UpdateQTcText();
    void DrawMeasure(Gdiplus::Graphics* graphics);
    void DrawMeasureItem(Gdiplus::Graphics* graphics, __VYXRE_MEASURE& measure);
    void StoreMeasureRects(__VYXRE_MEASURE& measure, float x, float y, float length);
    void AdjustMeasure(Gdiplus::Graphics* graphics, Gdiplus::Point start, Gdiplus::Point end);
    void DrawTick(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    void DrawQTc(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);

    // Comparing.
    void DrawOverlay(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    void DrawPanes(Gdiplus::Graphics* graphics, Gdiplus::Rect rect);
    void DrawCompareItem(Gdiplus::Graphics* graphics, const Gdiplus::RectF& clip, const __VYXRE_COMPARE_ITEM& item,
                         float offsetX, float offsetY);
    void DrawPaneLabel(Gdiplus::Graphics* graphics, const CString& text, Gdiplus::Color color, float x, float y);
    void AdjustOverlay(CPoint start, CPoint point);

    // The magnifier.
    void DrawGlass_Overlay(Gdiplus::Graphics* graphics, const Gdiplus::RectF& glass, const Gdiplus::RectF& source,
                           int glassPPM, int glassZoom, float glassGap);
    void DrawGlass_Split(Gdiplus::Graphics* graphics, const Gdiplus::RectF& glass, const Gdiplus::RectF& source,
                         int glassPPM, int glassZoom, float glassGap, bool sideBySide);

    VyxREDocument m_Document;
    VyxREDataSource m_DataSource;
    int m_nPageOffsetX = 0;
    int m_nPageOffsetY = 0;
    int m_nZoom = 100;
    int m_nFreezeZoom = 100;
    Gdiplus::AdjustableArrowCap m_ArrowCap{1, 6, TRUE};
    int m_nPrevDragMode = 0;
    std::vector<std::unique_ptr<__VYXRE_COMPARE_ITEM>> m_CompareItems;
    __VYXRE_COMPARE_ITEM* m_pCurrentCompare = nullptr;
    int m_nNextCompareID = 0;
    int m_nCompareMode = 1;
    BYTE m_nOverlayAlpha = 204;
    float m_fPaneWidth = 0;
    float m_fPaneHeight = 0;
    TolvaskOBJ_Line m_SplitLine{Gdiplus::UnitPixel};
    TolvaskOBJ_Text m_OverlayText{Gdiplus::UnitPixel};
    std::unique_ptr<VyxREDocument> m_pOverlayDocument;
    float m_fGlassWidth = 500;
    float m_fGlassHeight = 500;
    UINT m_nGlassMagnification = 4;
    UINT m_nGlassShape = 1;
    UINT m_nGlassMode = 1;
    int m_bGlassDrawn = 0;
    Gdiplus::RectF m_rcLastGlass;
    Tolvask_Pen m_GlassOutlinePen;
    Tolvask_Pen m_GlassCenterPen;
    std::unique_ptr<VyxREDocument> m_pGlassDocument;
    std::vector<std::unique_ptr<__VYXRE_MEASURE>> m_Measures;
    int m_nEditIndex = -1;
    int m_nHitPart = -1;
    __VYXRE_MEASURE m_EditMeasure;
    int m_bMeasuring = 0;
    int m_bQTcMode = 0;
    int m_bNextIsQT = 1;
    int m_bRRMeasured = 0;
    float m_fQT = 0, m_fRR = 0, m_fQTc = 0;
    CString m_strQTc;
    TolvaskOBJ_Box m_QTcBox{Gdiplus::UnitPixel};
    float m_fTickOrigin = 0;
    float m_fTickInterval = 0;
    int m_bShowTick = 0;
    Tolvask_Pen m_TickPen;
    VyxREOBJ_MeasureLine m_MeasureLine{Gdiplus::UnitMillimeter};
    int m_bUseFileGain = 0;
    int m_nPageArrangement = 0;
    float m_fPageGap = 10;
    int m_nSeparatorStyle = VYX_ECG_SEPARATOR_GAP;
    int m_nGainStyle = VYX_ECG_GAIN_STYLE_SPLIT;
    int m_nGainDisplay = VYX_ECG_GAIN_DISPLAY_BOTH;
    VyxREPage_Setting m_PageSetting;
    int m_bUsePageSetting = 0;
    int m_bShowUsageQTc = 1;
};
