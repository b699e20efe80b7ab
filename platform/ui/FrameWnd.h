// The class library's frame window: a top-level window that owns what is shown in it. The
// frame that is the program's main window ends the message loop when it is destroyed.
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

#include <vector>

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;
struct HACCEL__;
using HACCEL = HACCEL__*;
struct HDROP__;
using HDROP = HDROP__*;

class PLATFORM_UI_EXPORT CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // A top-level frame (never a child); no class name registers the frame class.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent = nullptr, LPCWSTR menuName = nullptr, DWORD exStyle = 0,
                        void* context = nullptr);
    // A frame from a resource id: its title is the string of that id, else the program's name.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent = nullptr, void* context = nullptr);

    static const RECT rectDefault;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Frames are made with new and delete themselves once their window is gone.
    void PostNcDestroy() override;

    // Documents, views, docked bars and accelerators.
public:
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    CDocument* GetActiveDocument() const;
    // The context a document template hands over for the frame's creation.
    void SetCreateContext(CCreateContext* context) { m_pCreateContext = context; }
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id);
    // Sends the views their initial update, makes the first one active, shows the frame.
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // The sides bars may dock at (CBRS_ALIGN_...).
    void EnableDocking(DWORD dockStyle) { m_dwFrameDockStyle = dockStyle; }
    // Docks the bar at the side its style names (or the side of dockBarId's style bits).
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    // Bars along their sides, the view in what is left.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // The bars' command-update pass (what the framework runs when idle).
    void UpdateControlBars();
    // Asks for one command-update pass once the messages waiting now are handled.
    void DelayUpdateControlBars();
    BOOL LoadAccelTable(UINT resourceId);
    HACCEL m_hAccelTable = nullptr;

    BOOL PreTranslateMessage(MSG* msg) override;
    // Commands go to the active view (and its document), then the frame, then the program.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    // Closes the program's documents, then destroys the frame through DestroyWindow.
    afx_msg void OnClose();
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr;
    DWORD m_dwFrameDockStyle = 0;
    bool m_updatePending = false;
    std::vector<CControlBar*> m_dockedBars;
};
