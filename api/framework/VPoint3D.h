// A point of three coordinates, passed by value (curves, measurements, series sequences).
#pragma once

template <typename T>
struct CVPoint3D {
    T x{};
    T y{};
    T z{};
};

// A pair of coordinates (pixel spacing, aspect ratio, 2D positions).
template <typename T>
struct CVPoint2D {
    T x{};
    T y{};
};
