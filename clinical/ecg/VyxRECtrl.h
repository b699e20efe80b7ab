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

#include "gdi/Tolvask_Font.h"
#include "gdi/Tolvask_Pen.h"

#include "pennard/VyxBaseCtrlEx.h"

#include <memory>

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
    VYX_RE_DRAG_GLASS = 105,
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
    void ShowTick(int show);
    // Takes every finished measure away.
    void ClearMeasure(int refresh);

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
    Tolvask_Pen& GetSlpitLinePen() { return m_SplitLinePen; }
    Tolvask_Font& GetOverlayFont() { return m_OverlayFont; }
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
    void OnPopup(UINT flags, CPoint point) override;
    BOOL OnDrawPrepareEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) override;
    void OnDrawEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) override;

    int OnFileOpen(LPCTSTR path) override;
    void OnFileClose() override;
    void OnHistoryChanged() override;

    afx_msg void OnDestroy();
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

    VyxREDocument m_Document;
    VyxREDataSource m_DataSource;
    int m_nPageOffsetX = 0;
    int m_nPageOffsetY = 0;
    int m_nZoom = 100;
    int m_nFreezeZoom = 100;
    Gdiplus::AdjustableArrowCap m_ArrowCap{1, 6, TRUE};
    // Compared reports shown beside the report; none until reports can be compared.
    int m_nCompareItems = 0;
    int m_nCompareMode = 1;
    BYTE m_nOverlayAlpha = 204;
    float m_fPaneWidth = 0;
    float m_fPaneHeight = 0;
    Tolvask_Pen m_SplitLinePen;
    Tolvask_Font m_OverlayFont;
    std::unique_ptr<VyxREDocument> m_pOverlayDocument;
    float m_fGlassWidth = 500;
    float m_fGlassHeight = 500;
    UINT m_nGlassMagnification = 4;
    UINT m_nGlassShape = 1;
    UINT m_nGlassMode = 1;
    Tolvask_Pen m_GlassOutlinePen;
    Tolvask_Pen m_GlassCenterPen;
    std::unique_ptr<VyxREDocument> m_pGlassDocument;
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
