// The tables the resource registration reads: colours, fonts, font sets, images, image maps
// and grips, in registration order.
#pragma once

#include "base/Types.h"

namespace restables {

struct ColorEntry {
    UINT id;
    DWORD rgb;  // 0xRRGGBB
};

struct NamedFontEntry {
    const wchar_t* name;
    int points;  // at zoom 1
    DWORD textRgb;
    DWORD shadowRgb;
    UINT style;
    UINT align;
    bool shifted;
};

// A group of numbered fonts: ids prefix * 100 + state * 10 + size digit.
struct FontSize {
    int digit;
    int points;
    int style;  // -1: the group's style
};
struct FontGroupEntry {
    UINT prefix;
    int lastState;
    FontSize sizes[3];
    int sizeCount;
    UINT textColor;   // with perState the state's colour is textColor + state * 10
    bool perState;
    UINT shadowColor;
    UINT style;
    UINT align;
    int extraPoints;  // added after the zoomed size is truncated
};

struct NamedFontSetEntry {
    const wchar_t* name;
    const wchar_t* fonts[4];
};

struct FontSetEntry {
    UINT id;
    UINT fonts[4];  // all 0: the fonts follow from the set's id
};

struct ImageEntry {
    UINT id;
    const wchar_t* name;  // registered by name when set
};

struct ImageMapEntry {
    UINT id;
    bool plainImage;
};

struct GripEntry {
    UINT id;
    UINT bitmap;
    int hitX;
    int hitY;
};

// Where an element is cut from: a bitmap of the resource module, its grid and the cell.
struct BitmapCell {
    UINT bitmap;
    int cols;
    int rows;
    int col;
    int row;
};

extern const ColorEntry kColors[];
extern const int kColorCount;
extern const NamedFontEntry kNamedFonts[];
extern const int kNamedFontCount;
extern const FontGroupEntry kFontGroups[];
extern const int kFontGroupCount;
extern const NamedFontSetEntry kNamedFontSets[];
extern const int kNamedFontSetCount;
extern const FontSetEntry kFontSets[];
extern const int kFontSetCount;
extern const ImageEntry kImages[];
extern const int kImageCount;
extern const ImageMapEntry kImageMaps[];
extern const int kImageMapCount;
extern const GripEntry kGrips[];
extern const int kGripCount;

// The first of the bitmaps numbered one per element in order; the bitmap script draws the
// same range.
constexpr UINT kFirstSequentialBitmap = 20000;
constexpr int kSequentialBitmapCount = 160;
constexpr int kGripBitmapCols = 4;

// The bitmap cell of the index-th image (index < kImageCount) or image map (index <
// kImageCount + kImageMapCount) in registration order.
BitmapCell CellOfElement(UINT id, int index);

COLORREF FromRgb(DWORD rgb);

} // namespace restables
