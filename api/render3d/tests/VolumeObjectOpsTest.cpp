// Object operations on a numpy-made mask of three objects, each result checked by numpy's bit
// arithmetic and scipy.ndimage (data/object_mask_oracle.py), with the volumes 30106 reports;
// and the Parts' refusals: a seventh object, a protected or last shown object, a duplicate of
// one of two shown objects.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "testkit/PythonServer.h"

#include "api/framework/tests/QuietWindowSystem.h"
#include "api/render3d/VDlgObjectRename.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr int kOpsW = 64, kOpsH = 48, kOpsD = 40;

std::string MaskOracle(const std::string& arguments, int* status = nullptr)
{
    std::string output;
    const int code =
        testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "object_mask_oracle.py") + " " + arguments, &output);
    if (status != nullptr)
        *status = code;
    return output;
}

// One run of the oracle for every case's arguments, a line each: each case's exit code and text.
std::vector<std::pair<int, std::string>> MaskOracleCases(const fs::path& file, const std::vector<std::string>& cases)
{
    {
        std::ofstream out(file);
        for (const std::string& c : cases)
            out << c << '\n';
    }
    int status = 0;
    const std::string output = MaskOracle("batch " + testkit::Quote(file), &status);
    EXPECT_EQ(status, 0) << output;
    std::vector<std::pair<int, std::string>> answers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        answers.emplace_back(std::atoi(line.c_str()), space == std::string::npos ? std::string() : line.substr(space + 1));
    }
    EXPECT_EQ(answers.size(), cases.size()) << output;
    answers.resize(cases.size(), {-1, "no answer"});
    return answers;
}

class ObjectOpsTest : public ::testing::Test {
protected:
    ObjectOpsTest() : env(::testing::UnitTest::GetInstance()->current_test_info()->name()), scene(kOpsW, kOpsH, kOpsD) {}

    // Positions 0, 1, 2 hold slots 0, 1, 2; the voxels come from the oracle.
    void LoadThreeObjects()
    {
        int slot = -1;
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
        ASSERT_EQ(slot, 2);
        const fs::path made = env.folder / "made.bin";
        int status = 0;
        MaskOracle("make " + testkit::Quote(made) + " 64 48 40", &status);
        ASSERT_EQ(status, 0);
        scene.WriteMask(ReadBytes(made));
        ObjectMaskSnapshot();
    }
    void ObjectMaskSnapshot() { before = scene.ReadMask(); }

    // Keeps the step just done for the oracle's check: once it has answered, the volume that
    // 30106 reported for the position then must be the count of the slot's bit.
    void Check(const std::string& operation, int position, int slot)
    {
        const std::vector<unsigned char> after = scene.ReadMask();
        const std::vector<unsigned char> first(before.begin(), before.begin() + static_cast<long>(kOpsD * scene.SliceBytes()));
        const std::vector<unsigned char> second(after.begin(), after.begin() + static_cast<long>(kOpsD * scene.SliceBytes()));
        const std::string step = std::to_string(pending.size());
        const fs::path beforeFile = env.folder / ("before" + step + ".bin");
        const fs::path afterFile = env.folder / ("after" + step + ".bin");
        WriteBytes(beforeFile, first);
        WriteBytes(afterFile, second);
        // The two extra slices stay zero.
        for (size_t i = kOpsD * scene.SliceBytes(); i < after.size(); ++i)
            if (after[i] != 0) {
                ADD_FAILURE() << "extra slice changed";
                break;
            }
        before = after;
        pending.push_back({operation,
                           "check " + operation.substr(0, operation.find(' ')) + " " + testkit::Quote(beforeFile) + " " +
                               testkit::Quote(afterFile) + " 64 48 40" + operation.substr(operation.find(' ')),
                           scene.CubicCentimetres(position), position, slot});
    }
    // The oracle's checks of every kept step from one start.
    void CheckKeptSteps()
    {
        std::vector<std::string> cases;
        for (const Pending& p : pending)
            cases.push_back(p.check);
        const auto answers = MaskOracleCases(env.folder / "steps.cases", cases);
        for (size_t k = 0; k < pending.size(); ++k) {
            const Pending& p = pending[k];
            const auto& [status, out] = answers[k];
            EXPECT_EQ(status, 0) << p.operation << ": " << out;
            std::istringstream counts(out);
            std::vector<long> result;
            for (long n; counts >> n;)
                result.push_back(n);
            ASSERT_EQ(result.size(), 6u) << p.operation;
            EXPECT_NEAR(p.volume, result[static_cast<size_t>(p.slot)] * 0.7 * 0.7 * 0.7 * 0.001, 1e-9)
                << p.operation << ": position " << p.position;
        }
        pending.clear();
    }
    struct Pending {
        std::string operation, check;
        double volume;
        int position, slot;
    };
    std::vector<Pending> pending;

    ObjectLookups env;
    ObjectScene scene;
    std::vector<unsigned char> before;
};

TEST_F(ObjectOpsTest, SetOperationsMorphologyAndInversionEqualNumpy)
{
    LoadThreeObjects();
    struct Step {
        unsigned int id;
        int first, second, target;
        std::string oracle;
        int countedSlot;
        int position;
    };
    // Position 3 (slot 3) is made by the first union and is the target of the others.
    const Step steps[] = {
        {30141, 0, 1, -1, "union 0 1 3", 3, 3},
        {30142, 0, 2, 3, "intersection 0 2 3", 3, 3},
        {30143, 1, 2, 3, "exclusive 1 2 3", 3, 3},
        {30144, 2, 0, 3, "difference 2 0 3", 3, 3},
    };
    for (const Step& s : steps) {
        int positions[4] = {s.first, s.second, s.target, 0};
        ASSERT_EQ(scene.object->SetParam(s.id, positions, nullptr), 2) << s.oracle;
        Check(s.oracle, s.position, s.countedSlot);
    }
    EXPECT_EQ(scene.Count(), 4);

    int position = 1;
    ASSERT_EQ(scene.object->SetParam(30146, &position, nullptr), 2);
    Check("invert 1", 1, 1);
    position = 0;
    ASSERT_EQ(scene.object->SetParam(30116, &position, nullptr), 2);
    Check("dilate 0", 0, 0);
    position = 2;
    ASSERT_EQ(scene.object->SetParam(30117, &position, nullptr), 2);
    Check("erode 2", 2, 2);
    int zero = 0;
    EXPECT_EQ(scene.object->SetParam(30117, &position, &zero), -1);
    EXPECT_EQ(scene.ReadMask(), before);

    // Missing positions and a null request change nothing.
    int missing[4] = {0, 9, 3, 0};
    EXPECT_EQ(scene.object->SetParam(30141, missing, nullptr), 2);
    EXPECT_EQ(scene.object->SetParam(30141, nullptr, nullptr), -1);
    position = -1;
    EXPECT_EQ(scene.object->SetParam(30146, &position, nullptr), -1);
    position = 99;
    EXPECT_EQ(scene.object->SetParam(30120, &position, nullptr), -1);
    EXPECT_EQ(scene.ReadMask(), before);
    CheckKeptSteps();
}

// Random bytes in every bit at sizes whose rows end inside a 64-bit word, one voxel wide or
// high, and two slices deep: each step against scipy per selected bit, the other bits (6 and 7
// too) untouched. Three objects are shown, so -1 dilates all three and erodes the last one.
TEST(ObjectMorphologyTest, NoiseAtOddSizesEqualsScipy)
{
    ObjectLookups env("morphology_sizes");
    struct Size {
        int w, h, d;
    };
    struct Step {
        unsigned int id;
        int position, times;
        std::string oracle;
    };
    const Size sizes[] = {{13, 7, 5}, {1, 9, 3}, {9, 1, 2}, {17, 3, 2}, {2, 2, 2}};
    const Step steps[] = {
        {30116, -1, 1, "dilate 0 1 2"},
        {30117, 1, 1, "erode 1"},
        {30117, -1, 2, "erode x2 2"},
        {30116, 0, 2, "dilate x2 0"},
    };
    const auto dimsOf = [](const Size& size) {
        return std::to_string(size.w) + " " + std::to_string(size.h) + " " + std::to_string(size.d);
    };
    const auto noiseOf = [&](size_t i) { return env.folder / ("noise" + std::to_string(i) + ".bin"); };
    std::vector<std::string> making;
    for (size_t i = 0; i < std::size(sizes); ++i)
        making.push_back("noise " + testkit::Quote(noiseOf(i)) + " " + dimsOf(sizes[i]));
    for (const auto& [status, text] : MaskOracleCases(env.folder / "noise.cases", making))
        ASSERT_EQ(status, 0) << text;
    // Every step done and its files kept, then scipy's check of all of them in one run.
    struct Done {
        std::string what, check;
        double volume;
    };
    std::vector<Done> done;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const Size& size = sizes[i];
        const std::string dims = dimsOf(size);
        ObjectScene scene(size.w, size.h, size.d);
        int slot = -1;
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
        int shown = 0x07;
        ASSERT_EQ(scene.object->SetParam(30104, &shown, nullptr), 2);
        scene.WriteMask(ReadBytes(noiseOf(i)));
        const size_t volumeBytes = scene.SliceBytes() * static_cast<size_t>(size.d);
        for (const Step& step : steps) {
            const std::vector<unsigned char> before = scene.ReadMask();
            int position = step.position, times = step.times;
            ASSERT_EQ(scene.object->SetParam(step.id, &position, &times), 2) << dims << ": " << step.oracle;
            const std::vector<unsigned char> after = scene.ReadMask();
            const std::string name = std::to_string(i) + "-" + std::to_string(done.size());
            const fs::path beforeFile = env.folder / ("before" + name + ".bin");
            const fs::path afterFile = env.folder / ("after" + name + ".bin");
            WriteBytes(beforeFile, std::vector<unsigned char>(before.begin(), before.begin() + static_cast<long>(volumeBytes)));
            WriteBytes(afterFile, std::vector<unsigned char>(after.begin(), after.begin() + static_cast<long>(volumeBytes)));
            EXPECT_TRUE(std::equal(after.begin() + static_cast<long>(volumeBytes), after.end(), before.begin() + static_cast<long>(volumeBytes)))
                << dims << ": the extra slices changed";
            const std::string op = step.oracle.substr(0, step.oracle.find(' '));
            done.push_back({dims + ": " + step.oracle,
                            "check " + op + " " + testkit::Quote(beforeFile) + " " + testkit::Quote(afterFile) + " " + dims +
                                step.oracle.substr(op.size()),
                            scene.CubicCentimetres(0)});
        }
    }
    std::vector<std::string> checks;
    for (const Done& d : done)
        checks.push_back(d.check);
    const auto answers = MaskOracleCases(env.folder / "check.cases", checks);
    for (size_t k = 0; k < done.size(); ++k) {
        const auto& [status, out] = answers[k];
        EXPECT_EQ(status, 0) << done[k].what << ": " << out;
        std::istringstream counts(out);
        long count0 = -1;
        counts >> count0;
        EXPECT_NEAR(done[k].volume, count0 * 0.7 * 0.7 * 0.7 * 0.001, 1e-9) << done[k].what;
    }
}

// A whole-volume object stays whole through a dilation and an erosion, and its volume is
// every voxel: each byte of the count's runs reaches its largest value.
TEST(ObjectMorphologyTest, AWholeObjectKeepsEveryVoxel)
{
    ObjectLookups env("morphology_whole");
    ObjectScene scene(64, 48, 3);
    const double whole = 64 * 48 * 3 * 0.7 * 0.7 * 0.7 * 0.001;
    for (const unsigned int id : {30116u, 30117u}) {
        int position = 0;
        ASSERT_EQ(scene.object->SetParam(id, &position, nullptr), 2);
        EXPECT_NEAR(scene.CubicCentimetres(0), whole, 1e-9) << id;
    }
}

TEST_F(ObjectOpsTest, RefusalsOfTheObjectTable)
{
    int slot = -1;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
    EXPECT_EQ(scene.Count(), 6);
    EXPECT_EQ(scene.object->SetParam(30114, &slot, nullptr), -1) << "a seventh object";
    EXPECT_EQ(slot, -1);

    // Only position 5 is shown after the adds: it cannot go, nor can a protected one.
    int position = 5;
    EXPECT_EQ(scene.object->SetParam(30115, &position, nullptr), -1);
    int one = 1;
    position = 0;
    EXPECT_EQ(scene.object->SetParam(30101, &one, &position), 2);
    EXPECT_EQ(scene.object->SetParam(30115, &position, nullptr), -1);
    position = 1;
    EXPECT_EQ(scene.object->SetParam(30115, &position, nullptr), 2);
    EXPECT_EQ(scene.Count(), 5);
    EXPECT_EQ(scene.object->SetParam(30114, &slot, nullptr), 2);
    EXPECT_EQ(slot, 1) << "the freed slot comes back at the end of the list";
    int at = 5;
    EXPECT_EQ(scene.object->GetParam(30105, &slot, &at), 2);
    EXPECT_EQ(slot, 1);

    // Hiding the last shown object is refused; with two shown a duplicate of "the shown one"
    // asks the user to choose.
    int zero = 0;
    EXPECT_NE(scene.object->SetParam(30103, &zero, &at), 2);
    int shown = 0;
    scene.object->GetParam(30103, &shown, &at);
    EXPECT_EQ(shown, 1);
    at = 2;
    EXPECT_EQ(scene.object->SetParam(30103, &one, &at), 2);
    position = 1;
    scene.object->SetParam(30115, &position, nullptr);
    const std::vector<unsigned char> mask = scene.ReadMask();
    int minusOne = -1;
    EXPECT_EQ(scene.object->SetParam(30112, &minusOne, nullptr), -1);
    EXPECT_EQ(env.boxes.size(), 1u);
    EXPECT_EQ(scene.ReadMask(), mask);

    CString name;
    at = 1;
    scene.object->GetParam(30156, &name, &at);
    EXPECT_EQ(name, L"Object2");
    double volume = -1;
    scene.object->GetParam(30107, &volume, nullptr);
    EXPECT_EQ(volume, 0.0);
}

TEST_F(ObjectOpsTest, WithTheValidFlagOffAnAddAnswersZeroAndNotifiesNobody)
{
    int zero = 0;
    // The switch itself is answered by the object that is now invalid: 0.
    ASSERT_EQ(scene.object->SetParam(30110, &zero, nullptr), 0);
    int slot = -1;
    EXPECT_EQ(scene.object->SetParam(30114, &slot, nullptr), 0);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(scene.Count(), 2);
}

} // namespace

namespace {

// Plays the user of the rename dialog: notes what it was given, types into rows 0 and 2 (and
// the temporary object's row, which must not take it) and presses OK.
class RenamingWindows : public QuietWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        auto* rename = dynamic_cast<CVDlgObjectRename*>(dialog);
        if (rename == nullptr)
            return -1;
        for (const CString& name : rename->m_names)
            given.push_back(name);
        rename->m_names[0] = L"Liver";
        rename->m_names[2] = L"Spleen";
        return IDOK;
    }
    std::vector<CString> given;
};

TEST_F(ObjectOpsTest, RenameShowsInvalidRowsAndSetsTheEditedNames)
{
    int slot = -1;
    scene.object->SetParam(30114, &slot, nullptr);
    CString name(L"Kidney");
    int position = 1;
    scene.object->SetParam(30156, &name, &position);
    scene.object->SetParam(30131, nullptr, nullptr); // a temporary object at position 2
    RenamingWindows windows;
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    EXPECT_EQ(scene.object->SetParam(30157, nullptr, nullptr), 2);
    corbant::SetWindowSystem(previous);
    ASSERT_EQ(windows.given.size(), 6u);
    EXPECT_EQ(windows.given[0], L"");
    EXPECT_EQ(windows.given[1], L"Kidney");
    for (int row = 2; row < 6; ++row)
        EXPECT_EQ(windows.given[static_cast<size_t>(row)], L"!invalid!") << row;
    const wchar_t* expected[] = {L"Liver", L"Kidney", L"Object3"};
    for (int p = 0; p < 3; ++p) {
        CString now;
        scene.object->GetParam(30156, &now, &p);
        EXPECT_EQ(now, expected[p]) << p;
    }
}

} // namespace
