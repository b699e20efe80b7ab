// The movie player of a view cell that shows an MPEG instance: six buttons at the top of the
// cell (step back, stop, pause, play, step forward, export), a large play button in the middle
// until the movie is open, and a position slider right of the buttons that a timer moves each
// second. Idle while the cell shows anything else.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUICellControl.h"
#include "api/video/IVTimerObserver.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

#include <memory>

class CVCineTimer;
class CVDataInstanceInfo;
class CVMpeg2Dicom;
class CVView;
class CVWnd;
class CVWndSlider4Cine;

class CORBANT_EXPORT CVUIMpegControl : public CVUICellControl, public IVTimerObserver {
public:
    static constexpr UINT kTimerId = 3020;
    static constexpr UINT kSliderId = 3021;
    static constexpr UINT kPlayPeriod = 1000;
    static constexpr WORD kButtonCursor = 30019;
    static constexpr UINT kPlayButton = 30098;
    static constexpr int kPlaySide = 110;
    static constexpr int kSliderWidth = 100;
    enum Button : int { kStepBack, kStop, kPause, kPlay, kStepForward, kExport, kMiddlePlay };

    CVUIMpegControl();
    ~CVUIMpegControl() override;
    CVUIMpegControl(const CVUIMpegControl&) = delete;
    CVUIMpegControl& operator=(const CVUIMpegControl&) = delete;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Enable(int enable) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Hide() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    using CVUICellControl::Show;
    // With an open movie: the player's picture and the child controls again; 2, else 0.
    int Show() override;

    // A slider window of the player reports its rounded grip value.
    virtual int ProcessSliderAction(HWND slider, int value);
    int ProcessTimerAction(UINT id);
    void TimerProc(UINT id) override { ProcessTimerAction(id); }
    // 2 while the cell shows an MPEG-in-DICOM instance, else 0.
    virtual int InvalidMpeg2Dicom();
    // The action of the hovered button.
    int ProcessButton();

    // Button index (0 to 5) of a cell, buttons of width x height; the middle play square.
    static CRect ButtonRect(const CRect& cell, int index, int width, int height);
    static CRect MiddlePlayRect(const CRect& cell);
    // Seconds of a duration in 100 ns units, rounded.
    static int RangeOf(double duration);
    // Whether a cell of that width has room for the slider.
    static bool HasRoomForSlider(int cellWidth, int buttonWidth, float ratio);

    int GetHoverIndex() const { return m_hover; }
    int IsOpened() const { return m_opened; }
    int GetDuration() const { return m_duration; }
    int GetBackCount() const { return m_backCount; }
    int GetForwardCount() const { return m_forwardCount; }
    int GetButtonWidth() const { return m_buttonWidth; }
    const CString& GetFilePath() const { return m_filePath; }
    CVMpeg2Dicom* GetPlayer() const { return m_player.get(); }
    CVWndSlider4Cine* GetSliderWnd() const { return m_slider.get(); }
    CVCineTimer* GetTimer() const { return m_timer.get(); }
    // The slider's grip, 0 without a slider.
    int GetSliderPosition() const;
    int GetSliderRange() const;

protected:
    virtual std::unique_ptr<CVMpeg2Dicom> MakePlayer();
    // The instance the cell shows: the root's data unit at the cell index + the first image.
    virtual CVDataInstanceInfo* ShownInstance();
    // The movie's local copy: the listed file, or one fetched into the program's temporary
    // folder; the old path when neither can be had.
    virtual int FileDownload();
    // Copies the archive's file at location to target; 1 when it is there.
    virtual int FetchInto(const CString& location, const CString& login, const CString& target);

private:
    class FetchedCopy;

    CVView* Cell();
    CVView* RootView();
    CVWnd* RootWindow();
    int CreateCtrl();
    int DeleteCtrl();
    int setMpegRange();
    int setDcmPath();
    int OpenMovie();
    void NewPlayer();
    void SetSlider(int value);
    void StartTimer();
    void StopTimer();
    void Step(bool forward);

    float m_ratio = 1.0F;
    int m_buttonWidth = 20;
    int m_buttonHeight = 20;
    int m_hover = -1;
    int m_pressed = 0;
    int m_opened = 0;
    int m_duration = 0;
    int m_backCount = 0;
    int m_forwardCount = 0;
    std::unique_ptr<CVCineTimer> m_timer;
    CString m_filePath;
    CCriticalSection m_lock;
    int m_freeWidth = 0;
    CVWnd* m_viewWnd = nullptr;
    std::unique_ptr<CVMpeg2Dicom> m_player;
    std::unique_ptr<CVWndSlider4Cine> m_slider;
    std::unique_ptr<FetchedCopy> m_fetched;
};
