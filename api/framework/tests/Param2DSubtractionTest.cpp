// Mask subtraction of the 2D view parameter against numpy: shifts, the reverse flag, signed
// and unsigned samples, and masks that do not fit the image.
#include "NumpyOracle.h"
#include "Param2DFixture.h"

#include "api/instance/LImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reaches the protected mask form and pixel buffer of the parameter, so a test can set the form
// directly and look at the result.
class SubtractionParam : public TestParam2D {
public:
    void SetMaskForm(int shiftX, int shiftY, int invert, int offset, int isSigned)
    {
        m_mask.shiftX = shiftX;
        m_mask.shiftY = shiftY;
        m_mask.invert = invert;
        m_mask.offset = offset;
        m_mask.isSigned = isSigned;
    }
    // The parameter keeps ownership; ask again after each subtraction rather than keep the
    // pointer.
    const unsigned char* Pixels() const { return m_pixels.get(); }
};

// Copies the samples, so the caller's vector still holds the original values to compare with
// afterwards. The size is in bytes: 35 samples of 16 bits make 70.
template <typename Sample>
CVParam2D::SharedBytes BytesOf(const std::vector<Sample>& samples)
{
    CVParam2D::SharedBytes bytes(new unsigned char[samples.size() * sizeof(Sample)]);
    std::memcpy(bytes.get(), samples.data(), samples.size() * sizeof(Sample));
    return bytes;
}

} // namespace

TEST(Param2DSubtractionTest, SubtractedPixelsMatchNumpy)
{
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    struct Case {
        int dx;
        int dy;
        int invert;
        int offset;
        int isSigned;
    };
    // The fixed seed gives the same samples on each run, so a failing pixel can be found again.
    std::mt19937 random(11);
    // Each case subtracted first, then numpy's answers to all of them from one start.
    struct Done {
        Case c;
        std::vector<int> got;
    };
    std::vector<Done> done;
    std::string inputs = "cases\n";
    for (const Case& c : {Case{0, 0, 0, 0, 1}, Case{0, 0, 1, 100, 1}, Case{2, -1, 0, 50, 1}, Case{-3, 2, 1, -20, 1},
                          Case{0, 0, 0, 0, 0}, Case{2, -1, 1, 30000, 0}}) {
        std::vector<std::int32_t> image(kWidth * kHeight);
        std::vector<std::int32_t> mask(kWidth * kHeight);
        // Signed samples differ by at most 4000, which stays inside 16 bits even with the offsets
        // used. Unsigned ones can differ by 60000 either way, so those cases also compare results
        // that leave the range 0 to 65535.
        std::uniform_int_distribution<int> values(c.isSigned != 0 ? -2000 : 0, c.isSigned != 0 ? 2000 : 60000);
        for (auto& v : image)
            v = values(random);
        for (auto& v : mask)
            v = values(random);
        SubtractionParam param;
        param.SetImage(kWidth, kHeight, 2);
        // Narrowing keeps the low 16 bits: -5 is stored as 65531 and reads back as -5 through the
        // signed cast below.
        std::vector<std::uint16_t> image16(image.begin(), image.end());
        std::vector<std::uint16_t> mask16(mask.begin(), mask.end());
        param.SetPixels(BytesOf(image16));
        param.SetMaskPixels(BytesOf(mask16));
        param.SetMaskForm(c.dx, c.dy, c.invert, c.offset, c.isSigned);
        CLImage store; // no header: no stored range, the sample type's holds
        param.SubtractMask(&store);
        std::ostringstream input;
        // One line per case: seven numbers for the form, then 35 image and 35 mask samples, 77 in
        // all. The invert flag goes over as a factor of -1 or 1.
        input << kWidth << ' ' << kHeight << ' ' << c.dx << ' ' << c.dy << ' ' << (c.invert != 0 ? -1 : 1) << ' '
              << c.offset << ' ' << c.isSigned;
        for (int v : image)
            input << ' ' << v;
        for (int v : mask)
            input << ' ' << v;
        inputs += input.str() + "\n";
        Done d{c, {}};
        for (size_t i = 0; i < image.size(); ++i) {
            std::uint16_t raw = 0;
            std::memcpy(&raw, param.Pixels() + i * 2, 2);
            d.got.push_back(c.isSigned != 0 ? static_cast<std::int16_t>(raw) : raw);
        }
        done.push_back(std::move(d));
    }
    const std::vector<std::vector<double>> answers = RunNumpyOracleLines("subtraction_oracle.py", inputs);
    ASSERT_EQ(answers.size(), done.size());
    // Answers carry no case name and are matched by position, so the input lines and the results
    // must be added in the same order.
    for (size_t k = 0; k < done.size(); ++k) {
        const Case& c = done[k].c;
        const std::vector<double>& expected = answers[k];
        ASSERT_EQ(expected.size(), done[k].got.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(done[k].got[i], static_cast<int>(expected[i])) << "case " << c.dx << ',' << c.dy << " pixel " << i;
    }
}

TEST(Param2DSubtractionTest, AMaskOfAnotherSizeOrFormLeavesThePixels)
{
    SubtractionParam param;
    param.SetImage(4, 4, 2);
    std::vector<std::uint16_t> image(16, 500);
    param.SetPixels(BytesOf(image));
    param.SetImage(4, 3, 2); // the mask takes this size
    param.SetMaskPixels(BytesOf(std::vector<std::uint16_t>(12, 100)));
    // Only the image goes back to 4 by 4; the mask stays 4 by 3. Without this call the two sizes
    // would agree.
    param.SetImage(4, 4, 2);
    CLImage store;
    param.SubtractMask(&store);
    // 32 bytes are the 16 samples of two bytes. A subtraction would have turned 500 into 400.
    EXPECT_EQ(std::memcmp(param.Pixels(), image.data(), 32), 0);
    param.SubtractMask(nullptr);
    EXPECT_EQ(std::memcmp(param.Pixels(), image.data(), 32), 0);
}
