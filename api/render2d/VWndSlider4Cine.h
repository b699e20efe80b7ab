// A child window that hosts one themed slider for a component drawn inside a view (the in-view
// cine bar or the movie player), which cannot own a window itself, and hands the rounded
// position of the slider's grip back to it.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Wnd.h"

#include <memory>

class CEXMultiSliderCtrl;
class CEXMultiSliderCtrlTheme;
class CVUICineControl;
class CVUIMpegControl;

class CORBANT_EXPORT CVWndSlider4Cine : public CWnd {
public:
    static constexpr UINT kSliderId = 3322;

    explicit CVWndSlider4Cine(CVUICineControl* owner);
    explicit CVWndSlider4Cine(CVUIMpegControl* owner);
    ~CVWndSlider4Cine() override;
    CVWndSlider4Cine(const CVWndSlider4Cine&) = delete;
    CVWndSlider4Cine& operator=(const CVWndSlider4Cine&) = delete;

    CEXMultiSliderCtrl* GetSlider() const { return m_slider.get(); }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    int OnCreate();
    LRESULT OnGripMove(WPARAM wParam, LPARAM lParam);

    CVUIMpegControl* m_mpegOwner = nullptr;
    CVUICineControl* m_cineOwner = nullptr;
    std::unique_ptr<CEXMultiSliderCtrl> m_slider;
    std::unique_ptr<CEXMultiSliderCtrlTheme> m_theme;
};
