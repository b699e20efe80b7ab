// The cine part of a 2D view: the frame it plays and whether it plays.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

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

private:
    int m_playing = 0;
    int m_erased = 0;
    int m_stale = 0;
};
