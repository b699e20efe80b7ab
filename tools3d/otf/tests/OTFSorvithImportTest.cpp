// The import of Sorvith ".save" files: the record's conversion into the byte form that the
// transfer function reads back, and damaged files that end the import without a preset.
#include "OTFGraphFixture.h"

#include "otf/OTFSorvithImport.h"
#include "otf/VPresetInfoOfSorvith.h"
#include "base/PtrArray.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace otfsorvithtest {

using otfgraphtest::GraphBed;

// T sets how many bytes are written, so callers name it outright: Put<std::int16_t> writes two
// bytes where a plain int would write four and run over the next field. memcpy also allows offsets
// that are not aligned for T. The caller keeps at + sizeof(T) within the vector.
template <typename T> void Put(std::vector<unsigned char>& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A record of one segment per threshold quadruple (stored + 1024), red at t0 to blue at t3.
std::vector<unsigned char> Record(const char* name, const std::vector<std::array<int, 4>>& segments, int shaded = 1,
                                  const char* version = "00000", int count = -1)
{
    // The zero fill ends any name shorter than 100 bytes and leaves every field not written below
    // at zero.
    std::vector<unsigned char> r(CVPresetInfoOfSorvith::kSize, 0);
    std::memcpy(r.data(), name, std::min<std::size_t>(std::strlen(name), 100));
    Put<std::int32_t>(r, 100, shaded);
    // The stored count can differ from the segments written: a count of 25 with 20 segments claims
    // more than the record holds.
    Put<std::int32_t>(r, 116, count >= 0 ? count : static_cast<int>(segments.size()));
    // Segments are 72 bytes apart from byte 120, so the second starts at 192 and the twentieth
    // ends at 1560, clear of the version text at 1660.
    for (std::size_t k = 0; k < segments.size() && k < 20; ++k) {
        const std::size_t s = 120 + 72 * k;
        for (int j = 0; j < 4; ++j)
            Put<std::int16_t>(r, s + 2 * j, static_cast<std::int16_t>(segments[k][static_cast<size_t>(j)] + 1024));
        Put<float>(r, s + 8, 0.5f);
        // Four bytes per threshold, red first. The greens 0, 100, 200 and 0 are what the
        // conversion test works its midpoints from.
        const unsigned char colours[4][4] = {{200, 0, 0, 0}, {100, 100, 0, 0}, {0, 200, 0, 0}, {0, 0, 255, 0}};
        std::memcpy(r.data() + s + 12, colours, 16);
        Put<float>(r, s + 32, 0.25f);
        Put<std::int16_t>(r, s + 36, 1024 + 40);
        Put<std::int16_t>(r, s + 38, 400);
        // Values unlike any midpoint of the four colours, so a test can tell which of the two
        // sources a converted colour came from.
        const unsigned char middles[3][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
        std::memcpy(r.data() + s + 40, middles, 12);
    }
    // strncpy pads with zeros up to 200 bytes, so the version text is terminated.
    std::strncpy(reinterpret_cast<char*>(r.data()) + 1660, version, 200);
    return r;
}

// A BMP file of 2 x 2 pixels at 24 bits: 54 bytes of headers and two rows of 8 bytes.
std::vector<unsigned char> Bitmap(std::uint32_t offset = 54, std::uint32_t imageSize = 16)
{
    // Two pixels of three bytes make 6, and BMP rows are padded to a multiple of four, hence 8 per
    // row and 16 in all.
    std::vector<unsigned char> b(54 + 16, 0x40);
    b[0] = 'B', b[1] = 'M';
    Put<std::uint32_t>(b, 2, static_cast<std::uint32_t>(b.size()));
    // Offset and imageSize are the two fields the damaged cases falsify; 54 is the 14-byte file
    // header plus the 40-byte info header.
    Put<std::uint32_t>(b, 10, offset);
    Put<std::uint32_t>(b, 14, 40);
    Put<std::int32_t>(b, 18, 2);
    Put<std::int32_t>(b, 22, 2);
    Put<std::uint16_t>(b, 26, 1);
    Put<std::uint16_t>(b, 28, 24);
    Put<std::uint32_t>(b, 34, imageSize);
    return b;
}

// EXPECT_TRUE and not ASSERT_TRUE, which needs a function returning void. After a failed parse the
// test is marked as failed and still gets the object.
CVPresetInfoOfSorvith Parsed(const std::vector<unsigned char>& record)
{
    CVPresetInfoOfSorvith info;
    EXPECT_TRUE(info.Parse(record.data(), static_cast<int>(record.size())));
    return info;
}

// The converted bytes are handed to a live transfer function through parameter 10220, and the line
// and colour points are then read back from it, so writer and reader are checked against each
// other.
TEST(OTFSorvithImport, ConvertedRecordsAreWhatTheFunctionReadsBack)
{
    // No segment: 8 bytes, 14 with the trailer of an unshaded record.
    EXPECT_EQ(Parsed(Record("none", {})).GetBinaryInfo().size(), 8u);
    EXPECT_EQ(Parsed(Record("none", {}, 0)).GetBinaryInfo().size(), 14u);
    const CVPresetInfoOfSorvith one = Parsed(Record("one", {{100, 200, 400, 600}}));
    std::vector<unsigned char> info = one.GetBinaryInfo();
    ASSERT_EQ(info.size(), 8u + 278u);

    GraphBed bed;
    int length = static_cast<int>(info.size());
    ASSERT_EQ(bed.params->SetParam(CVOTFView::CurrentId(bed.params, 10220), info.data(), &length), 2);
    EXPECT_EQ(bed.LineCount(), 1);
    EXPECT_EQ(bed.LineDensities(0), (std::vector<double>{100, 200, 400, 600}));
    EXPECT_FLOAT_EQ(bed.Line(0).ShadedOpacity, 0.5f);
    CPtrArray copies;
    bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10208), &copies, nullptr);
    std::vector<int> densities;
    std::vector<int> greens;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        auto* c = static_cast<_OTFCOLORINFO*>(copies.GetAt(i));
        densities.push_back(c->position);
        // Adding 0.5 rounds to nearest; a green of 50 / 255 that comes back as 49.99999 would
        // otherwise be cut to 49.
        greens.push_back(static_cast<int>(c->green * 255.0f + 0.5f));
        // The array holds untyped pointers to copies that the caller must delete, through their
        // real type.
        delete c;
    }
    // Sorted by density, the two fixed ends added: the seven of the segment among them, the
    // middle colours halved from their neighbours.
    for (int d : {100, 150, 200, 300, 400, 500, 600})
        EXPECT_NE(std::find(densities.begin(), densities.end(), d), densities.end()) << d;
    // Only for densities that are present: for a missing one the index would be one past the last
    // green.
    const auto at = [&](int d) { return greens[static_cast<size_t>(std::find(densities.begin(), densities.end(), d) - densities.begin())]; };
    // Density 150 lies midway between 100 and 200, whose greens are 0 and 100; 300 lies between
    // 200 and 400 with 100 and 200, which gives 150.
    EXPECT_EQ(at(150), 50);
    EXPECT_EQ(at(300), 150);
    // Version "00001" takes the record's own middle colours.
    const std::vector<unsigned char> own = Parsed(Record("own", {{100, 200, 400, 600}}, 1, "00001")).GetBinaryInfo();
    float green = 0.0f;
    // Behind the 8-byte head, a segment's 278 bytes end in seven colour points of 20 bytes from
    // byte 138 on (138 + 7 * 20 = 278). The fifth is the first middle colour, whose green is 2 in
    // the record.
    std::memcpy(&green, own.data() + 8 + 138 + 4 * 20 + 8, 4); // the fifth colour point's green
    EXPECT_FLOAT_EQ(green, 2.0f / 255.0f);
}

TEST(OTFSorvithImport, EntriesUpToTheFirstDamagedOne)
{
    auto file = Record("a/b\\..", {{100, 200, 400, 600}});
    const auto bitmap = Bitmap();
    // An entry is a record with its bitmap directly behind it, and the next record follows without
    // a gap. The reader has to get the bitmap's length right to find the second entry.
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    auto second = Record("second", {{0, 10, 20, 30}, {40, 50, 60, 70}});
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    std::vector<otfsorvith::Entry> entries = otfsorvith::ReadSaveBytes(file);
    ASSERT_EQ(entries.size(), 2u);
    // Both kinds of slash become underscores, while the dots stay.
    EXPECT_EQ(entries[0].name, CString(L"a_b_.."));
    EXPECT_EQ(entries[0].bitmap, bitmap);
    EXPECT_EQ(entries[1].info.size(), 8u + 2u * 278u);

    // A cut above 0 is the number of bitmap bytes left at the end of the file: 40 ends inside the
    // 54 header bytes, 60 leaves 6 of the 16 pixel bytes. The offset 0xFFFFFFF0 plus 16 pixel
    // bytes would wrap to 0 in 32-bit arithmetic and look as if it fitted.
    struct Case {
        const char* what;
        std::vector<unsigned char> bitmap;
        std::size_t cut;
    } damaged[] = {{"offset below the headers", Bitmap(10), 0},
                   {"offset past the end", Bitmap(0xFFFFFFF0u), 0},
                   {"pixels past the end", Bitmap(54, 1000000), 0},
                   {"header cut short", Bitmap(), 40},
                   {"pixels cut short", Bitmap(), 60}};
    for (const Case& c : damaged) {
        // An intact entry comes first in every case, to show that damage further on does not cost
        // the entries already read.
        auto bad = Record("good", {{100, 200, 400, 600}});
        bad.insert(bad.end(), bitmap.begin(), bitmap.end());
        auto tail = Record("bad", {{100, 200, 400, 600}});
        tail.insert(tail.end(), c.bitmap.begin(), c.bitmap.end());
        if (c.cut > 0)
            tail.resize(CVPresetInfoOfSorvith::kSize + c.cut);
        bad.insert(bad.end(), tail.begin(), tail.end());
        if (c.cut == 0)
            bad.insert(bad.end(), file.begin(), file.end()); // nothing after the damage is read
        const auto got = otfsorvith::ReadSaveBytes(bad);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].name, CString(L"good")) << c.what;
    }
    // 25 segments stored: 20 read. A name without its zero byte: 99 characters.
    std::vector<std::array<int, 4>> many(20, std::array<int, 4>{100, 200, 400, 600});
    auto wide = Record(std::string(100, 'n').c_str(), many, 1, "00000", 25);
    EXPECT_EQ(Parsed(wide).segments.size(), 20u);
    EXPECT_EQ(Parsed(wide).GetName().GetLength(), 99);
    EXPECT_EQ(Parsed(Record("neg", {}, 1, "00000", -3)).GetBinaryInfo().size(), 8u);
    // A hundred bytes cannot hold one record, and a path that does not exist also gives an empty
    // list.
    EXPECT_TRUE(otfsorvith::ReadSaveBytes(std::vector<unsigned char>(100, 0)).empty());
    EXPECT_TRUE(otfsorvith::ReadSaveFile("/no/such.save").empty());
}

} // namespace otfsorvithtest
