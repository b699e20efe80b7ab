// The cine part of a 2D view: the frame it plays and whether it plays.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/WinDef.h"
#include "base/CString.h"

struct SGripInfo;

class CORBANT_EXPORT CVUICineControl : public CVUIComponent {
public:
    CVUICineControl();
    ~CVUICineControl() override;

    // Drops the cine frame shown, so that the next one is drawn from the new image.
    int EraseCine();
    // The view got a new image: the shown cine frame is stale.
    int SetDibInfo();
    int IsPlaying() const { return m_playing; }
    void SetPlaying(int playing) { m_playing = playing; }
    int GetErasedCount() const { return m_erased; }
    // A slider window of the component reports its rounded grip value; 0 until the in-view bar
    // has sliders of its own.
    virtual int ProcessSliderAction(HWND slider, int value) { (void)slider; (void)value; return 0; }
    // The speed slider's tick text: "%.0ffps" of the value + 1.
    static CString MakeTickTextForSpeed(SGripInfo grip);

private:
    int m_playing = 0;
    int m_erased = 0;
    int m_stale = 0;
};
