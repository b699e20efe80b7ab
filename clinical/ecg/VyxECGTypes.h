// Paper speed, amplitude gain and lead identity of the ECG report engine, and the display-info
// record that carries a report's speed, gains and rhythm leads.
#pragma once

#include "base/CString.h"

enum VYX_ECG_SPEED : int {
    VYX_ECG_SPEED_12_5 = 0,
    VYX_ECG_SPEED_25 = 1,
    VYX_ECG_SPEED_50 = 2,
};

enum VYX_ECG_GAIN : int {
    VYX_ECG_GAIN_2_5 = 0,
    VYX_ECG_GAIN_5 = 1,
    VYX_ECG_GAIN_10 = 2,
    VYX_ECG_GAIN_20 = 3,
};

// 0 to 5 are the limb leads, 6 to 21 the chest leads.
enum VYX_ECG_LEAD : int {
    VYX_ECG_LEAD_NONE = -1,
    VYX_ECG_LEAD_I = 0,
    VYX_ECG_LEAD_II,
    VYX_ECG_LEAD_III,
    VYX_ECG_LEAD_AVR,
    VYX_ECG_LEAD_AVL,
    VYX_ECG_LEAD_AVF,
    VYX_ECG_LEAD_V1,
    VYX_ECG_LEAD_V2,
    VYX_ECG_LEAD_V3,
    VYX_ECG_LEAD_V4,
    VYX_ECG_LEAD_V5,
    VYX_ECG_LEAD_V6,
    VYX_ECG_LEAD_V7,
    VYX_ECG_LEAD_V8,
    VYX_ECG_LEAD_V9,
    VYX_ECG_LEAD_V3R,
    VYX_ECG_LEAD_V4R,
    VYX_ECG_LEAD_V5R,
    VYX_ECG_LEAD_V6R,
    VYX_ECG_LEAD_V7R,
    VYX_ECG_LEAD_V8R,
    VYX_ECG_LEAD_V9R,
    VYX_ECG_LEAD_COUNT,
};

// The wave accessories: separators at a lead's ends, gain marks and where they are shown.
enum VYX_ECG_SEPARATOR_STYLE : int { VYX_ECG_SEPARATOR_NONE = 0, VYX_ECG_SEPARATOR_TICK = 1, VYX_ECG_SEPARATOR_GAP = 2 };
enum VYX_ECG_GAIN_STYLE : int { VYX_ECG_GAIN_STYLE_NONE = 0, VYX_ECG_GAIN_STYLE_PULSE = 1, VYX_ECG_GAIN_STYLE_SPLIT = 2 };
enum VYX_ECG_GAIN_DISPLAY : int {
    VYX_ECG_GAIN_DISPLAY_NONE = 0,
    VYX_ECG_GAIN_DISPLAY_LEFT = 1,
    VYX_ECG_GAIN_DISPLAY_RIGHT = 2,
    VYX_ECG_GAIN_DISPLAY_BOTH = 3,
};

struct __VYX_RE_DISPLAY_INFO {
    VYX_ECG_SPEED nSpeed = VYX_ECG_SPEED_25;
    VYX_ECG_GAIN nLimbGain = VYX_ECG_GAIN_10;
    VYX_ECG_GAIN nChestGain = VYX_ECG_GAIN_10;
    VYX_ECG_LEAD nRhythmLead1 = VYX_ECG_LEAD_II;
    VYX_ECG_LEAD nRhythmLead2 = VYX_ECG_LEAD_V1;
    VYX_ECG_LEAD nRhythmLead3 = VYX_ECG_LEAD_V5;
    CString strDateFormat;
    CString strTimeFormat;
};
