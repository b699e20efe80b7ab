// The monitor cine player of one viewer frame: its all-images and synchronisation flags, the
// speed factor, and the steps that move every view of the monitor to its first, previous, next
// or last image. Playing is kept as a state; the monitor's timed play comes with its own work.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <vector>

class IVParameter;

class HALVEX_EXPORT CVMonitorCineProcessor {
public:
    // The cine option record as the viewer configuration gives it.
    struct Options {
        int playSpeed = 20;
        int controlPosition = 0; // 0 bottom, 1 top
        int selectAll = 1;
        int syncImageNumber = 0;
        int yoyoPlay = 0;
    };

    CVMonitorCineProcessor(int monitorIndex, float zoom);
    virtual ~CVMonitorCineProcessor() = default;

    void SetFrameRate(float factor) { m_speedFactor = factor; }
    float GetFrameRate() const { return m_speedFactor; }
    // 0 first, 1 previous, 3 play backward, 4 play forward, 5 stop, 6 next, 7 last, 8 record,
    // 9 all images on or off, 10 synchronisation on or off, 11 stop for the options; 1 for a
    // known command, 0 for another.
    int SendCommand(int command);
    // The direction of the next play (non-zero backward); a running play keeps going that way.
    void SetDirection(int backward);
    // Play again in the current direction (after a speed change).
    void Restart();

    int IsPlaying() const { return m_playing; }
    int IsSelectAll() const { return m_selectAll; }
    int IsSynchronised() const { return m_synchronised; }
    int IsBackward() const { return m_backward; }
    const Options& GetOptions() const { return m_options; }
    int GetMonitorIndex() const { return m_monitorIndex; }
    float GetZoom() const { return m_zoom; }
    // Milliseconds between two images at the play speed and the speed factor (half up); 0
    // when their product is not positive.
    int IntervalMs() const;

private:
    // The parameter sets of the views shown on this monitor that take part.
    std::vector<IVParameter*> CollectViews() const;
    void Step(int command);

    int m_monitorIndex;
    float m_zoom;
    float m_speedFactor = 1.0f;
    int m_playing = 0;
    int m_backward = 0;
    int m_selectAll = 1;
    int m_synchronised = 0;
    Options m_options;
};
