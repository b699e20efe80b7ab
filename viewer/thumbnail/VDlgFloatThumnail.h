// The floating thumbnail bar that a frame shows in full screen (dialog 6498).
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class CVThumbnailContainer;

class HALVEX_EXPORT CVDlgFloatThumnail : public CWnd {
public:
    static constexpr UINT kResource = 6498;

    explicit CVDlgFloatThumnail(CVThumbnailContainer* container) : m_container(container) {}
    BOOL CreateFloating(CWnd* parent);
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    CVThumbnailContainer* GetContainer() const { return m_container; }

private:
    CVThumbnailContainer* m_container;
    CWnd* m_frame = nullptr;
};
