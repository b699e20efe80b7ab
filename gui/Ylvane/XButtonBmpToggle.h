// A bitmap button with a second set of images for its on state.
#pragma once

#include "Ylvane/XButtonBmp.h"

class YLVANE_EXPORT CXButtonBmpToggle : public CXButtonBmp {
public:
    // imageSet: the row (or column) of a strip with several sets that this button draws.
    explicit CXButtonBmpToggle(int imageSet) : CXButtonBmp(-1), m_nImageSet(imageSet) {}

    void SetToggle(int toggle) { m_nToggle = toggle; }
    int GetToggle() const { return m_nToggle; }
    int GetImageSet() const { return m_nImageSet; }

private:
    int m_nToggle = 0;
    int m_nImageSet;
};
