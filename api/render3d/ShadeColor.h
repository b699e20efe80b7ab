// The colour of the volume renderers' tables: four single-precision lanes from 0 to 1, lane 0
// the opacity, then blue, green and red.
#pragma once

struct alignas(16) SHADE_COLOR {
    float a = 0.0f;
    float b = 0.0f;
    float g = 0.0f;
    float r = 0.0f;

    SHADE_COLOR operator+(const SHADE_COLOR& o) const { return {a + o.a, b + o.b, g + o.g, r + o.r}; }
    SHADE_COLOR operator-(const SHADE_COLOR& o) const { return {a - o.a, b - o.b, g - o.g, r - o.r}; }
    SHADE_COLOR operator*(float s) const { return {a * s, b * s, g * s, r * s}; }
    // Front-to-back: this colour in front of the one behind.
    SHADE_COLOR Over(const SHADE_COLOR& behind) const { return *this + behind * (1.0f - a); }
};
