// The resource tables shared by the utility programs: colours, fonts, font sets, images,
// image maps and grips, in registration order. Ids written as "first id and its state
// siblings" expand to first, first + 10, first + 20, ...
#pragma once

#include "base/Types.h"

namespace utilres {

// Every first id of the row stands for `count` ids ten apart, coloured rgb[0..count-1].
struct ColorRow {
    UINT firsts[16];
    int count;
    COLORREF rgb[5];
};

struct NamedFont {
    const wchar_t* name;
    int points;
    COLORREF text;
    COLORREF shadow;
    UINT style;
    UINT align;
    int shift;
};

// `count` fonts ten apart from `first`; the n-th takes text colour textFirst + 10n (or
// textFirst itself when sameText).
struct FontRow {
    UINT first;
    int count;
    int points;
    UINT style;
    UINT align;
    UINT textFirst;
    bool sameText;
    UINT shadow;
};

struct NamedFontSet {
    const wchar_t* name;
    const wchar_t* fonts[4];
};

// A set of the fonts first, first + 10, first + 20, first + 30.
struct FontSetRow {
    UINT id;
    UINT firstFont;
};

// An image, image map or grip cut from a grid of the bitmap.
struct ImageRow {
    UINT id;
    UINT bitmap;
    int cols, rows, col, row;
};

struct GripRow {
    UINT id;
    UINT bitmap;
    int hotX, hotY;
    int cols, rows, col, row;
};

extern const ColorRow kColors[];
extern const int kColorRowCount;
extern const NamedFont kNamedFonts[];
extern const int kNamedFontCount;
extern const FontRow kFonts[];
extern const int kFontRowCount;
extern const NamedFontSet kNamedFontSets[];
extern const int kNamedFontSetCount;
extern const FontSetRow kFontSets[];
extern const int kFontSetCount;
extern const ImageRow kImages[];
extern const int kImageCount;
extern const ImageRow kImageMaps[];
extern const int kImageMapCount;
// The four images that are registered with the image maps.
extern const ImageRow kMapImages[];
extern const int kMapImageCount;
extern const GripRow kGrips[];
extern const int kGripCount;

// Corveth's selection: sorted ids of each kind it registers.
extern const UINT kCorvethColors[];
extern const int kCorvethColorCount;
extern const UINT kCorvethFonts[];
extern const int kCorvethFontCount;
extern const UINT kCorvethFontSets[];
extern const int kCorvethFontSetCount;
extern const UINT kCorvethImages[];
extern const int kCorvethImageCount;
extern const UINT kCorvethImageMaps[];
extern const int kCorvethImageMapCount;

} // namespace utilres
