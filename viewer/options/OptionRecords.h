// The records the option set keeps its styles in, one per option id, and the table of its
// stored keys: where each option lives under OPTION and its value when the key is missing.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

// Colours are GDI values 0x00BBGGRR.
struct _PROPERTY_ANNOTATION {
    UINT id = 0;
    int width = 1;
    int style = 0;
    int colour = 0;
};

struct _PROPERTY_ANNOTATION_FONT {
    UINT id = 0;
    int size = 20;
    CString face = L"Tahoma";
    int colour = 0xFFFFFF;
    int bold = 0;
    int italic = 0;
};

struct _PROPERTY_ANNOTATION_FILL {
    UINT id = 0;
    int flag = 1;
    int colour = 0x808080;
};

struct _PROPERTY_ANNOTATION_TBOX {
    UINT id = 0;
    int border = 0xFF00FF;
    int background = 0x00FFFF;
    int display = 0;
    int transparent = 1;
};

struct _PROPERTY_COLOR {
    UINT id = 0;
    int colour = 0;
};

namespace optionrecords {

// How a key's text is read and written.
enum class Form { Line, Font, Fill, Box, Colour, Integer, Zoom, Path };

struct Key {
    const wchar_t* element;
    const wchar_t* attribute;
    UINT id;
    Form form;
    // Lines and screen colours: the colour; integers: the value; unused otherwise.
    int fallback;
};

// Every key in the order the writer puts them (group by group, attributes in group order).
const Key* Keys(int* count);
const Key* FindKey(UINT id);

// Decimal integer from the start of the text (white space and a sign allowed); 0 without digits.
int LeadingNumber(const CString& text);

} // namespace optionrecords
