// One preset record of a Sorvith ".save" file (1860 bytes, little-endian) as far as the import
// reads it, and its conversion into the byte form of one transfer function.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/CString.h"

#include <array>
#include <cstdint>
#include <vector>

class GORVANE_EXPORT CVPresetInfoOfSorvith {
public:
    static constexpr int kSize = 1860;
    static constexpr int kMaxSegments = 20;

    struct Segment {
        std::array<std::int16_t, 4> stored{}; // densities + 1024
        float opacity = 0.0f;
        std::array<std::array<unsigned char, 4>, 4> colours{}; // red, green, blue, unused at t0..t3
        std::uint32_t unshadedOpacityBits = 0;                 // taken as they stand
        std::int16_t unshadedLevel = 0;                        // + 1024
        std::int16_t unshadedWidth = 0;
        std::array<std::array<unsigned char, 4>, 3> middles{};
    };

    // Reads a record of kSize bytes; false when fewer are given.
    bool Parse(const unsigned char* bytes, int size);
    // The byte form: one trapezoid and seven colour points per segment, the shade trailer when
    // shading is off.
    std::vector<unsigned char> GetBinaryInfo() const;
    // The name up to its zero byte (at most 99), with characters a file name cannot carry
    // made "_".
    CString GetName() const;

    bool shaded = true;
    int segmentCount = 0; // as stored
    std::vector<Segment> segments; // at most kMaxSegments, the count clamped to 0 to 20
    std::array<char, 100> name{};
    std::array<char, 200> version{};
};
