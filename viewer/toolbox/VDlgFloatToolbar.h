// The floating toolbar that a frame shows while its toolbox is hidden or the frame is in full
// screen (dialog 6426): a popup over the monitor's top edge holding a toolbox of its own, kept
// hidden as an empty rectangle until the mouse touches that edge. A right click on it opens the
// frame's context menu.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVToolboxContainer;
class CVViewerFrm;

class HALVEX_EXPORT CVDlgFloatToolbar : public CWnd {
public:
    static constexpr UINT kResource = 6426;
    static constexpr UINT kToolboxId = 1005;

    CVDlgFloatToolbar();
    ~CVDlgFloatToolbar() override;

    BOOL CreateFloating(CWnd* parent);
    void SetOwnerFrame(CVViewerFrm* frame) { m_frame = frame; }
    CVViewerFrm* GetOwnerFrame() const { return m_frame; }
    CVToolboxContainer* GetToolbox() const { return m_toolbox.get(); }
    // Moves to an empty rectangle and hides: the dialog's end with OK.
    void Close();
    // The toolbox's state code for a size change: 180 with a hanging protocol on the monitor,
    // 181 without one, 103 outside the protocol mode.
    static int StateCodeFor(int layoutMode, bool protocolShown);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DestroyToolbox();

    POINT m_rightDown{0, 0};
    CVViewerFrm* m_frame = nullptr;
    std::unique_ptr<CVToolboxContainer> m_toolbox;
};
