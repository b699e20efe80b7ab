// The common ground of the marks drawn over a thumbnail cell: they take no drags, keep the
// enable flag and the position they are given, and answer a fixed value for resets and moves.
#pragma once

#include "api/render2d/VUIComponent.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVThumbnailMark : public CVUIComponent {
public:
    CVThumbnailMark(int componentId, int answer) : CVUIComponent(componentId), m_answer(answer) {}
    ~CVThumbnailMark() override = default;

    int StartDragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Enable(int enable) override
    {
        m_enabled = enable;
        return 0;
    }
    int Reset() override { return m_answer; }
    int SetPosition(RECT* rect) override
    {
        if (rect != nullptr)
            m_position = *rect;
        return m_answer;
    }

private:
    int m_answer;
};
