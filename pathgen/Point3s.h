// A half-resolution voxel position of the path engine.
#pragma once

#include <cstdint>

struct cvPoint3s {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
};
