// Where the images, image maps and grips are cut from, and the grips' hit spots.
#include "Res/ResTables.h"

namespace restables {

const GripEntry kGrips[] = {
    {515002010, 19107, 6, 6}, {515003010, 19110, 1, 6}, {515004010, 19111, 5, 6}, {515005010, 19255, 5, 8},
    {515012010, 19178, 6, 6}, {515013010, 19180, 1, 6}, {515014010, 19181, 4, 5}, {515015010, 19256, 4, 7},
};
const int kGripCount = static_cast<int>(sizeof(kGrips) / sizeof(kGrips[0]));

namespace resimagetables {

struct FixedCell {
    UINT id;
    BitmapCell cell;
};

// Elements that share a bitmap or whose bitmap is fixed; every other element has a bitmap of
// four state pictures of its own.
const FixedCell kFixedCells[] = {
    {1010206000, {19224, 4, 4, 0, 0}},
    {1010202000, {19224, 4, 4, 0, 2}},
    {501001110, {19085, 4, 1, 0, 0}},
    {501001120, {19084, 4, 1, 0, 0}},
};

// Pictures in rows, each in its four states: the caption buttons (minimise, maximise, close
// and restore, as the frame painter draws them) and the buttons' check marks (check box clear,
// checked and indeterminate, radio button clear and checked, as a check-like button draws
// them). The numbered bitmap each would have had stays unused, so every other element keeps
// its own.
const FixedCell kRowCells[] = {
    {5306001, {19272, 4, 4, 0, 0}}, {5606001, {19273, 4, 4, 0, 0}}, {5030100, {19274, 4, 5, 0, 0}},
    {5330100, {19275, 4, 5, 0, 0}}, {5660100, {19276, 4, 5, 0, 0}},
};

} // namespace resimagetables

BitmapCell CellOfElement(UINT id, int index)
{
    for (const resimagetables::FixedCell& rows : resimagetables::kRowCells) {
        if (rows.id == id)
            return rows.cell;
    }
    int sequential = 0;
    for (const resimagetables::FixedCell& fixed : resimagetables::kFixedCells) {
        if (fixed.id == id && id != 0)
            return fixed.cell;
    }
    // Count the fixed elements before this one, so that the sequence has no gaps.
    for (int i = 0; i < index; ++i) {
        const UINT before = i < kImageCount ? kImages[i].id : kImageMaps[i - kImageCount].id;
        bool isFixed = false;
        for (const resimagetables::FixedCell& fixed : resimagetables::kFixedCells)
            isFixed = isFixed || (fixed.id == before && before != 0);
        sequential += isFixed ? 0 : 1;
    }
    return {kFirstSequentialBitmap + static_cast<UINT>(sequential), 4, 1, 0, 0};
}

COLORREF FromRgb(DWORD rgb)
{
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

} // namespace restables
