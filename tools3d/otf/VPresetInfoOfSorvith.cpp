/*
 * Reads one fixed-size preset record into name, flags and segments, then writes those segments out
 * again as a packed byte stream. Parse has to succeed first: GetBinaryInfo and GetName work only
 * on the members it fills. Numbers are copied in the machine's byte order without padding, so the
 * order of the Put calls is the output format itself. The stream holds the trapezoids, then the
 * colour points, then an optional trailer.
 */
#include "otf/VPresetInfoOfSorvith.h"

#include "otf/OTFPresetFile.h"

#include <algorithm>
#include <cstring>

namespace sorvith {

template <typename T> T At(const unsigned char* bytes, int offset)
{
    T value{};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <typename T> void Put(std::vector<unsigned char>& out, T value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Takes red, green, blue bytes but writes 1.0, blue, green, red and then the density, 20 bytes in
// all. For example, bytes 255, 0, 51 become 1.0, 0.2, 0.0, 1.0.
void PutColour(std::vector<unsigned char>& out, int density, const unsigned char* rgb)
{
    Put(out, 1.0f);
    Put(out, static_cast<float>(rgb[2]) / 255.0f);
    Put(out, static_cast<float>(rgb[1]) / 255.0f);
    Put(out, static_cast<float>(rgb[0]) / 255.0f);
    Put(out, static_cast<std::int32_t>(density));
}

} // namespace sorvith

bool CVPresetInfoOfSorvith::Parse(const unsigned char* bytes, int size)
{
    // This one check covers every fixed offset below: the last field starts at 1660 and is 200
    // bytes long, so it ends exactly at 1860. On failure no member has been touched.
    if (bytes == nullptr || size < kSize)
        return false;
    std::memcpy(name.data(), bytes, name.size());
    shaded = sorvith::At<std::int32_t>(bytes, 100) != 0;
    segmentCount = sorvith::At<std::int32_t>(bytes, 116);
    std::memcpy(version.data(), bytes + 1660, version.size());
    segments.clear();
    // segmentCount keeps the stored number, while the loop uses the clamped one. A stored 25 reads
    // 20 segments and a stored -3 reads none.
    const int count = std::clamp(segmentCount, 0, kMaxSegments);
    for (int k = 0; k < count; ++k) {
        // Segments are 72 bytes apart from offset 120; the last possible one, k = 19, covers 1488
        // to 1559 and stays short of the version text.
        const unsigned char* s = bytes + 120 + 72 * k;
        Segment segment;
        for (int j = 0; j < 4; ++j)
            segment.stored[static_cast<size_t>(j)] = sorvith::At<std::int16_t>(s, 2 * j);
        segment.opacity = sorvith::At<float>(s, 8);
        for (int j = 0; j < 4; ++j)
            std::memcpy(segment.colours[static_cast<size_t>(j)].data(), s + 12 + 4 * j, 4);
        segment.unshadedOpacityBits = sorvith::At<std::uint32_t>(s, 32);
        segment.unshadedLevel = sorvith::At<std::int16_t>(s, 36);
        segment.unshadedWidth = sorvith::At<std::int16_t>(s, 38);
        for (int j = 0; j < 3; ++j)
            std::memcpy(segment.middles[static_cast<size_t>(j)].data(), s + 40 + 4 * j, 4);
        segments.push_back(segment);
    }
    return true;
}

CString CVPresetInfoOfSorvith::GetName() const
{
    return otfpresetfile::MendedName(name.data(), static_cast<int>(name.size()));
}

std::vector<unsigned char> CVPresetInfoOfSorvith::GetBinaryInfo() const
{
    using sorvith::Put;
    std::vector<unsigned char> out;
    Put(out, static_cast<std::int32_t>(segments.size()));
    for (const Segment& s : segments) {
        Put(out, std::int32_t{4});
        // Corner heights of the trapezoid: zero at the outer densities, the segment's opacity at
        // the two inner ones.
        const double y[4] = {0.0, s.opacity, s.opacity, 0.0};
        for (int j = 0; j < 4; ++j) {
            Put(out, static_cast<double>(s.stored[static_cast<size_t>(j)] - 1024));
            Put(out, y[j]);
            Put(out, 0.0);
        }
        Put(out, 1.0);
        Put(out, std::int32_t{3});
        Put(out, std::int32_t{0});
        Put(out, std::int32_t{0});
        Put(out, std::int16_t{20000});
        Put(out, s.opacity);
        Put(out, s.unshadedOpacityBits);
        Put(out, static_cast<std::int32_t>(s.unshadedLevel - 1024));
        Put(out, static_cast<std::int32_t>(s.unshadedWidth));
    }
    // The version text must end within its field to be compared.
    const bool ownMiddles = std::memcmp(version.data(), "00001", 6) == 0;
    // Seven is four corner colours plus three middles. They follow segment by segment with the
    // middles after the corners, so the points are not in density order.
    Put(out, static_cast<std::int32_t>(7 * segments.size()));
    for (const Segment& s : segments) {
        for (int j = 0; j < 4; ++j)
            sorvith::PutColour(out, s.stored[static_cast<size_t>(j)] - 1024, s.colours[static_cast<size_t>(j)].data());
        for (int j = 0; j < 3; ++j) {
            // The middle lies halfway between neighbouring corners, with the offset removed after
            // the integer division: stored 1100 and 1201 give 2301 / 2 = 1150, so density 126.
            const int density = (s.stored[static_cast<size_t>(j)] + s.stored[static_cast<size_t>(j) + 1]) / 2 - 1024;
            unsigned char rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = ownMiddles ? s.middles[static_cast<size_t>(j)][static_cast<size_t>(c)]
                                    : static_cast<unsigned char>((s.colours[static_cast<size_t>(j)][static_cast<size_t>(c)] +
                                                                  s.colours[static_cast<size_t>(j) + 1][static_cast<size_t>(c)]) /
                                                                 2);
            sorvith::PutColour(out, density, rgb);
        }
    }
    if (!shaded) {
        Put(out, std::int16_t{30000});
        Put(out, std::int32_t{0});
    }
    return out;
}
