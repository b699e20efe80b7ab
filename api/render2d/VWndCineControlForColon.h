// The cine strip of a colon view: the cine bar's buttons and sliders at fixed pixel sizes; it
// shows a frame by its absolute index, plays in a loop only, and captures every colon frame or
// the current picture into the study's capture set.
#pragma once

#include "api/render2d/VWndCineControl.h"

class CORBANT_EXPORT CVWndCineControlForColon : public CVWndCineControl {
public:
    // Parameters of the view's set, raw ids: show this frame index; the picture of a frame.
    static constexpr std::uint64_t kShowFrame = 37045;
    static constexpr std::uint64_t kFramePicture = 37046;

    CVWndCineControlForColon(CVView* view, int frameCount);
    ~CVWndCineControlForColon() override;

    // Steps inside the range, wrapping at its ends, and shows the frame; 0 without a parameter set.
    int MoveFrameByOffset(int offset);
    int MoveFrameByOffset(int offset, int notify) override;
    int Refresh(int readFromParameter) override;
    int CineDICOMSave() override;
    CRect FrameSliderRect() const override;
    void ProcessButton() override;
    // Every colon frame's picture into the capture set; the number added.
    int CaptureColonFrames();

protected:
    void SetSizesByRatio() override;
    void ReadSpeedAndFrames() override;
};
