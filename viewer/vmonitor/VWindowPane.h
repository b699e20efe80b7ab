// One window pane of a virtual monitor: a view window in which one function unit draws, under
// a function-unit bar with the unit's tool window and name. The pane places both windows, binds
// and unbinds the unit (which the monitor owns), tells it its place inside a combined display
// and shows the loading and enabled states.
#pragma once

#include "api/framework/VDisplay.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVDataUnit;
class CVFunctionUnit;
class CVPresentationStateAgent;
class CVVirtualMonitor;
class CVWnd;
class CVWndFUBar;
class CWnd;
struct _WINDOWPANE_INFO;

class HALVEX_EXPORT CVWindowPane : public CVDisplay {
public:
    // Takes a use reference on the owner for the pane's life.
    explicit CVWindowPane(CVVirtualMonitor* owner = nullptr);
    ~CVWindowPane() override;
    CVWindowPane(const CVWindowPane&) = delete;
    CVWindowPane& operator=(const CVWindowPane&) = delete;

    // The display slots.
    // The view window "WindowPane" (id 102) and the bar "WindowPaneBar" (id 103), once.
    int Create(CWnd* parent) override;
    int Destroy() override;
    void ShowPane(int show) override;
    void ShowToolbars(int flag) override;
    int IsDataKept() override { return 0; }
    // 2 for a handled command, 0 otherwise.
    int SetValue(UINT id, void* first, void* second) override;
    int GetValue(UINT id, void* out, void* arg) override;
    virtual void Reset();
    virtual CVWnd* GetWnd();
    virtual void Move(const RECT& rect, int flag);
    virtual void ToggleExpanded();

    int GetPaneID() const { return m_nPaneID; }
    void SetPaneID(int id) { m_nPaneID = id; }
    virtual HWND GetViewWindow();
    CVVirtualMonitor* GetOwner() const { return m_pOwner; }
    CVFunctionUnit* GetFU() const { return m_pFU; }
    // The unit went with its monitor: nothing to stop or tell.
    void ForgetFU() { m_pFU = nullptr; }
    CVWndFUBar* GetFUBar() const { return m_pFUBar.get(); }
    int IsBarShown() const { return m_bShowBar; }
    int IsExpanded() const { return m_bExpanded; }
    RECT GetLayoutRect() const { return m_rcLayout; }
    RECT GetBarRect() const { return m_rcBar; }
    RECT GetViewRect() const { return m_rcView; }

    // Row and column inside the combined display (position) and the grid (size, which holds
    // the caller's defaults); (0, 0) and the defaults for a pane key the layout does not know.
    void GetCombineMatrix(POINT& position, SIZE& size);
    void UpdatePositionInfo(int flag);
    // The state given, or for an unknown state the value itself.
    int SetPaneState(int state);
    virtual void SetExpanded(int flag);
    // The point in the client coordinates of the pane's parent window.
    int HitTest(POINT point);
    virtual void Redraw();
    void RedrawAll();
    // The layout manager's placement: Move, and with flag 1 a redraw of both windows.
    virtual void MoveTo(const RECT* rect, int flag);
    virtual void Show(int show) { ShowPane(show); }
    // The bound unit's name; empty without one.
    virtual CString GetFUName();
    // The view window's loading status: -1 none, 0 to 100 percent, 1000 the volume.
    virtual int GetLoadingProgress();
    void DestroyWindows();

    // Binding a unit.
    void DetachFU();
    void SetFU(CVFunctionUnit* unit);
    int AttachFUWithData(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit);
    int ChangeFU(const _WINDOWPANE_INFO& record, int applyLayout);
    int ChangeFUKeepData(const _WINDOWPANE_INFO& record, int applyLayout);
    int LoadFUPS(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit);
    void ApplyLayoutInfo();
    // The unit's tool window into the bar; with the whole binding also its view's relation id
    // onto the view window, and the unit shown.
    void AttachToolWindow(bool wholeBinding);
    // (1, 1), or (1, digit of the current layout name at the record's frame id), fitted to the
    // owner's share of its physical monitor.
    void GetCellLayoutPair(const _WINDOWPANE_INFO& record, int pair[2]);

protected:
    // Loading progress of commands 8200 and 8201.
    void LoadingProgress(int value, int secondKind);
    int ShowNamedFU(UINT id, void* name, void* property);
    void EnablePane(int enable);
    void ReleaseViewWindow(bool releaseID);
    // The pane's layout record; false when the layout parameter does not know the key.
    bool ReadRecord(_WINDOWPANE_INFO& record) const;
    float ZoomRatio() const;
    void SendBar(int command, void* first, void* second);
    void FreeWindows(bool releaseID);

private:
    CVVirtualMonitor* m_pOwner;
    int m_nPaneID = -1;
    CVFunctionUnit* m_pFU = nullptr;
    // The pane's two child windows, owned: freed with their windows by Destroy.
    std::unique_ptr<CVWnd> m_pWnd;
    std::unique_ptr<CVWndFUBar> m_pFUBar;
    int m_bShowBar = 1;
    int m_bExpanded = 0;
    RECT m_rcLayout{0, 0, 0, 0};
    RECT m_rcBar{0, 0, 0, 0};
    RECT m_rcView{0, 0, 0, 0};

    // --- The data half of a unit's binding.
public:
    // The relation id of the bound unit's first view; -1 without one.
    int GetFUViewID() const;

private:
    // The tool value, or with a pair the tool pair, through the unit's state variables.
    void SetToolInfo(int value, const int* pair);
    // The loading status of the view window from the unit's use of the volume; a volume not yet
    // requested is requested when asked.
    void ShowVolumeStatus(CVDataUnit* data, bool requestMissing);
    // Attaches the data unit, requests the volume when the unit uses it, and starts the unit
    // on the saved state.
    void StartWithState(CVDataUnit* data, CVPresentationStateAgent& agent);
    // Steps common to both changes of unit: enable, stop, fetch the view window's data unit,
    // attach the tool window, send the layout information, set the tool value.
    void BindUnitToPane(const _WINDOWPANE_INFO& record, int applyLayout, CVDataUnit*& data);
    CVFunctionUnit* SwitchToFU(const _WINDOWPANE_INFO& record, int applyLayout, CVDataUnit*& data);
    void PlaceFromRecord(const _WINDOWPANE_INFO& record);
};
