// The text of a thumbnail cell: "KEY" for key-object series, otherwise the series or image
// label, the description and the sequence count.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/thumbnail/VThumbnailMark.h"

class HALVEX_EXPORT CVThumbnailUIKO : public CVThumbnailMark {
public:
    explicit CVThumbnailUIKO(int componentId) : CVThumbnailMark(componentId, 2) {}
    ~CVThumbnailUIKO() override = default;

    int Draw(CDC* dc) override;

    // The label, description and sequence texts of the cell as Draw writes them.
    struct Texts {
        CString label;
        CString description;
        CString sequences;
        int keyOnly = 0;
    };
    Texts MakeTexts();
};
