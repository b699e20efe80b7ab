// The texts and labelled values that the stock report layouts place on their pages, each
// described by one row of a table; the layouts share how a row becomes an object.
#pragma once

#include "ecg/DraskenExport.h"

#include "gdi/Tolvask_Object.h"

#include "ui/GdiPlus.h"

class TolvaskOBJ_Text;
class TolvaskOBJ_TiedText;
class TolvaskOBJ_Value;
class VyxREPage;

// A text object; colour 0 keeps the object's own colour, a null format shows the value alone.
struct __VYX_RE_LAYOUT_TEXT {
    unsigned valueId;
    float x, y, width, height;
    Gdiplus::ARGB color;
    Gdiplus::StringAlignment align;
    unsigned adjust;
    const wchar_t* format;
};

// A labelled value: label, value and unit parts of the given widths, one height.
struct __VYX_RE_LAYOUT_VALUE {
    unsigned valueId;
    const wchar_t* label;
    const wchar_t* unit;
    float x, y, labelWidth, valueWidth, unitWidth, height;
    Gdiplus::StringAlignment labelAlign, valueAlign;
    Gdiplus::ARGB valueColor;
    unsigned adjust;
};

class DRASKEN_EXPORT VyxRELayoutItems {
public:
    static constexpr Gdiplus::ARGB kDefaultColor = 0;

    // Null when the page refused the object. With a reference the position is relative to that
    // object at the horizontal anchor (vertical near).
    static TolvaskOBJ_Text* AddText(VyxREPage& page, const __VYX_RE_LAYOUT_TEXT& item, unsigned reference = 0,
                                    TOLVASK_ALIGNMENT anchorX = TOLVASK_ALIGN_NEAR,
                                    TOLVASK_ALIGNMENT anchorY = TOLVASK_ALIGN_NEAR);
    // A fixed caption rather than a value.
    static TolvaskOBJ_Text* AddCaption(VyxREPage& page, const wchar_t* caption, const __VYX_RE_LAYOUT_TEXT& item);
    static TolvaskOBJ_Value* AddValue(VyxREPage& page, const __VYX_RE_LAYOUT_VALUE& item);
    // A row of texts that follow each other: the first at its own place, each further one
    // relative to the one before at the anchors. Stops at the first refused object.
    static void AddTextChain(VyxREPage& page, const __VYX_RE_LAYOUT_TEXT* items, int count,
                             TOLVASK_ALIGNMENT anchorX, TOLVASK_ALIGNMENT anchorY);
    // The "AXIS" caption over the axis values: bold italic in `color` with a dotted 0.5 mm
    // leader of the same colour.
    static TolvaskOBJ_TiedText* AddAxisCaption(VyxREPage& page, float x, float y, Gdiplus::ARGB color);
    // The statements with their comments beside them: ten rows of two 100 mm columns, 4 mm
    // high, no borders; the first `bound` rows take the statements (tied texts with a dotted
    // 0.5 mm leader) and comments by index, bold.
    static void AddDiagnosisTable(VyxREPage& page, float x, float y, int bound, Gdiplus::ARGB statementColor,
                                  Gdiplus::ARGB leaderColor, Gdiplus::ARGB commentColor);
    // One column of `rows` text cells 100 mm wide without borders, of which the first `bound`
    // show the list `valueId` by index, bold.
    static void AddListTable(VyxREPage& page, unsigned valueId, float x, float y, int rows, float rowHeight,
                             int bound, Gdiplus::ARGB color);
    // High-pass, low-pass and mains frequency as one line from (x, y), each text widening to
    // its text: "<high> <low> Hz, AC <mains> Hz" with the high-pass format given.
    static void AddFilterLine(VyxREPage& page, float x, float y, const wchar_t* highPassFormat);
    // Speed, limb and chest gain without labels at x 50, 75 and 100, values red.
    static void AddSpeedGainLine(VyxREPage& page, float y);
    // The caption centred over the page's width, the document id and the application at the right.
    static void AddCaptionLine(VyxREPage& page, const wchar_t* caption, float width, float y);
};
