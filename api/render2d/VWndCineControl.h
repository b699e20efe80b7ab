// The cine strip along the top of a view cell: owner-drawn buttons (first, previous, play
// backward, stop, play forward, next, last and, in the recording variant, record, DICOM save and
// DICOM capture), a frame slider whose start and end grips mark the range to play and a speed
// slider. It plays with a window timer and steps the view through its parameter set; the
// recording variant turns what the view shows into captures of the study's capture set.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/CineSchedule.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"

#include <chrono>
#include <memory>
#include <vector>

class CDcmObject;
class CEXMultiSliderCtrl;
class CEXMultiSliderCtrlTheme;
class CVDib;
class CVView;
class IVParameter;
struct _FRAME_INFO;

class CORBANT_EXPORT CVWndCineControl : public CWnd {
public:
    static constexpr UINT kControlId = 3510;
    static constexpr UINT kThemeId = 915000231;

    // mode non-zero: the recording variant (ten buttons).
    CVWndCineControl(CVView* view, int mode, int frameCount);
    ~CVWndCineControl() override;
    CVWndCineControl(const CVWndCineControl&) = delete;
    CVWndCineControl& operator=(const CVWndCineControl&) = delete;

    // Resynchronises the position grip with the current frame (read from 10419 when asked); 1.
    virtual int Refresh(int readFromParameter);
    // Steps by offset inside the range, looping or sweeping; 0 without a parameter set, else 2.
    virtual int MoveFrameByOffset(int offset, int notify);
    int StopPlaying();
    // Plays forward, as the play button does; 2.
    int StartPlaying();
    // Places the window at (0, 0) of its parent with the size, shown.
    void ResizeWindow(CSize size);
    static void ResizeBarWindow(CWnd* bar, CSize size);

    // Recording and captures.
    int StartCineRecord();
    int RecordCineImage();
    void CineCapture();
    virtual int CineDICOMSave();
    int CaptureCurrentImage();
    // Adds the picture as frame number of count to the study's capture set (resized to 512 at
    // most): 2 added, 0 a piece missing or not added, -1 the picture could not be converted.
    static int AddCapturedImage(CVView* view, CVDib& dib, CString label, CDcmObject* object, int frameCount,
                                int frameNumber, int framesPerSecond, int firstFrame);

    // Whether the view's study has a capture set and its data a common DICOM object (given back).
    static bool HasCaptureTarget(CVView* view, CDcmObject** common);
    // Adds converted pixels as frame number of count to the study's capture set: 2 added, else 0.
    static int AddRecordedFrame(CVView* view, const CString& label, CDcmObject* object, _FRAME_INFO& info,
                                std::vector<unsigned char>& pixels, int frameCount, int frameNumber,
                                int framesPerSecond, int firstFrame);

    // The play interval in milliseconds for the speed slider's position (1000 / fps) and the
    // frame speed p + 1 (at most 45).
    static int IntervalOfSpeed(int position);
    int GetFrameSpeed();
    int DeterminInterval();
    // The button under the point (-1 none); the rectangle of button i.
    int HitButton(CPoint point) const;
    CRect ButtonRect(int index) const;
    virtual CRect FrameSliderRect() const;
    CRect SpeedSliderRect() const;
    // Runs the action of the hover button (as the left button's release does).
    virtual void ProcessButton();
    void SetHoverIndex(int index) { m_hoverIndex = index; }

    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetPlayStatus() const { return m_playStatus; }
    int GetPlayDirection() const { return m_playDirection; }
    int GetRecordingFlag() const { return m_recording; }
    int GetButtonWidth() const { return m_buttonWidth; }
    int GetButtonHeight() const { return m_buttonHeight; }
    int GetSpeedPosition() const { return m_speedPosition; }
    float GetResRatio() const { return m_resRatio; }
    CEXMultiSliderCtrl* GetFrameSlider() const { return m_frameSlider.get(); }
    CEXMultiSliderCtrl* GetSpeedSlider() const { return m_speedSlider.get(); }
    // The frame range (start grip - 1, end grip - 1).
    void GetRange(int& lo, int& hi) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    int OnCreate();
    void OnPaint();
    void OnMouseMove(CPoint point);
    void OnLButtonDown(UINT flags);
    void OnLButtonUp();
    void OnTimer(UINT_PTR id);
    LRESULT OnGripMove(WPARAM wParam, LPARAM lParam);
    virtual void SetSizesByRatio();
    // The middle of the client area and the top of the buttons.
    CPoint LayoutOrigin() const;
    void RecalcLayout();
    void SetupSliders();
    virtual void ReadSpeedAndFrames();
    void SetPlayStatus(int status);
    void StartPlayTimer();
    void StopCellCines();
    void DrawButtons(CDC* dc);
    void DrawWideButtons(CDC* dc);
    bool IsRecordingVariant() const { return m_recordingVariant != 0; }
    CString FUName() const;
    IVParameter* ParameterSet() const;
    int ReadCineMode() const;
    // A one-button message box with the imaging library's text.
    void ShowText(UINT id);
    void RecordTick();
    // Whether the view shows the current frame, or has been given long enough to since the step.
    bool CurrentFrameShown() const;
    // The image of a one-cell "2D" view whose own frames the bar plays (a multi-frame image
    // shown as one image), else -1: the bar pages the view's images.
    int FindFrameImage(IVParameter* params) const;
    // Takes over the frames and the display rate of the image played frame by frame.
    void ReadImageFrames(IVParameter* params, int& speed);
    int HalfButtons() const { return IsRecordingVariant() ? 6 : 4; }

    float m_resRatio = 1.0f;
    int m_buttonWidth = 20;
    int m_buttonHeight = 20;
    int m_wideButtonWidth = 45;
    int m_wideButtonHeight = 18;
    CVView* m_view = nullptr;
    int m_pressed = 0;
    int m_playStatus = 0;
    int m_hoverIndex = -1;
    int m_currentFrame = -1;
    int m_speedPosition = 2;
    int m_frameCount = 0;
    int m_playDirection = 0;
    std::unique_ptr<CEXMultiSliderCtrl> m_frameSlider;
    std::unique_ptr<CEXMultiSliderCtrl> m_speedSlider;
    int m_recordingVariant = 0;
    int m_recording = 0;
    int m_lastRecordedFrame = -1;
    std::chrono::steady_clock::time_point m_stepTime;
    CVCineSchedule m_schedule;
    int m_sweepReversed = 0;
    int m_frameImage = -1;
    int m_maximumSpeed = 45;
    std::unique_ptr<CEXMultiSliderCtrlTheme> m_sliderTheme;
};
