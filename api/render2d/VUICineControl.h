// The in-view cine bar of a cell that shows a multi-frame image: eight buttons along the top of
// the cell (first, previous, play backward, stop, play forward, next, last, record), a speed
// slider left of them and a frame slider right of them, a timer that steps the frame no faster
// than the cell renders, automatic start by the viewer settings and the recording of the played
// frames into the study's capture set.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/video/IVTimerObserver.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"
#include "xml/XMLDOMNode.h"

#include "api/render2d/CineSchedule.h"

#include <memory>

struct SGripInfo;
class CVCineTimer;
class CVParameter;
class CVView;
class CVWnd;
class CVWndSlider4Cine;
class IVParameter;

class CORBANT_EXPORT CVUICineControl : public CVUIComponent, public IVTimerObserver {
public:
    static constexpr UINT kTimerId = 3020;
    static constexpr UINT kFrameSliderId = 3021;
    static constexpr UINT kSpeedSliderId = 3022;
    // The one-shot wait before a recording plays from the first frame.
    static constexpr UINT kRecordWaitId = 3023;
    static constexpr UINT kRecordWait = 1000;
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
    // The timer's ticks; a step tick only when its step is due.
    void TimerProc(UINT id) override;

    // The cell rendered: the next step may come.
    int SetDibInfo();
    int StartCine();
    int StopCine();
    // Shows, rebuilds or hides the bar for the cell's image; 0 without a parameter set.
    int ResetCine();
    int EraseCine();
    int StartCineRecord();
    void CineRecord();
    int GetTimerInterval();
    int GetFrameSpeed();
    // A slider window of the bar reports its rounded grip value.
    virtual int ProcessSliderAction(HWND slider, int value);
    int ProcessTimerAction(UINT id);
    int ProcessButton();
    int IsActiveBtn(int index);
    CSize ActiveBtn();
    int MoveFrameByOffset(int offset);
    CRect GetButtonRect(int index) const;

    // The speed slider's tick text: "%.0ffps" of the value + 1.
    static CString MakeTickTextForSpeed(SGripInfo grip);
    // The play interval of a speed index kept inside the slider's 0 .. top - 1.
    static int IntervalOf(int speedIndex, int top);
    static int ClampSpeedIndex(int speedIndex, int top);
    // Button i of a cell at that size; the active buttons of a cell width x height.
    static CRect ButtonRect(const CRect& cell, int index, int width, int height);
    static CSize ActiveRange(int width, int height, int spareWidth, int buttonWidth);
    // Loop (mode other than 1) or sweep stepping of frame inside [0, count).
    static int NextFrame(int mode, int frame, int offset, int count, int& bouncing);
    // The second start rule: the modality's node of the default layout and the option.
    static bool AutoPlayOf(IXMLDOMNodePtr modalityNode, int option);
    // The first start rule: the OPTION node of the viewer configuration.
    static bool AutoCineOf(IXMLDOMNodePtr optionNode);

    int IsPlaying() const { return m_playing; }
    int IsShown() const { return m_shown; }
    int IsRecording() const { return m_recording; }
    int IsRecordPending() const { return m_recordPending; }
    int IsCineEnabled() const { return m_cineEnabled; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetDirection() const { return m_direction; }
    int GetSpeedIndex() const { return m_speedIndex; }
    int GetMaximumSpeed() const { return m_maximumSpeed; }
    int GetButtonWidth() const { return m_buttonWidth; }
    int GetHoveredButton() const { return m_hovered; }
    int GetErasedCount() const { return m_erased; }
    CVWndSlider4Cine* GetFrameSlider() const { return m_frameSlider.get(); }
    CVWndSlider4Cine* GetSpeedSlider() const { return m_speedSlider.get(); }
    CVCineTimer* GetTimer() const { return m_timer.get(); }

protected:
    // The configuration's nodes and the option the start rules read (the host's, unless a test
    // gives its own).
    virtual IXMLDOMNodePtr SettingNode(const CString& xpath);
    virtual int AutoCineOption();

private:
    CVView* Cell();
    CVView* RootView();
    CVWnd* RootWindow();
    IVParameter* Params();
    int ImageIndex(IVParameter* params);
    bool ImageIndexValid(IVParameter* params, int index);
    int ReadImage(IVParameter* params, unsigned int id, int index);
    int SpeedProperty();
    int CineMode();
    int CreateCtrl();
    int UpdateCtrl();
    int DeleteCtrl();
    std::unique_ptr<CVWndSlider4Cine> MakeSlider(const CRect& rect, UINT id);
    void UpdateCinePlaySpeed();
    void UpdateMoveFrame();
    void SetFrameGrip(int frame);
    void StartTimer();
    void CancelRecord();
    void BeginRecording();
    void FinishRecording();
    bool ShouldAutoStart();

    int m_recording = 0;
    int m_recordPending = 0;
    float m_ratio = 1.0F;
    int m_buttonWidth = 20;
    int m_buttonHeight = 20;
    int m_maximumSpeed = 45;
    int m_pressed = 0;
    int m_cineEnabled = 0;
    int m_shown = 0;
    int m_playing = 0;
    int m_frameReady = 0;
    int m_hovered = -1;
    int m_currentFrame = -1;
    int m_speedIndex = 2;
    CVCineSchedule m_schedule;
    int m_frameCount = 0;
    int m_direction = 1;
    int m_lastRecorded = -1;
    int m_bouncing = 0;
    int m_spareWidth = 0;
    int m_erased = 0;
    std::unique_ptr<CVCineTimer> m_timer;
    std::unique_ptr<CVWndSlider4Cine> m_frameSlider;
    std::unique_ptr<CVWndSlider4Cine> m_speedSlider;
};
