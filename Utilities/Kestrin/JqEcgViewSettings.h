// What the page view reads from the control bar each time it draws.
#pragma once

#include "base/CString.h"

struct JqEcgViewSettings {
    int nGain = 2;          // " 0.1mm", " 5mm", " 10mm", " 20mm", " 40mm" per millivolt
    int nSpeed = 1;         // " 12.5mm/sec", " 25mm/sec", " 50mm/sec"
    int nColumns = 1;       // 12, 6 or 3 channel layout: 1, 2 or 4 columns
    bool bUserLayout = false;
    int nUserChannels = 0;  // channel numbers of the document, in drawing order
    int userChannels[13] = {};
    int nRhythmChannel = -1;  // a channel number, -1 for none
    int nPage = 0;
    bool bListsEnabled = true;  // the gain and speed lists (the settings line shows with them)
    CString strGainText = L" 10mm";
    CString strSpeedText = L" 25mm/sec";
};
