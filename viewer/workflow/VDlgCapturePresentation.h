// The captures of the set "Presentation" as one page of thumbnails that the user turns with a
// back and a forward button; the capture list brings its own menu and saving.
#pragma once

#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXButton;
class CVThumbnaillist4Capture;

class HALVEX_EXPORT CVDlgCapturePresentation : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 30230;
    static constexpr UINT kBack = 6201;
    static constexpr UINT kForward = 6202;
    static constexpr UINT kList = 6203;
    static constexpr int kButtonWidth = 20;

    explicit CVDlgCapturePresentation(CWnd* parent = nullptr);
    ~CVDlgCapturePresentation() override;

    BOOL OnInitDialog() override;
    // Back enabled past the first page, forward while a capture lies beyond the page shown.
    void UpdateButtons();
    CVThumbnaillist4Capture* GetList() const { return m_list.get(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PageBack();
    void PageForward();
    void ReleaseControls();

    std::unique_ptr<CEXButton> m_back;
    std::unique_ptr<CEXButton> m_forward;
    std::unique_ptr<CVThumbnaillist4Capture> m_list;
    float m_ratio = 1.0F;
};
