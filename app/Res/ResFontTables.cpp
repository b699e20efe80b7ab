// The fonts and font sets the registration fills every resource manager with.
#include "Res/ResTables.h"

namespace restables {

// At registration points are multiplied by the zoom and truncated, and both colours go from
// 0xRRGGBB through FromRgb. The last field moves the text by (1, 1), which here only
// WL_FONT_TBAR_PRESS asks for. The named font sets below find these rows by their exact name, so a
// renamed row must be renamed there too.
const NamedFontEntry kNamedFonts[] = {
    {L"RES_FONT_BASIC_LIGHT", 8, 0x3E3E4B, 0x808080, 0, 33, false},
    {L"RES_FONT_BASIC_LIGHT_FOCUS", 8, 0x434350, 0x434350, 512, 33, false},
    {L"RES_FONT_BASIC_LIGHT_DISABLE", 8, 0x5F6373, 0xC2C6D9, 768, 33, false},
    {L"RES_FONT_BASIC_TAB", 7, 0x434350, 0x434350, 0, 34, false},
    {L"RES_FONT_BASIC_TAB_FOCUS", 7, 0x434350, 0x434350, 512, 34, false},
    {L"WL_FONT_MAIN_TAB_FOCUS", 8, 0xD0D0E0, 0xD0D0E0, 512, 34, false},
    {L"WL_FONT_MAIN_TAB_NORMAL", 8, 0xD0D0E0, 0xD0D0E0, 0, 34, false},
    {L"WL_FONT_TBAR_NORMAL", 8, 0x969CAA, 0x969CAA, 0, 34, false},
    {L"WL_FONT_TBAR_FOCUS", 8, 0x969CAA, 0x969CAA, 512, 34, false},
    {L"WL_FONT_TBAR_PRESS", 8, 0x969CAA, 0x969CAA, 512, 34, true},
    {L"WL_FONT_TBAR_DISABLE", 8, 0x969696, 0x969CAA, 0, 34, false},
};
const int kNamedFontCount = static_cast<int>(sizeof(kNamedFonts) / sizeof(kNamedFonts[0]));

// Each of these macros fills two fields of a row, the sizes array and sizeCount, which is why the
// rows look one field short. The -1 leaves the style to the group.
#define SIZES_789 {{1, 7, -1}, {2, 8, -1}, {3, 9, -1}}, 3
// The two unused array elements are zero-initialised, and the count of 1 keeps the registration
// from reading them as sizes.
#define SIZE(digit, points) {{digit, points, -1}}, 1
// Here the sizes bring their own style, 512 for digit 1 and 0 for digit 2. Zero counts as a style
// of its own, because only negative values fall back to the group's.
#define SIZES_TAB {{1, 7, 512}, {2, 8, 0}}, 2

// Row 2010001 has five states and size digit 2, so it yields the ids 201000112, 201000122 and so
// on to 201000152, with text colours 101001110 to 101001150. States and digits must stay below 10,
// or ids of different fonts would collide. Where perState is false, as in 2010401, all states
// share the one text colour. That row also adds 4 points after zooming: 8 points become 12 at zoom
// 1 and 16 at zoom 1.5.
const FontGroupEntry kFontGroups[] = {
    {2000001, 4, SIZES_789, 100002100, true, 100003100, 0, 33, 0},
    {2000002, 4, SIZES_789, 100002200, true, 100003200, 0, 33, 0},
    {2000003, 4, SIZES_789, 100002300, true, 100003300, 0, 33, 0},
    {2010001, 5, SIZE(2, 8), 101001100, true, 100003100, 512, 33, 0},
    {2010002, 5, SIZE(2, 8), 101001200, true, 100003200, 512, 33, 0},
    {2010003, 5, SIZE(2, 8), 101001300, true, 100003300, 512, 33, 0},
    {2010100, 5, SIZE(2, 8), 101011000, true, 100003100, 512, 33, 0},
    {2010200, 5, SIZE(1, 7), 101021000, true, 100003100, 0, 33, 0},
    {2010301, 5, SIZE(2, 8), 101031100, true, 100003100, 512, 33, 0},
    {2010302, 5, SIZE(2, 8), 101031200, true, 100003200, 512, 33, 0},
    {2010303, 5, SIZE(2, 8), 101031300, true, 100003300, 512, 33, 0},
    {2010401, 4, SIZE(2, 8), 101041110, false, 100003100, 0, 33, 4},
    {2010402, 4, SIZE(2, 8), 101041120, false, 100003100, 0, 33, 4},
    {2020002, 4, SIZE(2, 8), 102001200, true, 100003200, 0, 33, 0},
    {2020003, 4, SIZE(2, 8), 102001300, true, 100003300, 0, 33, 0},
    {2020101, 4, SIZE(2, 8), 102011100, true, 100003100, 0, 33, 0},
    {2020102, 4, SIZE(2, 8), 102011200, true, 100003200, 0, 33, 0},
    {2020103, 4, SIZE(2, 8), 102011300, true, 100003300, 0, 33, 0},
    {2020200, 4, SIZE(1, 7), 102021000, true, 100003100, 0, 33, 0},
    {2020300, 4, SIZE(1, 8), 102031010, false, 100003100, 512, 33, 0},
    {2020400, 4, SIZE(1, 8), 102031020, false, 100003100, 512, 33, 0},
    {2020500, 4, SIZE(1, 7), 102041000, false, 100003100, 0, 33, 0},
    {2140012, 4, SIZES_TAB, 114002200, true, 100003200, 0, 34, 0},
    {2140022, 4, SIZES_TAB, 114003200, true, 100003200, 0, 34, 0},
    {2140101, 4, SIZE(1, 8), 114012000, true, 100003200, 512, 34, 0},
    {2140102, 4, SIZE(1, 7), 114013000, true, 100003200, 0, 34, 0},
    {2070002, 4, SIZE(2, 8), 107003202, false, 100003200, 0, 33, 0},
    {2040001, 4, SIZES_789, 104001100, true, 100003100, 0, 33, 0},
    {2040002, 4, SIZES_789, 104001200, true, 100003200, 0, 33, 0},
    {2040003, 4, SIZES_789, 104001300, true, 100003300, 0, 33, 0},
    {2040102, 4, SIZE(2, 8), 104011200, true, 100003200, 0, 33, 0},
    {2040203, 4, SIZE(2, 8), 104011300, true, 100003300, 0, 33, 0},
};
const int kFontGroupCount = static_cast<int>(sizeof(kFontGroups) / sizeof(kFontGroups[0]));

#undef SIZES_789
#undef SIZE
#undef SIZES_TAB

// The position in the list is the state slot, 0 to 3. The dialog button set uses its focus font
// for both slot 1 and slot 2.
const NamedFontSetEntry kNamedFontSets[] = {
    {L"RES_FONTSET_BTN_DIALOG",
     {L"RES_FONT_BASIC_LIGHT", L"RES_FONT_BASIC_LIGHT_FOCUS", L"RES_FONT_BASIC_LIGHT_FOCUS",
      L"RES_FONT_BASIC_LIGHT_DISABLE"}},
    {L"WL_FONT_TBAR", {L"WL_FONT_TBAR_NORMAL", L"WL_FONT_TBAR_FOCUS", L"WL_FONT_TBAR_PRESS", L"WL_FONT_TBAR_DISABLE"}},
};
const int kNamedFontSetCount = static_cast<int>(sizeof(kNamedFontSets) / sizeof(kNamedFontSets[0]));

// An empty list means the font ids are computed from the set's id: 300000101 gives 200000111,
// 200000121, 200000131 and 200000141. The rows with listed fonts are those where that rule misses:
// 302030012 would lead to 202030012, but group 2020300 has only size digit 1, so 202030011 and its
// siblings are spelled out.
const FontSetEntry kFontSets[] = {
    {300000101, {}}, {300000102, {}}, {300000103, {}}, {300000201, {}}, {300000202, {}}, {300000203, {}},
    {300000301, {}}, {300000302, {}}, {300000303, {}}, {301000102, {}}, {301000202, {}}, {301000302, {}},
    {301010002, {}}, {301020001, {}}, {301030102, {}}, {301030202, {}}, {301030302, {}}, {301040102, {}},
    {301040202, {}}, {302000202, {}}, {302000302, {}}, {302010102, {}}, {302010202, {}}, {302010302, {}},
    {302020001, {}}, {304000202, {}}, {304000302, {}}, {314001201, {}}, {314001202, {}}, {314002201, {}},
    {314002202, {}}, {307000202, {}},
    {302030012, {202030011, 202030021, 202030031, 202030041}},
    {302040022, {202040011, 202040021, 202040031, 202040041}},
    {302050002, {202050011, 202050021, 202050031, 202050041}},
    {314011001, {214010111, 214010121, 214010131, 214010141}},
    {314012001, {214010211, 214010221, 214010231, 214010241}},
    // The edit sets are registered a second time; look-ups find the first.
    {304000202, {}}, {304000302, {}},
};
const int kFontSetCount = static_cast<int>(sizeof(kFontSets) / sizeof(kFontSets[0]));

} // namespace restables
