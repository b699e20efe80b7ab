// The common image attributes that a 2D view parameter fills and hands to the parameters of
// its image (windowing and the others), fields in the order the 2D code relies on.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

struct CORBANT_EXPORT _IMAGE_COMMON {
    int valid = 0;
    int bytesPerPixel = 1;
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int windowWidth = 0;
    int windowCenter = 0;
    int minValue = 0;
    int maxValue = 0;
    int extra[4] = {0, 0, 0, 0};
    int reserved1 = 0;
    int invert = 0;
    int reserved2 = 0;
    CString text;
    int invertAgain = 0;
};
