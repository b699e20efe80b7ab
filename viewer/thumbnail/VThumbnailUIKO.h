// The text of a thumbnail cell: "KEY" for key-object series, otherwise the series or image
// label, the description and the sequence count.
#pragma once

#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVThumbnailUIKO : public CVUIComponent {
public:
    explicit CVThumbnailUIKO(int componentId) : CVUIComponent(componentId) {}
    ~CVThumbnailUIKO() override = default;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Enable(int enable) override
    {
        m_enabled = enable;
        return 0;
    }
    int Reset() override { return 2; }
    int SetPosition(RECT* rect) override
    {
        if (rect != nullptr)
            m_position = *rect;
        return 2;
    }

    // The label, description and sequence texts of the cell as Draw writes them.
    struct Texts {
        CString label;
        CString description;
        CString sequences;
        int keyOnly = 0;
    };
    Texts MakeTexts();
};
