// The in-view cine bar of a cell that shows a multi-frame image: eight buttons along the top of
// the cell (first, previous, play backward, stop, play forward, next, last, record), a speed
// slider left and a frame slider right of them, a timer that steps the frame, automatic start by
// the viewer settings, and recording of the played frames into the study's capture set.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/video/IVTimerObserver.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

#include <memory>

struct SGripInfo;
class CVCineTimer;
class CVView;
class CVWnd;
class CVWndSlider4Cine;
class CVParameter;

class CORBANT_EXPORT CVUICineControl : public CVUIComponent, public IVTimerObserver {
public:
    static constexpr UINT kTimerId = 3020;
    static constexpr UINT kFrameSliderId = 3021;
    static constexpr UINT kSpeedSliderId = 3022;
    // The one-shot wait before a recording starts, on the same timer window.
    static constexpr UINT kRecordDelayId = 3023;
    static constexpr UINT kRecordDelay = 1000;
    static constexpr WORD kButtonCursor = 30019;
    enum Button : int { kFirst, kPrevious, kBackward, kStop, kForward, kNext, kLast, kRecord };

    CVUICineControl();
    ~CVUICineControl() override;
    CVUICineControl(const CVUICineControl&) = delete;
    CVUICineControl& operator=(const CVUICineControl&) = delete;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Enable(int enable) override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The view rendered a frame: the next step may go.
    int SetDibInfo();
    int StartCine();
    int StopCine();
    // Shows or hides the bar as the cell's image asks; 0 without a parameter object.
    int ResetCine();
    int EraseCine();
    int StartCineRecord();
    void CineRecord();
    int GetTimerInterval();
    int GetFrameSpeed() const;
    int ProcessTimerAction(UINT id);
    void TimerProc(UINT id) override { ProcessTimerAction(id); }
    // A slider window of the component reports its rounded grip value.
    virtual int ProcessSliderAction(HWND slider, int value);
    int IsActiveBtn(int index);
    CSize ActiveBtn();
    int ProcessButton();
    int MoveFrameByOffset(int offset);
    // The speed slider's tick text: "%.0ffps" of the value + 1.
    static CString MakeTickTextForSpeed(SGripInfo grip);

    // Pure rules, kept apart so that they can be checked by themselves.
    static int IntervalOfIndex(int index, int maximumSpeed);
    static int ClampSpeedIndex(int index, int maximumSpeed);
    static CRect ButtonRect(const CRect& cell, int index, int width, int height);
    static CSize ActiveRange(int width, int height, int spare, int buttonWidth);
    // One step of frame of count by offset; mode 1 sweeps (bouncing flips at an end).
    static int NextFrame(int frame, int count, int offset, int mode, int& bouncing);
    // Whether the settings start playback: the option flag, the modality's layout entry.
    static bool AutoStartByOption(const CString* autoCine);
    static bool AutoStartByLayout(bool hasEntry, const CString& useHanging, const CString& autoPlay, int option);

    int IsPlaying() const { return m_playing; }
    void SetPlaying(int playing) { m_playing = playing; }
    int IsShown() const { return m_shown; }
    int GetErasedCount() const { return m_erased; }
    int IsRecording() const { return m_recording; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetSpeedIndex() const { return m_speedIndex; }
    int GetMaximumSpeed() const { return m_maximumSpeed; }
    int GetDirection() const { return m_direction; }
    int GetHoverIndex() const { return m_hover; }
    void SetHoverIndex(int index) { m_hover = index; }
    int GetButtonWidth() const { return m_buttonWidth; }
    CVWndSlider4Cine* GetFrameSlider() const { return m_frameSlider.get(); }
    CVWndSlider4Cine* GetSpeedSlider() const { return m_speedSlider.get(); }
    CVCineTimer* GetTimer() const { return m_timer.get(); }

protected:
    CVView* Cell();
    CVView* RootView();
    CVWnd* RootWindow();
    CVParameter* Params();
    // The cell's image index, -1 when the cell shows none.
    int ImageIndex(CVParameter* params);
    int ReadCineSpeed();
    int ReadCineMode();
    // Whether the settings ask playback to start when the bar shows.
    virtual bool AutoStarts();

private:
    int CreateCtrl();
    int UpdateCtrl();
    int DeleteCtrl();
    void UpdateCinePlaySpeed();
    void UpdateMoveFrame();
    void SetFrameGrip(int value, bool post);
    void RunTimer();
    void CancelRecordWait();
    void BeginRecording();
    void FinishRecording();

    int m_recording = 0;
    int m_recordWait = 0;
    float m_ratio = 1.0F;
    int m_buttonWidth = 20;
    int m_buttonHeight = 20;
    int m_maximumSpeed = 45;
    int m_pressed = 0;
    int m_cineEnabled = 0;
    int m_shown = 0;
    int m_playing = 0;
    int m_frameReady = 0;
    int m_hover = -1;
    int m_currentFrame = -1;
    int m_speedIndex = 2;
    int m_frameCount = 0;
    int m_direction = 1;
    int m_lastRecorded = -1;
    int m_bouncing = 0;
    std::unique_ptr<CVCineTimer> m_timer;
    std::unique_ptr<CVWndSlider4Cine> m_frameSlider;
    std::unique_ptr<CVWndSlider4Cine> m_speedSlider;
    int m_spareWidth = 0;
    int m_erased = 0;
};
