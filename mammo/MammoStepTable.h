// The stand-in's steps: for each step id of the default sequences the views its shown units
// display, unit i the row's view i (the row's views again from the first past its end). A view
// is an image of the current exam or of the related mammography exam, told by its Image
// Laterality (0020,0062) and View Position (0018,5101).
#pragma once

#include "base/CString.h"
#include "base/Types.h"

#include <cstddef>
#include <vector>

namespace zeltomammo {

struct MammoView {
    bool prior;              // of the related mammography exam, not the current one
    const wchar_t* side;     // "R" or "L"
    const wchar_t* position; // "CC" or "MLO"
};

struct MammoStepRow {
    UINT id;
    std::vector<MammoView> views;
};

// The rows in the order of the default sequence's group CP (group C is its first three).
const std::vector<MammoStepRow>& StepTable();
// Null for an id the table does not know.
const MammoStepRow* FindStepRow(UINT id);
// The view the unit at that position among the shown units displays in the row.
const MammoView& ViewForUnit(const MammoStepRow& row, std::size_t unit);

// Whether an image of that laterality and view position (as stored, any case, blanks around)
// is the view. An image without laterality or view position is no view.
bool IsView(const MammoView& view, const CString& laterality, const CString& position);

// The first of the images (their lateralities and view positions, in row order) that is the
// view; -1 when none is.
int FindViewRow(const MammoView& view, const std::vector<CString>& lateralities,
                const std::vector<CString>& positions);

} // namespace zeltomammo
