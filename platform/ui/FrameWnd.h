// The class library's frame window: a top-level window that owns what is shown in it. The
// frame that is the program's main window ends the message loop when it is destroyed.
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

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
};
