// Hands-free paging of a view: a press of the wheel button starts it, the next press (or any
// other button) ends it. Mode 0 holds the hidden pointer at the view's centre and pages by how
// far each move leaves it; mode 1 marks the press point and pages on a timer whose period and
// direction follow the pointer's height above or below the mark.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/video/IVTimerObserver.h"

#include <memory>

class CVCineTimer;
class CVParameter;
class CVView;
class CVWnd;

class FENDRIX_EXPORT CVUIAutoScroll : public CVUIComponent, public IVTimerObserver {
public:
    static constexpr unsigned int kTimerId = 233;
    static constexpr unsigned int kTimerWindowId = 7321;
    static constexpr unsigned int kToolGroup = 10100;
    static constexpr unsigned int kDefaultTool = 10101;
    static constexpr unsigned int kAutoScrollTool = 10140;
    static constexpr unsigned int kImageStep = 10002;
    static constexpr unsigned int kSpeedOption = 10114;
    static constexpr unsigned int kModeOption = 10115;
    enum Cursor : unsigned short {
        kSlowBackward = 1076, kFastForward = 1077, kSlowForward = 1078, kAtRest = 1079, kFastBackward = 1080,
        kHidden = 1087,
    };

    CVUIAutoScroll();
    ~CVUIAutoScroll() override;
    CVUIAutoScroll(const CVUIAutoScroll&) = delete;
    CVUIAutoScroll& operator=(const CVUIAutoScroll&) = delete;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int Enable(int enable) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int WheelDown(unsigned int flags, CPoint point) override;
    int Hide() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    void TimerProc(UINT id) override { ProcessTimerAction(id); }
    int ProcessTimerAction(UINT id);

    int GetMode() const { return m_mode; }
    int GetInterval() const { return m_interval; }
    CPoint GetAnchor() const { return CPoint(m_anchorX, m_anchorY); }
    bool HasTimer() const { return m_timer != nullptr; }

    // The signed image step of a move of (dx, dy) from the centre in mode 0.
    static int RecentringStep(int speed, int dx, int dy);
    // The signed timer period and its cursor for a pointer d pixels above the anchor in mode 1,
    // for a component of that height.
    static int TimerInterval(int speed, int height, int d, unsigned short* cursor);

private:
    int PrepareAutoScroll();
    int ArrangeAutoScroll();
    void DestroyTimer();
    void SelectTool(unsigned int group, unsigned int tool);
    int SteerByRecentring(POINT point);
    int SteerByTimer(POINT point);
    void SetViewCursor(unsigned short cursor);
    void MovePointerTo(CPoint client);
    CPoint ParentCentre();
    CVView* RootView();
    CVWnd* ViewWindow();
    CVParameter* ViewParam();

    int m_mode = -1;
    int m_anchorX = 0;
    int m_anchorY = 0;
    std::unique_ptr<CVCineTimer> m_timer;
    int m_interval = 0;
    unsigned int m_savedGroup = kToolGroup;
    unsigned int m_savedState = kDefaultTool;
    int m_speed = 1;
};
