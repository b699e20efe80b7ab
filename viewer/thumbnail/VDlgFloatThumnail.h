// The window the thumbnail bar floats in (dialog 6498, no controls): the frame makes it the
// bar's parent and places it where the bar is to be shown; the bar fills it, and a right click
// in it opens the frame's context menu.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class CVThumbnailContainer;
class CVViewerFrm;

class HALVEX_EXPORT CVDlgFloatThumnail : public CWnd {
public:
    static constexpr UINT kResource = 6498;

    explicit CVDlgFloatThumnail(CVThumbnailContainer* container) : m_container(container) {}
    BOOL CreateFloating(CWnd* parent);
    // Without a frame no context menu is shown.
    void SetOwnerFrame(CVViewerFrm* frame) { m_frame = frame; }
    CVViewerFrm* GetOwnerFrame() const { return m_frame; }
    CVThumbnailContainer* GetContainer() const { return m_container; }

    // A right press remembers its screen point; the release at that very point opens the
    // frame's menu, with the thumbnail's items when it lies on a thumbnail.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CVThumbnailContainer* m_container;
    CVViewerFrm* m_frame = nullptr;
    POINT m_rightDown{0, 0};
};
