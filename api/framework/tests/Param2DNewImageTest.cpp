// A new frame onto the 2D view parameter from frames made with numpy through dump2dcm: the
// pixels by image kind (grey, colour, palette colour against dcmj2pnm, supplemental palettes,
// overlay images), the VOI entries and display shutters against dcmdump, and frames that
// cannot be shown.
#include "DcmTestSession.h"
#include "NumpyOracle.h"
#include "OneRelation.h"
#include "Param2DFixture.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/host/IVLoader.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/Detached.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace param2dnewimagetest {

// Creates the folder on each call, which does nothing when it is already there, so callers can
// write into it at once.
std::filesystem::path Folder()
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "new_image";
    std::filesystem::create_directories(folder);
    return folder;
}

// A file that cannot be opened reads as an empty vector, so callers compare or assert the size to
// notice it.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame file of a case, written by the numpy script (as dump2dcm writes it); empty when it fails.
// A case's files depend on its name alone: made once per program, as a start of numpy costs
// more than the case.
std::filesystem::path MakeFrame(const std::string& name)
{
    static std::set<std::string> made;
    const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / "new_image_frames.py";
    const std::filesystem::path file = Folder() / (name + ".dcm");
    // The name alone is not enough: both the frame and its raw pixels must still be on disk, or
    // they are written again.
    if (made.count(name) != 0 && std::filesystem::exists(file) && std::filesystem::exists(Folder() / (name + ".raw")))
        return file;
    // Forget the name before the script runs, so a failed run is tried again by the next caller
    // and not taken as done.
    made.erase(name);
    if (testkit::RunPython(testkit::Quote(script) + " " + name + " " + testkit::Quote(Folder()), nullptr) != 0)
        return {};
    made.insert(name);
    return file;
}

// Every value dcmdump prints for the tag (a path of tags through sequences), as text.
std::vector<std::string> DumpedValues(const std::filesystem::path& file, const std::string& tag)
{
    std::string output;
    // The options print long values in full and select the tag. Without the first, a lookup table
    // would be cut short and would not compare.
    testkit::RunTool("dcmdump +L +P " + tag + " " + testkit::Quote(file), &output);
    // Only the last tag of a path appears on the printed line: "5200,9229.0028,9132.0028,3006" is
    // looked for as "(0028,3006) ". A tag without a dot is used whole.
    const std::string leaf = "(" + tag.substr(tag.rfind('.') == std::string::npos ? 0 : tag.rfind('.') + 1) + ") ";
    std::vector<std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Only blanks may stand before the tag, which allows for the indent of nested items and
        // skips lines that mention the tag elsewhere.
        const size_t start = line.find(leaf);
        if (start == std::string::npos || line.find_first_not_of(' ') != start)
            continue;
        // This is the position of the closing bracket. Five further on, past the bracket, a blank,
        // the two letters of the value type and another blank, the value begins; it ends before
        // the '#' of the trailing remark.
        const size_t open = start + leaf.size() - 2;
        std::string value = line.substr(open + 5, line.find('#') - open - 5);
        // The value is padded with blanks up to the remark. They go first, so that the last
        // character is the closing square bracket when the value is text.
        value.erase(value.find_last_not_of(' ') + 1);
        if (!value.empty() && value.front() == '[')
            value = value.substr(1, value.size() - 2);
        // Several values share one line with a backslash between them: "[40\80]" gives "40" and
        // "80".
        std::istringstream parts(value);
        for (std::string part; std::getline(parts, part, '\\');)
            values.push_back(part);
    }
    return values;
}

std::vector<int> DumpedNumbers(const std::filesystem::path& file, const std::string& tag)
{
    // Decimal strings are rounded to the nearest whole number, so "40.6" gives 41. Text that is
    // not a number gives 0.
    std::vector<int> numbers;
    for (const std::string& value : DumpedValues(file, tag))
        numbers.push_back(static_cast<int>(std::lround(std::strtod(value.c_str(), nullptr))));
    return numbers;
}

// The 8-bit pixels of a binary PPM that dcmj2pnm writes.
std::vector<unsigned char> RenderedRGB(const std::filesystem::path& file)
{
    // The picture is named after the frame file, so each case has its own.
    const std::filesystem::path ppm = Folder() / (file.stem().string() + ".ppm");
    if (testkit::RunTool("dcmj2pnm " + testkit::Quote(file) + " " + testkit::Quote(ppm), nullptr) != 0)
        return {};
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the maximum from the pixels. Left unread, it would
    // become the first red value and shift the whole picture by a byte.
    in.get();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // The stream is still good only if it delivered all the bytes asked for, so a picture that is
    // cut short comes back empty, as does one of another format or depth.
    return magic == "P6" && maximum == 255 && in ? rgb : std::vector<unsigned char>{};
}

// A loader that has no header to give.
class HeaderlessLoader : public IVLoader {
public:
    int Request(int code, void*, CString&, CString&, void**, int, int, int) override
    {
        // The codes are kept so that a test can check what was asked for and how often. The 0
        // tells the caller that no header came.
        codes.push_back(code);
        return 0;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    std::vector<int> codes;
};

// Opens the parameter's inner state to the tests and lets them set its mask, flip its VOI switch
// and step in just before a subtraction.
class NewImageParam : public TestParam2D {
public:
    NewImageParam() : TestParam2D(0) {}
    int PixelKind() const { return m_pixelKind; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    int Borrowed() const { return m_borrowedPixels; }
    int LoadFailed() const { return m_loadFailed; }
    int WindowingMin() const { return m_windowingMin; }
    int WindowingMax() const { return m_windowingMax; }
    // Makes the next pass prepare the frame in full even though it is already on show. Tests use
    // it to prove that work is not done twice.
    void Force() { m_force = 1; }
    int Get2DPropertyVOIOnOff() override { return voiSwitch; }
    int voiSwitch = 0;
    // Writes the mask straight into the parameter. The sizes have to describe the bytes passed in;
    // null with zeros takes the mask away.
    void SetMask(SharedBytes pixels, int width, int height, int bytesPerPixel, int dx, int dy, int invert)
    {
        m_mask.pixels = std::move(pixels);
        m_mask.width = width;
        m_mask.height = height;
        m_mask.bytesPerPixel = bytesPerPixel;
        m_mask.shiftX = dx;
        m_mask.shiftY = dy;
        m_mask.invert = invert;
    }
    // Called as the mask is about to be subtracted from a new frame.
    std::function<void()> subtracting;
    int SubtractMask(CLImage* image) override
    {
        // The hook runs before the real subtraction and on the same thread, so a test that blocks
        // in it holds the parameter at exactly this point.
        if (subtracting)
            subtracting();
        return CVParam2D::SubtractMask(image);
    }
    std::recursive_mutex& PixelLock() { return m_pixelLock; }
    int Shown(CLImage* store, int frame = 0)
    {
        // A new image is processed with the parameter locked, so tests go through here unless they
        // take the lock themselves.
        LockParam();
        const int result = ProcessNewImg(store, frame);
        UnlockParam();
        return result;
    }
};

// One frame of a case on show: its store, instance record and data unit, and the parameter
// related to them through the relation manager of the session's lookups.
class FrameOnShow {
public:
    explicit FrameOnShow(DcmTestSession& session) : m_session(session) {}

    // Reads the case's frame; the frame data holds the written pixels and extraBytes more
    // (none at all when withPixels is false).
    void Show(const std::string& name, int state = 6, size_t extraBytes = 0, bool withPixels = true)
    {
        file = MakeFrame(name);
        // A failed ASSERT leaves Show alone and not the test that called it, which is why each
        // test checks HasFatalFailure right after the call.
        ASSERT_FALSE(file.empty()) << name;
        auto header = std::make_unique<CDcmObject>();
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(header->Open(CString(file.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(header->ReadFile(*app), DCM_SUCCESS);
        written = ReadBytes(Folder() / (name + ".raw"));
        ASSERT_FALSE(written.empty());
        // The instance reads the header through a plain pointer, so it is built before the header
        // moves into the store below; after the move the local pointer is null.
        instance = std::make_unique<CVDataInstanceInfo>(0, header.get(), nullptr, 0, 0, nullptr, 0);
        unit = std::make_unique<CVDataUnit>(instance.get());
        ASSERT_EQ(unit->GetInstanceInfo(0u), instance.get());
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        // The store gets a copy, so a test can compare it with the untouched bytes in written and
        // see whether anything wrote into the frame.
        framePixels = withPixels ? written : std::vector<unsigned char>{};
        // The filler makes the frame longer than its image. Together with no pixels at all, it
        // makes a frame of just a few bytes.
        framePixels.resize(framePixels.size() + extraBytes, 0x5A);
        auto data = std::make_unique<CLData>();
        data->m_bMemoryManaged = 0; // the test owns the pixels
        // From here on the store points into framePixels, so the vector must not grow or be
        // replaced while the frame is in use.
        data->m_pPixels = framePixels.empty() ? nullptr : framePixels.data();
        data->m_nPixelLength = static_cast<DWORD>(framePixels.size());
        store.AddFrameData(std::move(data), 0);
        SetState(state);
        // The cast to void* yields the address of the whole object, whichever base the pointer
        // came through, so the root does not depend on the layout of the bases.
        relations.root = dynamic_cast<void*>(static_cast<CVComposite*>(&param));
        relations.data = unit.get();
        m_session.Lookups().SetViewer(corbant::kViewerRelationManager, &relations);
        // The parameter finds its data unit through the relation manager, so the relations have to
        // be registered before this call.
        ASSERT_EQ(param.PrepareGSPSInfo(), 2);
    }
    // 6: final, with the load flags of complete data; anything else: partial data.
    void SetState(int state)
    {
        // The frame data is changed between lock and unlock, and each lock needs its unlock.
        CLData* data = store.LockFrameData(0);
        data->m_nState = state;
        data->m_nLoadFlags = state == 6 ? 0x22 : 0;
        store.UnlockFrameData(0);
    }
    const std::vector<GSPS_VOILUT>& Entries() const { return param.PresentationState().m_voiLuts; }

    std::filesystem::path file;
    std::vector<unsigned char> written;
    // Declared ahead of the store that points into it. Members are destroyed in reverse order, so
    // the bytes outlive the store.
    std::vector<unsigned char> framePixels;
    CLImage store;
    // The instance stands before the unit for the same reason: the unit holds a plain pointer to
    // it and has to go first.
    std::unique_ptr<CVDataInstanceInfo> instance;
    std::unique_ptr<CVDataUnit> unit;
    OneRelation relations;
    NewImageParam param;

private:
    DcmTestSession& m_session;
};

std::vector<unsigned char> Bytes(const unsigned char* pixels, size_t count)
{
    // No pixels give an empty vector, so a comparison fails with a message and does not read
    // through a null pointer.
    return pixels != nullptr ? std::vector<unsigned char>(pixels, pixels + count) : std::vector<unsigned char>{};
}

} // namespace param2dnewimagetest

using param2dnewimagetest::FrameOnShow;

TEST(Param2DNewImage, GreyAndColourFramesAreBorrowedAsWritten)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    struct Case {
        const char* name;
        int bytesPerPixel;
        int shape;
    };
    // Two bytes, one byte and three bytes per pixel. None of them needs converting, so the
    // parameter can point at the store's own memory.
    for (const Case& c : {Case{"mono1", 2, 1}, Case{"mono8", 1, 0}, Case{"rgb", 3, 2}}) {
        SCOPED_TRACE(c.name);
        FrameOnShow shown(session);
        shown.Show(c.name);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(shown.param.PresentationState().m_nPresentationShape, c.shape);
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        EXPECT_EQ(shown.param.BytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(shown.param.Pixels(), shown.framePixels.data()) << "borrowed, not copied";
        EXPECT_EQ(shown.param.Borrowed(), 1);
        EXPECT_EQ(shown.param.PixelKind(), 0);
        // The contents are compared too: the same address would not reveal a frame that had been
        // changed in place.
        EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Pixels(), shown.written.size()), shown.written);
        if (std::string(c.name) == "mono8") {
            // 8-bit frames window over the whole byte whatever the store counted.
            EXPECT_EQ(shown.param.WindowingMin(), 0);
            EXPECT_EQ(shown.param.WindowingMax(), 255);
        }
    }
}

TEST(Param2DNewImage, ShuttersAndWindowTriplesOfTheHeaderEqualDcmdumps)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    shown.Show("mono1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    using param2dnewimagetest::DumpedNumbers;
    const std::vector<int> left = DumpedNumbers(shown.file, "0018,1602");
    const std::vector<int> right = DumpedNumbers(shown.file, "0018,1604");
    const std::vector<int> top = DumpedNumbers(shown.file, "0018,1606");
    const std::vector<int> bottom = DumpedNumbers(shown.file, "0018,1608");
    const std::vector<int> centre = DumpedNumbers(shown.file, "0018,1610");
    const std::vector<int> radius = DumpedNumbers(shown.file, "0018,1612");
    // The centre holds a row and a column and the radius one number. The sizes are checked here
    // because the expected shutters index them directly.
    ASSERT_EQ(centre.size(), 2u);
    ASSERT_EQ(radius.size(), 1u);
    ASSERT_FALSE(left.empty() || right.empty() || top.empty() || bottom.empty());
    // A rectangle, then the circle as its two corners around the centre (row, column).
    const std::vector<std::vector<int>> expected = {
        {1, left[0], top[0], right[0], bottom[0]},
        {0, centre[1] + radius[0], centre[0] + radius[0], centre[1] - radius[0], centre[0] - radius[0]}};
    // The larger corner of the circle comes first: a centre at row 10, column 20 with radius 5 is
    // expected as left 25, top 15, right 15, bottom 5.
    const auto& shutters = shown.instance->GetDICOMShutters();
    ASSERT_EQ(shutters.size(), expected.size());
    for (size_t i = 0; i < shutters.size(); ++i)
        EXPECT_EQ((std::vector<int>{shutters[i]->shape, shutters[i]->left, shutters[i]->top, shutters[i]->right,
                                    shutters[i]->bottom}),
                  expected[i]);
    // The header is read for shutters once per instance, even when the frame is prepared again.
    shown.param.Force();
    // Preparing again starts the presentation state over while the instance stays the same, so a
    // second reading of the header would double its shutters.
    ASSERT_EQ(shown.param.PrepareGSPSInfo(), 2);
    EXPECT_EQ(shown.param.Shown(&shown.store), 2);
    EXPECT_EQ(shown.instance->GetDICOMShutters().size(), expected.size());

    const std::vector<int> centres = DumpedNumbers(shown.file, "0028,1050");
    const std::vector<int> widths = DumpedNumbers(shown.file, "0028,1051");
    const std::vector<std::string> explanations = param2dnewimagetest::DumpedValues(shown.file, "0028,1055");
    // One entry for each window centre, in the order of the header. The count is asserted first,
    // as the loop reads the three lists by one index.
    ASSERT_EQ(shown.Entries().size(), centres.size());
    for (size_t i = 0; i < centres.size(); ++i) {
        EXPECT_EQ(shown.Entries()[i].nWindowCenter, centres[i]);
        EXPECT_EQ(shown.Entries()[i].nWindowWidth, widths[i]);
        EXPECT_EQ(std::string(CStringA(shown.Entries()[i].strExplanation)), explanations[i]);
        // An entry made from a centre and width has no table, which is how it differs from one
        // made from a lookup table.
        EXPECT_TRUE(shown.Entries()[i].table.empty());
    }
}

TEST(Param2DNewImage, VOILUTSequenceTablesTakeTheWindowOfTheirExplanation)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    shown.Show("voilut");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    using param2dnewimagetest::DumpedNumbers;
    // The tool lists the values of both sequence items one after the other, so the tables arrive
    // as one run and are taken apart by the entry counts.
    const std::vector<int> data = DumpedNumbers(shown.file, "0028,3006");
    // Three numbers per table: the number of entries, the first mapped value and the bits per
    // entry. Table 1 therefore starts at index 3.
    const std::vector<int> descriptors = DumpedNumbers(shown.file, "0028,3002");
    const std::vector<std::string> lutNames = param2dnewimagetest::DumpedValues(shown.file, "0028,3003");
    const std::vector<int> centres = DumpedNumbers(shown.file, "0028,1050");
    const std::vector<int> widths = DumpedNumbers(shown.file, "0028,1051");
    const std::vector<std::string> windowNames = param2dnewimagetest::DumpedValues(shown.file, "0028,1055");
    ASSERT_EQ(lutNames.size(), 2u);
    ASSERT_EQ(descriptors.size(), 6u);
    // Where the header has tables they make up the list. The plain window triples add no entries
    // of their own and only lend their window to a table.
    ASSERT_EQ(shown.Entries().size(), lutNames.size());
    size_t at = 0;
    for (size_t i = 0; i < lutNames.size(); ++i) {
        const GSPS_VOILUT& entry = shown.Entries()[i];
        const int entries = descriptors[i * 3];
        EXPECT_EQ(std::string(CStringA(entry.strExplanation)), lutNames[i]);
        EXPECT_EQ(entry.nEntries, entries);
        EXPECT_EQ(entry.nFirstMapped, descriptors[i * 3 + 1]);
        EXPECT_EQ(entry.nBitsPerEntry, descriptors[i * 3 + 2]);
        // Keeps the slice below inside the dumped data when a descriptor and its table disagree.
        ASSERT_LE(at + static_cast<size_t>(entries), data.size());
        EXPECT_EQ(std::vector<int>(entry.table.begin(), entry.table.end()),
                  std::vector<int>(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + entries)));
        // Moves on to the start of the next table. With a first table of 16 entries, the second
        // would be read from index 16.
        at += static_cast<size_t>(entries);
        // The window of the triple that shares the table's explanation, else none.
        int centre = 0;
        int width = 0;
        for (size_t w = 0; w < windowNames.size(); ++w)
            if (windowNames[w] == lutNames[i]) {
                centre = centres[w];
                width = widths[w];
            }
        EXPECT_EQ(entry.nWindowCenter, centre) << lutNames[i];
        EXPECT_EQ(entry.nWindowWidth, width) << lutNames[i];
    }

    // A bookmark appends the header's choices to the list as it stands, and without the
    // header in the instance's store there is nothing to read.
    CXGSPSInfo* record = const_cast<CXGSPSInfo*>(&shown.param.PresentationState());
    // No instance, and then an instance whose own store has no header: both answer -1 and must
    // leave the list at two entries.
    EXPECT_EQ(shown.param.MakeVOIForBookmark(nullptr), -1);
    EXPECT_EQ(shown.param.MakeVOIForBookmark(shown.instance.get()), -1);
    EXPECT_EQ(record->m_voiLuts.size(), 2u);
    auto header = std::make_unique<CDcmObject>();
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    ASSERT_EQ(header->Open(CString(shown.file.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(header->ReadFile(*app), DCM_SUCCESS);
    // The header goes into the instance's own image data, not into the store on show, because that
    // is where the bookmark looks for it. Taking the image data is paired with the release on the
    // next line.
    shown.instance->GetImageData()->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
    shown.instance->ReleaseImageData();
    EXPECT_EQ(shown.param.MakeVOIForBookmark(shown.instance.get()), 2);
    // Two entries from showing the frame and two from the bookmark. Entries 2 and 3 must repeat 0
    // and 1, which shows that both ways read the header alike.
    ASSERT_EQ(record->m_voiLuts.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(record->m_voiLuts[i + 2].table, record->m_voiLuts[i].table);
        EXPECT_EQ(record->m_voiLuts[i + 2].nWindowWidth, record->m_voiLuts[i].nWindowWidth);
    }
}

TEST(Param2DNewImage, ATomosynthesisFrameTakesItsFrameVOILUTItem)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    using param2dnewimagetest::DumpedNumbers;
    {
        // Each case has its own block, so the first frame and its relations are gone before the
        // second one is set up.
        FrameOnShow shown(session);
        shown.Show("tomo");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The case depends on the instance being recognised as this kind, so that is checked
        // before the table is.
        ASSERT_EQ(shown.instance->GetMammoMGType(), 1);
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        // The path leads through the functional groups shared by all frames and their frame VOI
        // item to the table data, so a table at the top level of the header would not match.
        const std::vector<int> data = DumpedNumbers(shown.file, "5200,9229.0028,9132.0028,3006");
        ASSERT_EQ(shown.Entries().size(), 1u);
        EXPECT_EQ(std::vector<int>(shown.Entries()[0].table.begin(), shown.Entries()[0].table.end()), data);
        // at(0) throws if the tool printed nothing, where [0] would read outside the vector.
        EXPECT_EQ(std::string(CStringA(shown.Entries()[0].strExplanation)),
                  param2dnewimagetest::DumpedValues(shown.file, "5200,9229.0028,9132.0028,3003").at(0));
    }
    {
        // Without a table, the window triples of the item.
        FrameOnShow shown(session);
        shown.Show("tomotriples");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        const std::vector<int> centres = DumpedNumbers(shown.file, "5200,9229.0028,9132.0028,1050");
        const std::vector<int> widths = DumpedNumbers(shown.file, "5200,9229.0028,9132.0028,1051");
        ASSERT_EQ(centres.size(), 2u);
        ASSERT_EQ(shown.Entries().size(), centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_EQ(shown.Entries()[i].nWindowCenter, centres[i]);
            EXPECT_EQ(shown.Entries()[i].nWindowWidth, widths[i]);
        }
    }
}

TEST(Param2DNewImage, PaletteColourBecomesTheRGBOfDcmj2pnm)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    // Partial data first: the full preparation, then the quick path for the same partial frame.
    shown.Show("palette8", 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::vector<unsigned char> rendered = param2dnewimagetest::RenderedRGB(shown.file);
    // One index byte per pixel in the file, three colour bytes in the picture.
    ASSERT_EQ(rendered.size(), shown.written.size() * 3);
    // Pass 0 prepares the partial frame, pass 1 shows the same partial frame again, and pass 2
    // shows it once its data is complete. All three must give the same colours.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 2)
            shown.SetState(6);
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        EXPECT_EQ(shown.param.PixelKind(), 1);
        EXPECT_EQ(shown.param.BytesPerPixel(), 3);
        // The colours are computed, so they live in memory of the parameter's own and cannot be
        // borrowed from the store.
        EXPECT_EQ(shown.param.Borrowed(), 0);
        EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Pixels(), rendered.size()), rendered);
    }
}

TEST(Param2DNewImage, FramesWithoutPixelsToShowAnswerMinusOne)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    struct Case {
        const char* name;
        bool withPixels;
        size_t extraBytes;
    };
    // Palette colour without pixels or with a frame shorter than its image; a grey frame
    // without pixels.
    for (const Case& c : {Case{"palette8", false, 0}, Case{"palette8", false, 5}, Case{"mono1", false, 0}}) {
        SCOPED_TRACE(std::string(c.name) + (c.extraBytes != 0 ? " short" : " empty"));
        FrameOnShow shown(session);
        shown.Show(c.name, 6, c.extraBytes, c.withPixels);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(shown.param.Shown(&shown.store), -1);
        // A failed frame leaves no pointer behind and is marked as failed, so nothing goes on
        // drawing from the store's memory.
        EXPECT_EQ(shown.param.Pixels(), nullptr);
        EXPECT_EQ(shown.param.LoadFailed(), 1);
    }
    // A frame the store does not hold.
    FrameOnShow shown(session);
    shown.Show("mono8");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CLImage empty;
    // ProcessNewImg is called directly here, so the test takes and gives back the lock that Shown
    // would otherwise handle.
    shown.param.LockParam();
    EXPECT_EQ(shown.param.ProcessNewImg(&empty, 0), -1);
    // The store holds frame 0 alone, so frame 1 is refused in the same way as a store without
    // frames.
    EXPECT_EQ(shown.param.ProcessNewImg(&shown.store, 1), -1);
    shown.param.UnlockParam();
    EXPECT_EQ(shown.param.Pixels(), nullptr);
}

TEST(Param2DNewImage, OverlayImagesAreBorrowedOnlyWhenTheirSizeMatches)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    // An exact length is borrowed. Six extra bytes make the length differ from the image size, and
    // the parameter then takes a copy; the image itself must be the same in both.
    for (size_t extra : {size_t{0}, size_t{6}}) {
        SCOPED_TRACE(extra);
        FrameOnShow shown(session);
        shown.Show("overlay", 6, extra);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(shown.store.GetImageKind(), CLImage::kKindOverlay);
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        EXPECT_EQ(shown.param.PixelKind(), 3);
        EXPECT_EQ(shown.param.BytesPerPixel(), 1);
        EXPECT_EQ(shown.param.Borrowed(), extra == 0 ? 1 : 0);
        EXPECT_EQ(shown.param.Pixels() == shown.framePixels.data(), extra == 0);
        EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Pixels(), shown.written.size()), shown.written);
    }
}

TEST(Param2DNewImage, SupplementalPalettesGiveAColourLayerBesideTheGreyPixels)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    shown.Show("spc");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The kind of image decides which path the parameter takes, so a frame recognised as plain
    // grey would not test the palettes at all.
    ASSERT_EQ(shown.store.GetImageKind(), CLImage::kKindMonochromeWithPalette);
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    EXPECT_EQ(shown.param.PixelKind(), 2);
    EXPECT_EQ(shown.param.BytesPerPixel(), 2);
    // The grey pixels are copied here although their format needs no change, as the next two
    // checks show: another address, the same bytes.
    EXPECT_EQ(shown.param.Borrowed(), 0);
    EXPECT_NE(shown.param.Pixels(), shown.framePixels.data());
    EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Pixels(), shown.written.size()), shown.written);
    const std::vector<unsigned char> layer = param2dnewimagetest::ReadBytes(param2dnewimagetest::Folder() / "spc.expected");
    // Two bytes of grey per pixel become three bytes of colour. A file that could not be read is
    // empty and fails here.
    ASSERT_EQ(layer.size(), shown.written.size() / 2 * 3);
    EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Overlay(), layer.size()), layer);
}

TEST(Param2DNewImage, AStoreWithoutItsHeaderAsksTheLoaderAndStillShowsThePixels)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    param2dnewimagetest::HeaderlessLoader loader;
    // The loader has to be registered before the frame is shown, because that is when the
    // parameter turns to it.
    session.Lookups().SetViewer(corbant::kViewerLoader, &loader);
    FrameOnShow shown(session);
    shown.Show("mono1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The header is taken away after Show, which needs one to build the instance. The store then
    // has a header record with nothing in it.
    shown.store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::unique_ptr<CDcmObject>()));
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    // Exactly one request: the loader is asked for the header and not asked again after it answers
    // that it has none.
    EXPECT_EQ(loader.codes, std::vector<int>{corbant::kLoaderRequestHeader});
    EXPECT_EQ(shown.param.Pixels(), shown.framePixels.data());
    // With no header there are no shutters and no window choices, yet the pixels are still shown.
    EXPECT_TRUE(shown.instance->GetDICOMShutters().empty());
    EXPECT_TRUE(shown.Entries().empty());
}

TEST(Param2DNewImage, AMaskIsSubtractedOnceFromEachFrameWhereItsSizeMatches)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    struct Case {
        int dx;
        int dy;
        int invert;
        int maskWidth;
    };
    // A plain mask, a shifted one, an inverted one, and one that is 5 wide against an image 6
    // wide.
    for (const Case& c : {Case{0, 0, 0, 6}, Case{2, -1, 0, 6}, Case{0, 0, 1, 6}, Case{0, 0, 0, 5}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " reverse " + std::to_string(c.invert) +
                     " width " + std::to_string(c.maskWidth));
        FrameOnShow shown(session);
        shown.Show("voilut");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const size_t count = shown.written.size() / 2;
        std::vector<std::uint16_t> image(count);
        std::memcpy(image.data(), shown.written.data(), count * 2);
        std::vector<std::uint16_t> mask(static_cast<size_t>(c.maskWidth) * 4);
        // The values differ from pixel to pixel, so a wrong shift shows up; a mask of one value
        // would hide it. Entry 16, for example, is 1552 - 1500 = 52.
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = static_cast<std::uint16_t>((i * 97) % 1500);
        CVParam2D::SharedBytes maskBytes(new unsigned char[mask.size() * 2]);
        std::memcpy(maskBytes.get(), mask.data(), mask.size() * 2);
        shown.param.SetMask(maskBytes, c.maskWidth, 4, 2, c.dx, c.dy, c.invert);
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        // The starting expectation is the image as read. It stands for the 5-wide mask, which does
        // not match and must change nothing.
        std::vector<double> expected(image.begin(), image.end());
        if (c.maskWidth == 6) {
            // The script reads width, height, shift, sign and two zeros, then the image and then
            // the mask, all as one line. An inverted mask is passed as a sign of -1.
            std::ostringstream input;
            input << 6 << ' ' << 4 << ' ' << c.dx << ' ' << c.dy << ' ' << (c.invert != 0 ? -1 : 1) << " 0 0";
            for (std::uint16_t v : image)
                input << ' ' << v;
            for (std::uint16_t v : mask)
                input << ' ' << v;
            expected = RunNumpyOracle("subtraction_oracle.py", input.str());
            ASSERT_EQ(expected.size(), count);
        }
        // Shown again, prepared in full: the frame is not subtracted a second time.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::uint16_t> got(count);
            std::memcpy(got.data(), shown.param.Pixels(), count * 2);
            EXPECT_EQ(std::vector<double>(got.begin(), got.end()), expected) << "pass " << pass;
            shown.param.Force();
            ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        }
    }
}

// Frames of one image stepped under the same parameter (one frame record for all): each is
// shown minus the mask, the store keeps the frames as read, and with the mask gone the frame
// on show is the stored one again.
TEST(Param2DNewImage, EveryFrameSteppedToIsSubtractedAndTheStoreKeepsItsFrames)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    shown.Show("voilut");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const size_t count = shown.written.size() / 2;
    std::vector<unsigned char> second(shown.written.size());
    for (size_t i = 0; i < count; ++i) {
        // The second frame starts at 3000 and climbs by 11 per pixel, so its values can be told
        // from those of the first frame.
        const auto v = static_cast<std::uint16_t>(3000 + i * 11);
        std::memcpy(second.data() + i * 2, &v, 2);
    }
    auto data = std::make_unique<CLData>();
    data->m_bMemoryManaged = 0;
    // The store points into this vector, which therefore must keep its size from here on.
    data->m_pPixels = second.data();
    data->m_nPixelLength = static_cast<DWORD>(second.size());
    data->m_nState = 6;
    data->m_nLoadFlags = 0x22;
    shown.store.AddFrameData(std::move(data), 1);
    CVParam2D::SharedBytes mask(new unsigned char[shown.written.size()]);
    for (size_t i = 0; i < count; ++i) {
        const std::uint16_t v = 7;
        std::memcpy(mask.get() + i * 2, &v, 2);
    }
    shown.param.SetMask(mask, 6, 4, 2, 0, 0, 0);
    // Copies taken before anything is subtracted. They are the measure for the frames shown and
    // for the store's own memory.
    const std::vector<unsigned char> firstRead = shown.framePixels;
    const std::vector<unsigned char> secondRead = second;
    auto frameAt = [&](size_t i) {
        // Pixels are bytes, so a 16-bit value is copied out and not read through a cast pointer,
        // which could be misaligned.
        std::uint16_t v = 0;
        std::memcpy(&v, shown.param.Pixels() + i * 2, 2);
        return static_cast<int>(v);
    };
    auto stored = [](const std::vector<unsigned char>& bytes, size_t i) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.data() + i * 2, 2);
        return static_cast<int>(v);
    };
    // The first frame, a step to the second, the second once more, then back to the first. The
    // repeat would reveal a double subtraction, and the way back a store that had been written to.
    for (int frame : {0, 1, 1, 0}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(shown.param.Shown(&shown.store, frame), 2);
        const std::vector<unsigned char>& read = frame == 0 ? firstRead : secondRead;
        // The result stops at 0 and does not wrap round: a stored 3 minus 7 gives 0, and a stored
        // 3000 gives 2993.
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(frameAt(i), std::max(stored(read, i) - 7, 0)) << "pixel " << i;
        EXPECT_EQ(shown.framePixels, firstRead) << "the store's frames are left as read";
        EXPECT_EQ(second, secondRead);
    }
    // Frame 0 was the last one shown, with the mask. Without it the parameter must return to the
    // stored pixels and not keep its subtracted copy.
    shown.param.SetMask(nullptr, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(shown.param.Shown(&shown.store, 0), 2);
    EXPECT_EQ(param2dnewimagetest::Bytes(shown.param.Pixels(), shown.written.size()), firstRead);
}

// A render thread takes the pixels of an image as its new frame's mask is about to be
// subtracted, and asks for the image's values, which takes the image's lock: the subtraction
// waits for the pixels without holding that lock.
TEST(Param2DNewImage, AMaskIsSubtractedWithoutTheLockARendererHoldingThePixelsWaitsFor)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    // The frame is on the heap so that it can be left alive on purpose if the two threads block
    // each other. As a local it would be destroyed while they still use it.
    auto owned = std::make_unique<FrameOnShow>(session);
    FrameOnShow& shown = *owned;
    shown.Show("voilut");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // The empty brackets set the mask to zeros. Its values do not matter here, since the test is
    // about the locks; its size must match so that a subtraction takes place.
    CVParam2D::SharedBytes mask(new unsigned char[shown.written.size()]());
    shown.param.SetMask(mask, 6, 4, 2, 0, 0, 0);
    // Two signals fix the order of the threads: the showing thread announces that it is about to
    // subtract, then waits until the other one holds the pixels. Without them the clash would
    // depend on timing.
    std::promise<void> subtracting;
    std::promise<void> held;
    std::future<void> heldSeen = held.get_future();
    shown.param.subtracting = [&] {
        // A promise can be set just once, so the frame is shown a single time in this test.
        subtracting.set_value();
        heldSeen.wait();
    };
    auto render = testkit::RunDetached([&] {
        subtracting.get_future().wait();
        // The pixel lock is held until the lambda returns, and so across LockParam below. If the
        // showing thread kept the parameter's lock while waiting for the pixels, neither thread
        // could go on.
        const std::lock_guard<std::recursive_mutex> pixels(shown.param.PixelLock());
        held.set_value();
        shown.param.LockParam();
        shown.param.UnlockParam();
        return true;
    });
    auto show = testkit::RunDetached([&] { return shown.param.Shown(&shown.store); });
    // Waits for both with a limit, so that a deadlock becomes a failed test and not a hang. In
    // that case get() is not called, as it would block.
    if (!testkit::BothFinish(show, render)) {
        ADD_FAILURE() << "the subtraction and the render thread wait for each other";
        (void)owned.release(); // still in use by the two blocked threads
        return;
    }
    EXPECT_EQ(show.get(), 2);
    EXPECT_TRUE(render.get());
}

TEST(Param2DNewImage, TheVOISwitchOfTheSettingsReachesTheWindowingBeforeEachTable)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    // The key under which the windowing keeps the switch. The same one is used for both reads
    // below.
    const std::uint64_t id = CVParamIDGen::GenID(L"2D", 0, 31112, 0);
    for (int onOff : {0, 1}) {
        SCOPED_TRACE(onOff);
        FrameOnShow shown(session);
        shown.Show("voilut");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // The switch is set before the frame is shown, since reading the tables is what carries it
        // to the windowing.
        shown.param.voiSwitch = onOff;
        ASSERT_EQ(shown.param.Shown(&shown.store), 2);
        // Starts at a value that is neither 0 nor 1, so a read that leaves it untouched fails in
        // both rounds.
        int used = -1;
        shown.param.GetWindowing()->GetParam(id, &used, nullptr);
        EXPECT_EQ(used, onOff);
        // A bookmark reads the same tables without touching the switch.
        auto header = std::make_unique<CDcmObject>();
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        ASSERT_EQ(header->Open(CString(shown.file.wstring().c_str())), DCM_SUCCESS);
        ASSERT_EQ(header->ReadFile(*app), DCM_SUCCESS);
        shown.instance->GetImageData()->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        shown.instance->ReleaseImageData();
        // The setting is now the opposite of what the windowing holds. If the bookmark passed it
        // on, the value read below would change.
        shown.param.voiSwitch = 1 - onOff;
        EXPECT_EQ(shown.param.MakeVOIForBookmark(shown.instance.get()), 2);
        shown.param.GetWindowing()->GetParam(id, &used, nullptr);
        EXPECT_EQ(used, onOff);
    }
}

TEST(Param2DNewImage, TheHeaderVOIWaitsForCompleteFrameData)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    // State 1 is partial data: the pixels can be shown already, but the window list stays empty.
    shown.Show("voilut", 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    EXPECT_TRUE(shown.Entries().empty());
    shown.SetState(6);
    // The same frame again, now complete. Having shown it before must not keep the header from
    // being read this time.
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    EXPECT_EQ(shown.Entries().size(), 2u);
    // Prepared again in full, the list is read afresh rather than grown.
    shown.param.Force();
    ASSERT_EQ(shown.param.Shown(&shown.store), 2);
    EXPECT_EQ(shown.Entries().size(), 2u);
}

TEST(Param2DNewImage, StoredVolumeMeasurementsOfTheAnnotationTextReachTheirKeeper)
{
    DcmTestSession session(L"NEW_IMAGE_TEST");
    ASSERT_TRUE(session.Started());
    FrameOnShow shown(session);
    shown.Show("mono1");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Without the keeper the text is not read; with it, its elements are listed once each.
    shown.instance->AddOldAnnotation2(L"1\\VM1|A|ST|S|Cyst|t|  10  20 110  20|3.25|I1||||  30  20 110  60|1.20|I1|"
                                      L"  40  20|12.75|I1\\");
    shown.param.Force();
    ASSERT_EQ(shown.param.PrepareGSPSInfo(), 2);
    // No keeper is registered yet, so this update must pass over the measurements, and it must not
    // mark them as done either.
    shown.param.UpdateGSPSInfo();
    CVVolumeMeasureManager keeper;
    session.Lookups().SetViewer(corbant::kViewerVolumeMeasureManager, &keeper);
    // Two updates with the keeper in place. The second finds the same text and must not list the
    // measurement again.
    shown.param.UpdateGSPSInfo();
    shown.param.UpdateGSPSInfo();
    std::vector<_VOLUME_MEASURE> listed;
    // Selects by the "ST" field of the text.
    keeper.GetVolumeMeasureArr(L"ST", L"", listed);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, CString(L"Cyst"));
    // The volume comes from the last part of the text. The 3.25 and 1.20 before it belong to its
    // single outlines.
    EXPECT_DOUBLE_EQ(listed[0].volume.value, 12.75);
    // The keeper is a local declared after the session and is destroyed before it, so the lookup
    // must let go of it here and not keep a dangling pointer.
    session.Lookups().SetViewer(corbant::kViewerVolumeMeasureManager, nullptr);
}
