// The child window that shows one rectangle (the view area) of a view's drawing area. It
// paints the view through a persistent back buffer, or shows a loading bar, a message or the
// automatic-layout picker instead; its input and sync messages become view calls.
#pragma once

#include "api/framework/IVRelationEntity.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "ui/Wnd.h"

#include <vector>

class CCmdUI;
class CVView;
class IVParameter;

class CORBANT_EXPORT CVWnd : public CWnd, public IVRelationEntity {
public:
    // The display states of a window pane's view: reset, and data shown; the series matching
    // statuses that replace the picture.
    static constexpr int kDisplayReset = 2000;
    static constexpr int kDataShown = 2001;
    static constexpr int kNoImage = 2002;
    static constexpr int kNoMatchingSeries = 2003;
    static constexpr int kAutoLayoutPicker = 2012;
    static constexpr int kLoadingFailed = 1000;
    // The unit states of a window pane: a unit bound, and none.
    static constexpr int kUnitBound = 2010;
    static constexpr int kNoUnit = 2011;

    struct AutoLayoutEntry {
        CRect rect;
        CString label;
    };

    CVWnd();
    ~CVWnd() override;

    virtual int EnableFunction(int flag) { (void)flag; return 0; }
    // index -1 the whole window, else a cell of the window's view with its rectangle in view
    // coordinates.
    virtual int DrawWindow(int index, CRect rect);
    virtual int DrawWindowGDI(int index, CRect rect);
    // Needs a drawing surface that the window never makes: draws nothing.
    virtual int DrawWindowDD(int index, CRect rect);
    virtual int DrawWindowToDevice(int index, CRect rect);
    virtual int DrawWindowToView(int index, CRect rect);
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void SetPositionInfo(CRect viewArea, CRect monitorArea);
    void RedrawWnd(int index, CRect rect) { DrawWindow(index, rect); }
    void SetLoadingStatus(int status, int postProcessing);
    // 0 GDI back buffer, 1 straight to each monitor, 2 16-bit back buffer.
    void SetDrawToDeviceFlag(int mode);
    void SetFUName(CString name) { (void)name; }
    void ChangeMouseCursor(WORD id, HINSTANCE module);
    // "1 X 1" in the centre entry, the label of the quadrant under the point, else empty.
    CString GetAutoLayoutByPoint(CPoint screenPoint);

    int GetSeriesMatchingStatus() const { return m_seriesMatchingStatus; }
    void SetSeriesMatchingStatus(int status) { m_seriesMatchingStatus = status; }
    int GetLoadingStatus() const { return m_loadingStatus; }
    HBITMAP GetBitmapHandle() const { return m_backBuffer; }
    int GetIgnoreDrawFlag() const { return m_ignoreDraw; }
    void SetIgnoreDrawFlag(int flag) { m_ignoreDraw = flag; }
    float GetResRatioOfWnd() const { return m_resRatio; }
    UINT GetControlID() const { return m_controlId; }
    CRect GetViewArea() const { return m_viewArea; }
    CRect GetBackBufferRect() const { return m_bufferRect; }
    const std::vector<AutoLayoutEntry>& GetAutoLayoutEntries() const { return m_autoLayout; }
    int GetDoubleClickFlag() const { return m_doubleClick; }
    // The window pane's unit state (kUnitBound or kNoUnit) and busy mark.
    int GetUnitState() const { return m_unitState; }
    void SetUnitState(int state) { m_unitState = state; }
    int IsBusy() const { return m_busy; }
    void SetBusy(int busy) { m_busy = busy; }

protected:
    CVView* GetView();
    IVParameter* GetParameterSet();
    CPoint ToViewPoint(CPoint client) const { return CPoint(client.x + m_viewArea.left, client.y + m_viewArea.top); }
    void Log(LPCWSTR where, LPCWSTR text);
    int ProcessKeyDown(UINT key, UINT repeat, UINT flags, UINT lastKey);
    int DrawLoadingProgress();
    int DrawErrorMessage(const CString& text);
    int DrawAutoLayoutMode();
    // Copies a client-sized picture to the window.
    void PresentClientPicture(CDC* window, CDC* picture);
    int DrawBuffered(int index, CRect rect, bool sixteenBit);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* taker);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags) { (void)key; (void)repeat; (void)flags; Default(); }
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnCmdExecute(UINT id);
    afx_msg void OnCmdUpdate(CCmdUI* cmdUI);
    afx_msg LRESULT OnReceiveSyncProcess(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReceiveFrameSyncProcess(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ButtonDown(LPCWSTR where, UINT flags, CPoint point);
    // Lets the capture go at a button's release, which ends the drag itself.
    void ReleaseOwnCapture();

    UINT m_controlId = 0;
    CRect m_viewArea;
    CRect m_monitorArea;
    CRect m_bufferRect;
    int m_doubleClick = 0;
    int m_seriesMatchingStatus = kDisplayReset;
    int m_loadingStatus = -1;
    int m_postProcessing = 0;
    WORD m_lastCursorId = 0xFFFF;
    int m_trackingLeave = 0;
    int m_releasingCapture = 0;
    HBITMAP m_backBuffer = nullptr;
    int m_ignoreDraw = 0;
    int m_appliedCursorId = 0xFFFF;
    HINSTANCE m_appliedCursorModule = nullptr;
    float m_resRatio = 1.0f;
    CCriticalSection m_bitmapLock;
    std::vector<AutoLayoutEntry> m_autoLayout;
    CCriticalSection m_drawLock;
    int m_drawToDevice = 0;
    int m_deviceDrawIndex = -1;
    int m_unitState = kUnitBound;
    int m_busy = 0;
};
