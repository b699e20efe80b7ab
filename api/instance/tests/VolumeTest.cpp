// The volume's slice table: sorting along the stacking axis, the spacing classes and the
// stacking direction for axial, sagittal and tilted stacks (the tilted one against numpy's
// projection on the slice normal), and the tables' bounds.
#include "Ostrel/LData.h"
#include "api/instance/LVolume.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace volumetest {

struct Slice {
    // The patient position, set on the record, and the order number passed along to AddSlice.
    double position[3];
    int order;
};

// Frame records with one orientation, pixel spacing 0.7 x 0.8 and 16-bit samples.
class Frames {
public:
    // Builds one record per slice and owns it. AddSlice receives raw pointers, so the Frames
    // object must live as long as the volume's slices are read.
    Frames(const double orientation[6], const std::vector<Slice>& slices)
    {
        for (const Slice& slice : slices) {
            auto data = std::make_unique<CLData>();
            for (int i = 0; i < 6; ++i)
                data->m_dOrientation[i] = orientation[i];
            for (int i = 0; i < 3; ++i)
                data->m_dPosition[i] = slice.position[i];
            data->m_dColumnSpacing = 0.7;
            data->m_dRowSpacing = 0.8;
            data->m_nColumns = 4;
            data->m_nRows = 3;
            data->m_nBitsAllocated = 16;
            data->m_nSamplesPerPixel = 1;
            // A made-up, non-null address that differs per record (0x1000, 0x1100, 0x1200 and so
            // on). There is no memory behind it, so nothing may read or free it.
            data->m_pPixels = reinterpret_cast<BYTE*>(static_cast<std::uintptr_t>(0x1000 + 0x100 * m_records.size()));
            m_orders.push_back(slice.order);
            m_records.push_back(std::move(data));
        }
    }
    // The body runs before the members are destroyed, so no record still holds a made-up address
    // when its own destructor runs.
    ~Frames()
    {
        for (auto& record : m_records)
            record->m_pPixels = nullptr;
    }
    void Fill(CLVolume& volume) const
    {
        for (size_t i = 0; i < m_records.size(); ++i)
            volume.AddSlice(m_records[i].get(), m_orders[i]);
    }
    size_t Size() const { return m_records.size(); }

private:
    std::vector<std::unique_ptr<CLData>> m_records;
    std::vector<int> m_orders;
};

// Three numbers for the row direction, then three for the column direction. Their cross product is
// the slice normal: +z for the axial frame, -x for the sagittal one, and no direction at all for
// zeros.
constexpr double kAxial[6] = {1, 0, 0, 0, 1, 0};
constexpr double kSagittal[6] = {0, 1, 0, 0, 0, -1};
constexpr double kNoOrientation[6] = {0, 0, 0, 0, 0, 0};

// Reads the order numbers as the table stands now; both callers run ComputeSpacing first.
std::vector<int> SortedOrders(const CLVolume& volume)
{
    std::vector<int> orders;
    for (int i = 0; i < volume.GetSliceCount(); ++i)
        orders.push_back(volume.GetSlice(i)->nOrder);
    return orders;
}

TEST(VolumeTest, SortsSpacesAndPointsTheStackByOrientation)
{
    struct Case {
        const char* name;
        const double* orientation;
        std::vector<Slice> slices;
        std::vector<int> sorted;
        // The lower of the middle distances: 5, 5, 5.4 and 10 give 5.0, where averaging the middle
        // two would give 5.2 and the mean 6.35. Without any distance along the normal, the pixel
        // spacing of 0.7 is expected.
        double spacing;
        // 1 also when the spacing falls back to the pixel spacing; 0 for the stack with the
        // unequal distances.
        int uniform;
        // A unit vector from the last sorted slice towards the first: an axial stack sorted from z
        // 0 to z 10 gives -z. Slices at one position give zeros, while the zero orientation still
        // gets a direction from its differing positions.
        double direction[3];
    };
    const std::vector<Case> cases = {
        {"axial by ascending z", kAxial, {{{0, 0, 10}, 3}, {{0, 0, 0}, 1}, {{0, 0, 5}, 2}}, {1, 2, 3}, 5.0, 1, {0, 0, -1}},
        {"sagittal by descending x", kSagittal, {{{-5, 0, 0}, 1}, {{5, 0, 0}, 3}, {{0, 0, 0}, 2}}, {3, 2, 1}, 5.0, 1, {1, 0, 0}},
        {"distances 5 5 5.4 10",
         kAxial,
         {{{0, 0, 0}, 1}, {{0, 0, 5}, 2}, {{0, 0, 10}, 3}, {{0, 0, 15.4}, 4}, {{0, 0, 25.4}, 5}},
         {1, 2, 3, 4, 5},
         5.0,
         0,
         {0, 0, -1}},
        {"one position: pixel spacing, order descending",
         kAxial,
         {{{0, 0, 7}, 1}, {{0, 0, 7}, 2}, {{0, 0, 7}, 3}},
         {3, 2, 1},
         0.7,
         1,
         {0, 0, 0}},
        {"zero orientation", kNoOrientation, {{{0, 0, 2}, 1}, {{0, 0, 1}, 2}, {{0, 0, 0}, 3}}, {3, 2, 1},
         0.7, 1, {0, 0, -1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<double> orientation(test.orientation, test.orientation + 6);
        Frames frames(orientation.data(), test.slices);
        CLVolume volume(static_cast<int>(frames.Size()));
        frames.Fill(volume);
        // Ends the test here on failure, since the values below rest on this call.
        ASSERT_EQ(volume.ComputeSpacing(), 1);
        EXPECT_EQ(SortedOrders(volume), test.sorted);
        EXPECT_NEAR(volume.GetSliceSpacing(), test.spacing, 1e-9);
        EXPECT_EQ(volume.IsUniformSpacing(), test.uniform);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(volume.GetStackingDirection()[i], test.direction[i], 1e-9);
        EXPECT_EQ(volume.GetFirstSliceData(), volume.GetSlice(0)->pData);
        // 4 columns by 3 rows by 2 bytes for a 16-bit sample, so 24 bytes.
        EXPECT_EQ(volume.GetSliceSize(), 4 * 3 * 2);
        // The frames have 0.7 between columns and 0.8 between rows, so this shows which of the two
        // is reported.
        EXPECT_DOUBLE_EQ(volume.GetPixelSpacing(), 0.7);
    }
}

TEST(VolumeTest, TiltedStackMatchesNumpyOnTheSliceNormal)
{
    // A gantry tilted by 15 degrees: the rows stay along x, the columns lean into z.
    const double tilt = 15.0 * M_PI / 180.0;
    // The normal is (0, sin 15°, cos 15°). Slice k lies at 1.25k in y and 2.5k / cos 15° in z, so
    // it projects to about 2.8235k. That differs from the z step of 2.588 and the straight
    // distance of 2.874, so measuring along a wrong line fails.
    const double orientation[6] = {1, 0, 0, 0, std::cos(tilt), -std::sin(tilt)};
    std::vector<Slice> slices;
    const int shuffled[] = {4, 0, 7, 2, 5, 1, 6, 3};
    for (int k : shuffled)
        slices.push_back({{0.0, 1.25 * k, 2.5 * k / std::cos(tilt)}, k + 1});
    Frames frames(orientation, slices);
    CLVolume volume(static_cast<int>(frames.Size()));
    frames.Fill(volume);
    ASSERT_EQ(volume.ComputeSpacing(), 1);

    std::ostringstream script;
    // Seventeen significant digits carry a double through text unchanged, so numpy works on the
    // same numbers as the volume.
    script.precision(17);
    script << "import numpy as np\n"
           << "o=np.array([" << orientation[0];
    for (int i = 1; i < 6; ++i)
        script << "," << orientation[i];
    script << "])\np=np.array([";
    for (const Slice& s : slices)
        script << "[" << s.position[0] << "," << s.position[1] << "," << s.position[2] << "],";
    // The script projects the positions on the normal and sorts them by that value. The comma left
    // after the last element is valid in a Python list.
    script << "])\nn=np.cross(o[:3],o[3:])\nproj=p@n\norder=np.argsort(proj,kind='stable')\n"
           << "d=np.abs(np.diff(proj[order]))\n"
           << "orders=[";
    for (const Slice& s : slices)
        script << s.order << ",";
    // Prints the eight order numbers first and the median distance last; the reading below relies
    // on that sequence.
    script << "]\nprint(' '.join(str(orders[j]) for j in order), '%.12f' % np.median(d))\n";
    // The process id keeps test processes running at the same time from overwriting each other's
    // script.
    const auto file = std::filesystem::temp_directory_path() / ("volume-tilt-" + std::to_string(::getpid()) + ".py");
    // The unnamed stream is closed at the end of this statement, so the script is fully written
    // before Python starts.
    std::ofstream(file) << script.str();
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(file), &output), 0);
    std::filesystem::remove(file);
    std::istringstream answer(output);
    // Starts as zeros. An answer that is too short leaves zeros behind, which match no order
    // number from 1 to 8, so the comparison fails.
    std::vector<int> expected(slices.size());
    for (int& order : expected)
        answer >> order;
    double spacing = 0.0;
    answer >> spacing;
    // numpy's ascending projection: the sort follows z, ascending for this orientation.
    EXPECT_EQ(SortedOrders(volume), expected);
    EXPECT_NEAR(volume.GetSliceSpacing(), spacing, 1e-9);
    EXPECT_EQ(volume.IsUniformSpacing(), 1);
}

TEST(VolumeTest, TablesKeepTheirBounds)
{
    Frames frames(kAxial, {{{0, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, 2}, 3}, {{0, 0, 3}, 4}});
    CLVolume volume(3);
    frames.Fill(volume);
    // The fourth slice finds the table full and is refused.
    EXPECT_EQ(volume.GetSliceCount(), 3);
    // The index comes back whether or not it was in range, so the return value does not tell if 9
    // was stored; only GetSliceIndex shows that.
    EXPECT_EQ(volume.SetSliceIndex(3, 9), 3);
    EXPECT_EQ(volume.SetSliceIndex(-1, 9), -1);
    EXPECT_EQ(volume.SetSliceIndex(2, 9), 2);
    EXPECT_EQ(volume.GetSliceIndex(2), 9);
    EXPECT_EQ(volume.GetSliceIndex(3), -1);
    EXPECT_EQ(volume.GetSlice(3), nullptr);
    // The copy takes no more entries than there are slices.
    int copied[4] = {-7, -7, -7, -7};
    // Asking for four of three entries copies nothing at all, rather than the three that exist.
    EXPECT_EQ(volume.CopySliceIndices(copied, 4), 0);
    EXPECT_EQ(copied[0], -7);
    EXPECT_EQ(volume.CopySliceIndices(copied, -1), 0);
    EXPECT_EQ(volume.CopySliceIndices(nullptr, 1), 0);
    EXPECT_EQ(volume.CopySliceIndices(copied, 3), 1);
    // The 9 is the one index set above, the zeros are entries never set, and the -7 shows that
    // nothing is written past the requested count.
    EXPECT_EQ(std::vector<int>(copied, copied + 4), (std::vector<int>{0, 0, 9, -7}));

    // Two slices, or none, give no spacing and change nothing.
    CLVolume two(2);
    Frames pair(kAxial, {{{0, 0, 0}, 1}, {{0, 0, 4}, 2}});
    pair.Fill(two);
    EXPECT_EQ(two.ComputeSpacing(), 0);
    // The slices lie 4 apart, yet the spacing keeps its starting value of 1.0.
    EXPECT_DOUBLE_EQ(two.GetSliceSpacing(), 1.0);
    EXPECT_EQ(two.GetFirstSliceData(), nullptr);
    CLVolume empty(0);
    EXPECT_EQ(empty.AddSlice(nullptr, 1), 0);
    EXPECT_EQ(empty.ComputeSpacing(), 0);

    // Palette colour frames never join.
    CLVolume palette(3);
    CLData colour;
    // The table has room for three, so the refusal comes from the kind and not from a lack of
    // space.
    EXPECT_EQ(palette.AddSlice(&colour, 1, CLVolume::kExcludedKind), 0);
    EXPECT_EQ(palette.GetSliceCount(), 0);
    // Works on a volume without slices; the first argument comes back as the modality LUT flag.
    EXPECT_EQ(palette.SetRescale(1, 2.5, -1024.0), 1);
    EXPECT_EQ(palette.GetModalityLutFlag(), 1);
    EXPECT_DOUBLE_EQ(palette.GetRescaleSlope(), 2.5);
    EXPECT_DOUBLE_EQ(palette.GetRescaleIntercept(), -1024.0);
}

} // namespace volumetest
