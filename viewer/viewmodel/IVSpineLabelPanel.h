// What the spine-label store asks of the panel from which the user picks the next label: the
// panel shows which labels of the image set on screen are placed already. Labels are named by
// their index and type (the store's level and group); key 1 and key 2 are the study and series.
#pragma once

#include "base/CString.h"

#include <vector>

struct _SPINE_LABEL_INFO;

class IVSpineLabelPanel {
public:
    virtual ~IVSpineLabelPanel() = default;
    // The label the user chose (index -1 when none) and its text.
    virtual CString GetCurrentLabel(int* index, int* type) const = 0;
    // The button number of the label now shown placed, or -1 when it is not on the page shown.
    virtual int MarkPlaced(int index, int type) = 0;
    // Moves the choice on to the next label not placed; -1.
    virtual int AdvanceLabel() = 0;
    virtual void ClearAll() = 0;
    virtual void RemoveLabel(int index, int type, const CString& key1, const CString& key2) = 0;
    virtual void LoadPlacedLabels(const CString& key1, const CString& key2,
                                  const std::vector<_SPINE_LABEL_INFO*>& labels) = 0;
};
