// The floating toolbar that a frame shows while its toolbox is hidden or the frame is in full
// screen (dialog 6426): a popup over the monitor's top edge holding a toolbox of its own, kept
// hidden as an empty rectangle until the mouse touches that edge.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVToolboxContainer;

class HALVEX_EXPORT CVDlgFloatToolbar : public CWnd {
public:
    static constexpr UINT kResource = 6426;
    static constexpr UINT kToolboxId = 1005;

    CVDlgFloatToolbar();
    ~CVDlgFloatToolbar() override;

    BOOL CreateFloating(CWnd* parent);
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    CVToolboxContainer* GetToolbox() const { return m_toolbox.get(); }
    // Moves to an empty rectangle and hides: the dialog's end with OK.
    void Close();

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_frame = nullptr;
    std::unique_ptr<CVToolboxContainer> m_toolbox;
};
