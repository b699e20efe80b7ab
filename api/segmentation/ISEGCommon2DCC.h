// Two-pass labelling of the pixels of one value, 4-connected, with an equivalence table.
// Provisional labels are counted in 32 bits, so that an image of many small components is
// labelled whole; final labels above 65 535 do not fit the 16-bit label image and stay 0.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Rect.h"

#include <cstdint>
#include <vector>

class CORBANT_EXPORT CISEGCommon2DCC {
public:
    enum State { kLeft = 10, kUpper = 20, kEqual = 30, kMerge = 40, kNew = 50 };

    virtual ~CISEGCommon2DCC() = default;

    // labels: width x height, zeroed by the caller. Answers the number of components + 1.
    static int GetConnectedComponent(unsigned char* image, unsigned char value, std::uint16_t* labels, int width,
                                     int height, CRect area, int overwrite, unsigned char newValue);
    static int GetState(const std::uint32_t* labels, int width, int height, int x, int y, unsigned char value);
    static void SetLabelByState(std::uint32_t* labels, int width, int height, int x, int y, std::uint32_t* next,
                                int state, std::vector<std::uint32_t>& table);
    static std::uint32_t FindFinalLabel(const std::vector<std::uint32_t>& table, std::uint32_t label);
};
