// The hanging-protocol settings of a 2D view.
#pragma once

struct _HP_2D {
    // 0 scale to fit, -1 true size, any other value magnify by that many percent.
    int zoomMode = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    int filterType = 5;
    int filterLevel = 0;
    int reserved5 = 0;
    int reserved6 = 0;
    int reserved7 = -1;
    int rotateType = 0;
    int reserved9 = 0;
    int reserved10 = 0;
    int reserved11 = 0;
};
