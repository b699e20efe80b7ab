// The volume of interest: its ids, the mask against numpy (the row rule, its caching and its
// 64-bit size), a reader that keeps its mask while another thread moves the slab, and the
// stream and XML forms, read back and refused when bad.
#include "api/render3d/VParamCrop.h"
#include "testkit/PythonServer.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/tests/NumpyOracle.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VVolumeData.h"
#include "base/MemFile.h"
#include "base/VirtualMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace paramcroptest {

// The empty function unit name and the default indexes pack as zeros, so the packed id equals the
// plain parameter number.
std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// A crop parameter over a volume of the given size whose samples are never read.
class VolumeCrop : public CVParamCrop {
public:
    // All slice offsets are 0, so each slice points at the same single byte. That is enough
    // because the mask is built from the dimensions and planes alone, and it lets the tests use
    // huge volumes without memory for their samples.
    VolumeCrop(int columns, int rows, int slices) : CVParamCrop(nullptr)
    {
        std::vector<long long> offsets(static_cast<size_t>(slices), 0);
        m_volume.SetSamples(&m_sample, columns, rows, 1, 0, 1, std::move(offsets));
    }
    // Requests the mask and gives it back at once. A request holds the mask until the null set of
    // the same id, and a rebuild waits for that, so a request left open would block the next
    // rebuild. The pointer returned is no longer held: read it only while nothing else can cause a
    // rebuild. A disabled crop still answers 2, with a null mask.
    unsigned char* Mask()
    {
        unsigned char* mask = nullptr;
        EXPECT_EQ(GetParam(Id(corbant::kCropMask), &mask, nullptr), 2);
        SetParam(Id(corbant::kCropMask), nullptr, nullptr);
        return mask;
    }

protected:
    CVVolumeData* GetVolumeData() const override { return &m_volume; }

private:
    // Mutable because the const getter above hands out a pointer that allows changes.
    mutable CVVolumeData m_volume;
    unsigned char m_sample = 0;
};

// A new crop starts switched off and gives no mask, so mask tests call this first.
void Enable(CVParamCrop& crop)
{
    int on = 1;
    crop.SetParam(Id(corbant::kCropEnable), &on, nullptr);
}

// The differing byte count numpy finds (-1 for another size).
int NumpyMaskDiffers(VolumeCrop& crop, int columns, int rows, int slices)
{
    // The negative results keep failures apart from a real count: -2 for no mask, -3 when the
    // oracle does not answer with three numbers. Callers expect 0, so each of them fails the test.
    unsigned char* mask = crop.Mask();
    if (mask == nullptr)
        return -2;
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/crop_mask.bin";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the oracle opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(mask), static_cast<std::streamsize>(crop.GetMaskSize()));
    CVPlane planes[2];
    // The planes are read back from the crop instead of passed in, so numpy works from the values
    // that the mask was built with.
    crop.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    std::ostringstream in;
    // 17 digits carry a double through text unchanged. With the default six, a plane could move
    // slightly and change a voxel at the border.
    in.precision(17);
    in << columns << ' ' << rows << ' ' << slices;
    for (const CVPlane& plane : planes) {
        const CVVect4D n = plane.GetNormal(), p = plane.GetOrientation();
        in << ' ' << n.x << ' ' << n.y << ' ' << n.z << ' ' << p.x << ' ' << p.y << ' ' << p.z;
    }
    in << ' ' << path;
    const std::vector<double> answer = RunNumpyOracle("crop_mask_oracle.py", in.str());
    if (answer.size() != 3)
        return -3;
    EXPECT_EQ(answer[0], answer[1]);
    return static_cast<int>(answer[2]);
}

// Reads one of the text ids; the string stays empty if the id writes nothing.
CString Text(CVParamCrop& crop, unsigned int id)
{
    CString text;
    crop.GetParam(Id(id), &text, nullptr);
    return text;
}

} // namespace paramcroptest

TEST(ParamCropTest, IdsAnswerAsTheirTableSays)
{
    using namespace paramcroptest;
    CVParamCrop crop(nullptr);
    // The starting values differ from the expected ones, so a read that answers but writes nothing
    // is noticed.
    int mode = 0, enable = -1, move = 0;
    double thickness = 0, interval = 0, apex[6] = {};
    CVPlane planes[2];
    CVVect4D centre(9, 9, 9);
    EXPECT_EQ(crop.GetParam(Id(corbant::kCropMode), &mode, nullptr), 2);
    EXPECT_EQ(mode, 10808);
    crop.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    // Before a reset the slab faces along z; Reset(0) turns it to y, with its planes at 0.6 and
    // 0.4 of the height. Tests that need known rows therefore reset first.
    EXPECT_EQ(planes[1].GetNormal().z, -1.0);
    ASSERT_EQ(crop.Reset(0), 2);
    crop.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    EXPECT_EQ(planes[0].GetOrientation().y, 0.6);
    EXPECT_EQ(planes[1].GetNormal().y, -1.0);
    crop.GetParam(Id(corbant::kCropRotateCentre), &centre, nullptr);
    EXPECT_EQ(centre.x, 0.5);
    crop.GetParam(Id(corbant::kCropApex), apex, nullptr);
    EXPECT_EQ(apex[1], 1.0);
    crop.GetParam(Id(corbant::kCropEnable), &enable, nullptr);
    crop.GetParam(Id(corbant::kCropThickness), &thickness, nullptr);
    crop.GetParam(Id(corbant::kCropInterval), &interval, nullptr);
    crop.GetParam(Id(corbant::kCropMoveByInterval), &move, nullptr);
    EXPECT_EQ(enable, 0);
    EXPECT_EQ(thickness, 1.0);
    EXPECT_EQ(interval, 1.0);
    EXPECT_EQ(move, 1);
    // This id can only be set; reading it answers 0.
    EXPECT_EQ(crop.GetParam(Id(corbant::kCropPlanesAlways), &mode, nullptr), 0);

    // Setters: the answer tells a change; the rotation centre always answers 0.
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropPlanes), planes, nullptr), 0);
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropRotateCentre), &centre, nullptr), 0);
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropApex), apex, nullptr), 0);
    apex[0] = 0.25;
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropApex), apex, nullptr), 2);
    double five = 5.0;
    // A move of 0.01 is enough to count as a change. The optional third argument sets the
    // thickness in the same call.
    planes[0].MovePlane(CVVect4D(0, 0.01, 0, 0));
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropPlanes), planes, &five), 2);
    crop.GetParam(Id(corbant::kCropThickness), &thickness, nullptr);
    EXPECT_EQ(thickness, 5.0);
    // The planes are the ones already held, which the plain planes id would answer with 0. This id
    // answers 2 for them, unless the third argument points to a zero.
    int zero = 0;
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropPlanesAlways), planes, &zero), 0);
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropPlanesAlways), planes, nullptr), 2);
    EXPECT_EQ(crop.SetParam(Id(corbant::kCropInterval), &interval, nullptr), 0);
    // An id the crop does not know answers 0.
    EXPECT_EQ(crop.SetParam(Id(30099), &interval, nullptr), 0);

    // The rows run in order on one crop, so a refused text must read back what an earlier row
    // left: the empty text and -3 both leave 2.5. In contrast 0.5 is raised to the lowest
    // thickness, 1.0. Mode names match without regard to case, and a move text that is no number
    // gives 0. The set answers 2 even when the value is refused.
    const struct {
        unsigned int id;
        const wchar_t* given;
        unsigned int readId;
        const wchar_t* read;
    } texts[] = {
        {corbant::kCropThicknessText, L"0.5", corbant::kCropThicknessText, L"1.0"},
        {corbant::kCropThicknessText, L"2.5", corbant::kCropThicknessText, L"2.5"},
        {corbant::kCropThicknessText, L"", corbant::kCropThicknessText, L"2.5"},
        {corbant::kCropThicknessText, L"-3", corbant::kCropThicknessText, L"2.5"},
        {corbant::kCropModeText, L"MPR", corbant::kCropModeText, L"MPR"},
        {corbant::kCropModeText, L"Cut Plane", corbant::kCropModeText, L"Cut Plane"},
        {corbant::kCropModeText, L"slab", corbant::kCropModeText, L"Slab"},
        {corbant::kCropMoveByIntervalText, L"4", corbant::kCropMoveByIntervalText, L"4"},
        {corbant::kCropMoveByIntervalText, L"none", corbant::kCropMoveByIntervalText, L"0"},
    };
    for (const auto& row : texts) {
        CString given(row.given);
        EXPECT_EQ(crop.SetParam(Id(row.id), &given, nullptr), 2) << row.id;
        EXPECT_EQ(Text(crop, row.readId), CString(row.read)) << row.id << " " << CStringA(given).GetString();
    }
    // Modes are numbers inside and names outside: 10812 reads as MPR, as 10809 does as Cut Plane
    // and 10808 as Slab.
    mode = 10812;
    crop.SetParam(Id(corbant::kCropMode), &mode, nullptr);
    EXPECT_EQ(Text(crop, corbant::kCropModeText), CString(L"MPR"));

    // Duplicate and CopyParam carry the box, mode, planes and switch only.
    Enable(crop);
    // The caller owns the duplicate, hence the smart pointer.
    std::unique_ptr<IVParameter> copy(crop.Duplicate());
    auto* dup = dynamic_cast<CVParamCrop*>(copy.get());
    ASSERT_NE(dup, nullptr);
    dup->GetParam(Id(corbant::kCropApex), apex, nullptr);
    dup->GetParam(Id(corbant::kCropThickness), &thickness, nullptr);
    dup->GetParam(Id(corbant::kCropEnable), &enable, nullptr);
    EXPECT_EQ(apex[0], 0.25);
    // The source has 2.5 by now; the duplicate has the default, since thickness is not carried
    // over.
    EXPECT_EQ(thickness, 1.0);
    EXPECT_EQ(enable, 1);
    CVParamCrop target(nullptr);
    EXPECT_EQ(crop.CopyParam(&target), 2);
    target.GetParam(Id(corbant::kCropMode), &mode, nullptr);
    EXPECT_EQ(mode, 10812);
    CVParameter plain;
    // Copying into a parameter of another class is refused with 0.
    EXPECT_EQ(crop.CopyParam(&plain), 0);
}

TEST(ParamCropTest, MaskFollowsTheRowRuleAndIsKeptUntilTheSlabChanges)
{
    using namespace paramcroptest;
    VolumeCrop small(8, 10, 2);
    // Switched off, the crop gives no mask even though it has a volume and planes.
    EXPECT_EQ(small.Mask(), nullptr);  // disabled
    small.Reset(0);
    Enable(small);
    unsigned char* mask = small.Mask();
    ASSERT_NE(mask, nullptr);
    // One bit per voxel: 8 * 10 * 2 / 8 = 20 bytes, so here each row is exactly one byte, at index
    // z * 10 + y.
    ASSERT_EQ(small.GetMaskSize(), 20u);
    for (int z = 0; z < 2; ++z) {
        // The slab runs from 0.4 to 0.6 of ten rows. Row 5 is well inside; rows 4 and 6 lie at the
        // borders and are left to the numpy comparison below.
        EXPECT_EQ(mask[z * 10 + 5], 0xFF);
        for (int y : {0, 1, 2, 3, 7, 8, 9})
            EXPECT_EQ(mask[z * 10 + y], 0x00) << z << " " << y;
    }
    EXPECT_EQ(NumpyMaskDiffers(small, 8, 10, 2), 0);

    // Kept: a mark survives a request and a change of the interval, not one of the thickness.
    mask[0] = 0x5A;
    double interval = 2.0, thickness = 3.0;
    small.SetParam(Id(corbant::kCropInterval), &interval, nullptr);
    EXPECT_EQ(small.Mask(), mask);
    EXPECT_EQ(mask[0], 0x5A);
    small.SetParam(Id(corbant::kCropThickness), &thickness, nullptr);
    EXPECT_EQ(small.Mask(), mask);  // the block is reused for the same size
    EXPECT_EQ(mask[0], 0x00);

    // An oblique slab of a real size, and rows whose width is not a whole number of bytes.
    const struct {
        int x, y, z;
        CVPlane a, b;
    } slabs[] = {
        {512, 512, 300, CVPlane(0.6, 0.3, 0.2, 0.55, 0.5, 0.5), CVPlane(-0.6, -0.3, -0.2, 0.35, 0.5, 0.5)},
        {37, 21, 9, CVPlane(-0.5, 0.7, 0.1, 0.5, 0.6, 0.5), CVPlane(0.5, -0.7, -0.1, 0.2, 0.3, 0.5)},
        {64, 16, 4, CVPlane(1.0, 0.0, 0.0, 0.9, 0.0, 0.0), CVPlane(-1.0, 0.0, 0.0, 0.1, 0.0, 0.0)},
        {16, 16, 16, CVPlane(0.0, 0.2, 1.0, 0.0, 0.0, 0.7), CVPlane(0.0, -0.2, -1.0, 0.0, 0.0, 0.2)},
    };
    for (const auto& slab : slabs) {
        VolumeCrop crop(slab.x, slab.y, slab.z);
        Enable(crop);
        // Set without a reset, as both planes are replaced anyway.
        CVPlane planes[2] = {slab.a, slab.b};
        crop.SetParam(Id(corbant::kCropPlanesAlways), planes, nullptr);
        EXPECT_EQ(NumpyMaskDiffers(crop, slab.x, slab.y, slab.z), 0) << slab.x << "x" << slab.y << "x" << slab.z;
    }
}

TEST(ParamCropTest, MaskSizeIsTakenIn64BitsOrRefused)
{
    using namespace paramcroptest;
    // 2048 * 2048 * 600 is 2,516,582,400 voxels, more than a signed 32-bit integer holds, though
    // the mask itself is only 314,572,800 bytes.
    VolumeCrop large(2048, 2048, 600);
    large.Reset(0);
    Enable(large);
    unsigned char* mask = large.Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(large.GetMaskSize(), 2048ull * 2048ull * 600ull / 8);
    // A row takes 2048 / 8 = 256 bytes. Going back 1024 rows from the last byte gives row 1023 of
    // 2048, about half the height and so inside the slab from 0.4 to 0.6.
    EXPECT_EQ(mask[large.GetMaskSize() - 1 - 1024 * 256], 0xFF);  // the last slice's middle row

    // Sizes that no memory holds, or memory refused, give no mask and keep none.
    VolumeCrop huge(1 << 20, 1 << 20, 1 << 20);
    huge.Reset(0);
    Enable(huge);
    EXPECT_EQ(huge.Mask(), nullptr);
    EXPECT_EQ(huge.GetMaskSize(), 0u);
    VolumeCrop refused(64, 64, 8);
    refused.Reset(0);
    Enable(refused);
    // Just one allocation fails, so the first request gives null and the second succeeds: a
    // failure is not remembered, and the crop stays usable.
    virtualmemory::FailNextAllocations(1);
    EXPECT_EQ(refused.Mask(), nullptr);
    EXPECT_NE(refused.Mask(), nullptr);
}

TEST(ParamCropTest, AHeldMaskStaysWhileAnotherThreadMovesTheSlab)
{
    using namespace paramcroptest;
    VolumeCrop crop(64, 32, 8);
    crop.Reset(0);
    Enable(crop);
    unsigned char* held = nullptr;
    // Uses GetParam directly because Mask() would give the mask back at once, and this test needs
    // it held.
    ASSERT_EQ(crop.GetParam(Id(corbant::kCropMask), &held, nullptr), 2);
    ASSERT_NE(held, nullptr);
    // A copy, since the held block itself is written again once it is released.
    const std::vector<unsigned char> before(held, held + crop.GetMaskSize());

    std::atomic<bool> moved{false};
    std::atomic<bool> rebuilt{false};
    std::thread mover([&] {
        // The new slab spans 0.1 to 0.9 of the height instead of 0.4 to 0.6, so a rebuilt mask is
        // sure to differ from the copy.
        CVPlane planes[2] = {CVPlane(0, 1, 0, 0.5, 0.9, 0.5), CVPlane(0, -1, 0, 0.5, 0.1, 0.5)};
        // Moving the planes does not wait for the reader; only the rebuild in the next request
        // does. The flag between the two tells the main thread that the planes are in while its
        // mask is still held.
        crop.SetParam(Id(corbant::kCropPlanes), planes, nullptr);
        moved = true;
        crop.Mask();  // waits for the reader to give its mask back
        rebuilt = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!moved && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(moved.load());
    EXPECT_EQ(std::memcmp(before.data(), held, before.size()), 0);
    EXPECT_FALSE(rebuilt.load());
    // The release must come before the join. The other way round, the mover would wait for the
    // mask and this thread for the mover.
    crop.SetParam(Id(corbant::kCropMask), nullptr, nullptr);
    mover.join();
    EXPECT_TRUE(rebuilt.load());
    // The size has not changed, so the rebuild reuses the block and the old pointer now shows the
    // wider slab.
    EXPECT_NE(std::memcmp(before.data(), held, before.size()), 0);
}

TEST(ParamCropTest, StreamFormIsReadByStructAndBadStreamsStopCleanly)
{
    using namespace paramcroptest;
    CVParamCrop source(nullptr);
    source.Reset(0);
    int mode = 10809;
    source.SetParam(Id(corbant::kCropMode), &mode, nullptr);
    CVVect4D centre(0.1, 0.2, 0.3);
    source.SetParam(Id(corbant::kCropRotateCentre), &centre, nullptr);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(source.SaveParam(&agent), 2);
    // The length is taken before the extra element 77 is added, so the bytes checked below are
    // those of the crop alone.
    const ULONGLONG whole = file.GetLength();
    agent.SaveElement(77, 0, nullptr);
    std::vector<unsigned char> bytes(static_cast<size_t>(whole));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(whole));

    const std::string path = std::string(PELIDOR_TEST_TMP) + "/crop_stream.bin";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), whole);
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(std::string(PELIDOR_TEST_DATA) + "/crop_stream.py") +
                                     " " + testkit::Quote(path),
                                 &output),
              0);
    // Each line gives an element's id, its length in bytes and its values, between the markers
    // 5895 and 5896. The planes take 144 bytes, nine doubles each: one leading value, four for the
    // normal and four for the point, so the second plane shows normal y -1 and point y 0.4.
    EXPECT_EQ(output, "5895 0\n"
                      "30001 4 10809.0\n"
                      "30002 48 0.0 1.0 0.0 1.0 0.0 1.0\n"
                      "30000 144 0.0 0.0 1.0 0.0 0.0 0.5 0.6 0.5 1.0 0.0 0.0 -1.0 0.0 0.0 0.5 0.4 0.5 1.0\n"
                      "30003 32 0.1 0.2 0.3 1.0\n"
                      "30004 4 0.0\n"
                      "30007 8 1.0\n"
                      "30006 8 1.0\n"
                      "30008 4 1.0\n"
                      "5896 0\n");

    CVParamCrop back(nullptr);
    // The same agent wrote this file, so its target is set again before it reads; the cases below
    // do likewise.
    agent.SetTarget(&file);
    // Loading goes past the end marker and answers the id of the first element that is not the
    // crop's, so the caller can carry on from there.
    EXPECT_EQ(back.LoadParam(&agent), 77);
    EXPECT_EQ(Text(back, corbant::kCropModeText), CString(L"Cut Plane"));
    CVPlane planes[2];
    back.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    EXPECT_EQ(planes[1].GetOrientation().y, 0.4);
    CVVect4D got;
    back.GetParam(Id(corbant::kCropRotateCentre), &got, nullptr);
    EXPECT_EQ(got.z, 0.3);

    // A stream cut anywhere ends without a crash; 30005 and oversize elements end or skip.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile part;
        part.Write(bytes.data(), static_cast<UINT>(cut));
        CVPresentationStateAgent reader;
        reader.SetTarget(&part);
        CVParamCrop target(nullptr);
        target.LoadParam(&reader);
    }
    CMemFile odd;
    CVPresentationStateAgent writer;
    writer.SetTarget(&odd);
    const unsigned char big[160] = {};
    // The mode claims 160 bytes where 4 belong and the planes 100 where 144 belong, so both are
    // skipped. Element 30005 then ends the load, which answers that id before it reaches the end
    // marker.
    writer.SaveElement(5895, 0, nullptr);
    writer.SaveElement(corbant::kCropMode, 160, big);
    writer.SaveElement(corbant::kCropPlanes, 100, big);
    writer.SaveElement(corbant::kCropPlanesAlways, 4, big);
    writer.SaveElement(5896, 0, nullptr);
    writer.SetTarget(&odd);
    CVParamCrop target(nullptr);
    EXPECT_EQ(target.LoadParam(&writer), 30005);
    EXPECT_EQ(Text(target, corbant::kCropModeText), CString(L"Slab"));
    target.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    // The target was never reset, so a normal along z is its starting value and shows that the
    // zeros were not taken in.
    EXPECT_EQ(planes[0].GetNormal().z, 1.0);
    // A length of 2^31 past the end of the stream.
    CMemFile past;
    writer.SetTarget(&past);
    // Two bytes of id, 0x7531 or 30001 for the mode, then four of length, lowest byte first:
    // 0x80000000. Only three bytes of data follow. The load answers -1 and the mode stays as it
    // was.
    const unsigned char header[] = {0x31, 0x75, 0x00, 0x00, 0x00, 0x80, 1, 2, 3};
    past.Write(header, sizeof header);
    writer.SetTarget(&past);
    EXPECT_EQ(target.LoadParam(&writer), -1);
    EXPECT_EQ(Text(target, corbant::kCropModeText), CString(L"Slab"));
}

TEST(ParamCropTest, XmlFormRoundTripsAndLeavesWhatIsMissing)
{
    using namespace paramcroptest;
    CVParamCrop source(nullptr);
    source.Reset(0);
    Enable(source);
    // No value equals its default of 0 or 1, so a box that was not saved or loaded would show.
    double apex[6] = {0.1, 0.9, 0.2, 0.8, 0.3, 0.7};
    source.SetParam(Id(corbant::kCropApex), apex, nullptr);
    IXMLDOMNodePtr root = CreateXMLDocument(L"Unit", TRUE);
    ASSERT_EQ(source.SaveParam(&root), 2);
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/crop.xml";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    ASSERT_TRUE(SaveOwnerDocument(root, CString(path.c_str())));
    const struct {
        const char* xpath;
        const char* text;
    } expected[] = {
        {"string(/Unit/ParamCrop/VOIMode)", "10808"},
        {"string(/Unit/ParamCrop/CropApex)", "0.100000 0.900000 0.200000 0.800000 0.300000 0.700000"},
        {"count(/Unit/ParamCrop/*)", "9"},
        {"name(/Unit/ParamCrop/*[3])", "VOIPlane0"},
        {"count(/Unit/ParamCrop/VOIPlane1/Normal)", "1"},
        {"string(/Unit/ParamCrop/RotateCenter)", "0.500000 0.500000 0.500000 1.000000"},
        {"string(/Unit/ParamCrop/VOIEnable)", "1"},
        {"string(/Unit/ParamCrop/VOIThickness)", "1.000000"},
        {"name(/Unit/ParamCrop/*[9])", "VOIMoveByInterval"},
    };
    // A separate tool reads the saved file, so an error shared by the crop's writer and reader
    // cannot hide.
    for (const auto& row : expected) {
        std::string out;
        ASSERT_EQ(testkit::RunTool(std::string("xmllint --xpath '") + row.xpath + "' " + path, &out), 0);
        // Strips the tool's trailing newline. With nothing but newlines the search gives npos, and
        // adding 1 wraps to 0, an empty string.
        EXPECT_EQ(out.substr(0, out.find_last_not_of('\n') + 1), row.text) << row.xpath;
    }

    // Left without a reset, so its planes start out along z and the position checked below has to
    // come from the document.
    CVParamCrop back(nullptr);
    ASSERT_EQ(back.LoadParam(&root), 2);
    double got[6] = {};
    back.GetParam(Id(corbant::kCropApex), got, nullptr);
    EXPECT_EQ(got[4], 0.3);
    CVPlane planes[2];
    back.GetParam(Id(corbant::kCropPlanes), planes, nullptr);
    EXPECT_NEAR(planes[0].GetOrientation().y, 0.6, 1e-9);
    int enable = 0;
    back.GetParam(Id(corbant::kCropEnable), &enable, nullptr);
    EXPECT_EQ(enable, 1);

    // Missing or unreadable elements leave their values.
    SetNodeTextByXPath(root, L"ParamCrop/CropApex", L"0.5 nope", FALSE);
    SetNodeTextByXPath(root, L"ParamCrop/VOIMode", L"x", FALSE);
    CVParamCrop fresh(nullptr);
    ASSERT_EQ(fresh.LoadParam(&root), 2);
    fresh.GetParam(Id(corbant::kCropApex), got, nullptr);
    EXPECT_EQ(got[0], 0.0);
    EXPECT_EQ(Text(fresh, corbant::kCropModeText), CString(L"Slab"));
    IXMLDOMNodePtr empty = CreateXMLDocument(L"Unit", TRUE);
    // A document without the crop's element still answers 2 and changes nothing; only a null
    // pointer answers 0.
    EXPECT_EQ(fresh.LoadParam(&empty), 2);
    EXPECT_EQ(fresh.LoadParam(static_cast<void*>(nullptr)), 0);
}
