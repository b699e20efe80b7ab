// The monitor cine strip of a viewer frame: the all-images toggle, the speed slider (0.5x to
// 2.0x), eight buttons (first, previous, play backward, stop, play forward, next, last, record),
// the synchronisation toggle and the options button, centred in a strip at the bottom (position
// 0) or the top (1) of the monitor area. Each control sends its command to the bar's monitor
// cine processor.
#pragma once

#include "viewer/module/VStripWnd.h"

#include <array>
#include <memory>

class CEXMultiSliderCtrl;
class CEXMultiSliderCtrlTheme;
class CVMonitorCineProcessor;
class CXTooltipWnd;

class HALVEX_EXPORT CVWndCineControlSCR : public CVStripWnd {
public:
    static constexpr UINT kSpeedSlider = 2;

    CVWndCineControlSCR(int frameIndex, float ratio);
    // With a processor of the caller's making (null: none).
    CVWndCineControlSCR(int frameIndex, float ratio, std::unique_ptr<CVMonitorCineProcessor> processor);
    ~CVWndCineControlSCR() override;

    // Strip height for a zoom percentage.
    static int StripHeight(int zoomPercent) { return zoomPercent < 160 ? 30 : 48; }
    // 0 bottom, 1 top.
    int GetBarPosition() const { return m_barPosition; }
    void SetBarPosition(int position) { m_barPosition = position; }
    // The processor's control position; -1 without a processor.
    int GetControlPosition() const;
    int GetFrameIndex() const { return m_frameIndex; }
    float GetRatio() const { return m_ratio; }
    CVMonitorCineProcessor* GetProcessor() const { return m_processor.get(); }

    // The frame's cine operations.
    int StopCine();
    int ToggleCine();
    int SetCineDirection(int direction);
    // A frame cine command (0, 1, 3 to 8) as the button it stands for; 0 for another.
    int SetCineMode(int mode);
    bool IsCinePlaying() const;

    // The command of the hover index to the processor; 1.
    int ProcessButton();
    void SetHoverIndex(int index) { m_hover = index; }
    int GetHoverIndex() const { return m_hover; }
    // The processor command of a hover index (0 to 10), -1 for another.
    static int CommandOfIndex(int index);
    // The hover index of a frame cine command, -1 for one without a button.
    static int IndexOfFrameCommand(int command);
    // The speed factor of a slider position.
    static float SpeedOfPosition(int position) { return static_cast<float>((position + 1) * 0.5); }
    int GetSpeedPosition() const { return m_speedPosition; }

    // Control 0 the all-images toggle, 1 the slider, 2 the button row, 3 the synchronisation
    // toggle, 4 the options button; empty rectangles outside.
    CRect GetCtrlRect(int index) const;
    CRect GetButtonRect(int index) const;
    // The hover index under a client point: 0 to 7 buttons, 8, 9, 10 the toggles and options,
    // -1 outside; `previous` where the point is on the slider or between buttons.
    int HitTest(CPoint point, int previous) const;
    // Lays the row out in a client rectangle (centred).
    void RecalcLayout(const CRect& client);
    // A grip message of the slider: -1 without its arguments, else 0.
    LRESULT OnSpeedGrip(WPARAM slider, LPARAM grip);
    // The tooltip text of a hover index (0 to 10); empty for another.
    static CString TipOfIndex(int index);
    // The strip's picture ids for the resource ratio (small below 160 %, large from it): the
    // button strips normal, pressed, hovered; then a toggle's off, off hovered, on hovered, on
    // (0 all images, 1 synchronisation); the options button normal and hovered.
    struct Pictures {
        UINT buttons[3];
        UINT toggles[2][4];
        UINT options[2];
    };
    static const Pictures& PicturesFor(float ratio);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGripMoved(WPARAM wParam, LPARAM lParam) { return OnSpeedGrip(wParam, lParam); }
    DECLARE_MESSAGE_MAP()

private:
    void SetSizeByRatio();
    void RelayTip(const MSG& msg);
    void DrawPictures(CDC& dc);

    std::unique_ptr<CVMonitorCineProcessor> m_processor;
    int m_pressed = 0;
    int m_hover = -1;
    int m_speedPosition = 1;
    std::unique_ptr<CEXMultiSliderCtrl> m_slider;
    float m_ratio;
    int m_buttonWidth = 24, m_buttonHeight = 24;
    int m_toggleWidth = 26, m_toggleHeight = 24;
    int m_syncWidth = 31, m_syncHeight = 24;
    int m_optionsWidth = 24, m_optionsHeight = 24;
    std::array<CRect, 5> m_controls{};
    std::array<CRect, 8> m_buttons{};
    int m_frameIndex;
    std::unique_ptr<CEXMultiSliderCtrlTheme> m_sliderTheme;
    int m_barPosition = 0;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_tracking = 0;
};
