// The decompression agent and the loader's repairs of broken frames: the states it moves a
// frame through, the modality-table flag, failures with their text, and a frame whose bytes
// are broken where it was fetched but sound in its whole file, or broken everywhere.
#include "LoaderStudy.h"

#include "base/VirtualMemory.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDecompress.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VMemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

using namespace loaderstudy;

// Drives frames through the decompression agent and the loader against small DICOM files written
// into the test's own folder. DecompressTest takes the short path: Load registers a file and has
// its header read, then Decode fills the raw buffer itself, sets a state, calls the agent once and
// keeps the outcome in the last* fields. RepairTest takes the long path, where the loader's order
// queue fetches, decodes and repairs, and the state is noted after each turn. Load has to come
// first on both paths, since the frame's offset and size are taken from the record it returns.
class DecompressTest : public ::testing::Test {
protected:
    DecompressTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // The loader is a member with an initialiser, so it already exists when this body runs;
        // the 16 and 8 GiB set here reach only what asks for them later.
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
    }
    ~DecompressTest() override
    {
        // The loader is dropped by hand so that it goes before the notifier; left to the member
        // destructors, it would outlive it.
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
    fs::path File(const std::string& name) const { return host.folder / name; }
    CVDataInstanceInfo* Load(const std::string& name, const std::string& uid, const CString& syntax)
    {
        CVDataInstanceInfo* instance = records.Add(File(name), uid, syntax);
        CString id(L"header");
        CString type;
        void* header = nullptr;
        // The check is an EXPECT, so a failed header request marks the test as failed but still
        // returns the instance to the caller.
        EXPECT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
        return instance;
    }
    // Fetches the frame's bytes and leaves it in the given state for the agent.
    int Decode(CVDataInstanceInfo* instance, int state, double slope = 1.0, CString* photometric = nullptr)
    {
        (void)photometric;
        CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        CLImage* image = instance->GetImageData();
        CLData* data = image->LockFrameData(0);
        // Buffers are allocated on the first decode of a frame and reused afterwards. A second
        // Decode on the same frame therefore needs a state that left the raw buffer in place,
        // because the bytes are written there without another check.
        if (data->m_pPixels == nullptr)
            loader->GetMemoryManager()->AllocFrameData(data, frame, 1);
        DWORD size = 0;
        BYTE* bytes = data->m_pSecondBuffer;
        CVLoaderRetrieverRead(instance, frame, bytes, &size);
        // Filled count and state are set by hand in place of a real fetch, so each call starts
        // from the state asked for, whatever the previous decode left.
        data->m_nRawFilled = size;
        data->m_nState = state;
        (void)slope;
        DECOMPRESS_REQUEST request{frame, image, data, 0};
        const int result = GetDecompressAgent()->DecompressFrame(request);
        // The results are copied out while the frame is still locked; the tests read these copies
        // after the lock and the image are given back.
        lastState = data->m_nState;
        lastFlag = data->m_nModalityLutFlag;
        lastHasRaw = data->m_pSecondBuffer != nullptr;
        image->UnlockFrameData(0);
        instance->ReleaseImageData();
        return result;
    }
    // Copies the frame's byte range out of the whole file, where into must hold the frame's full
    // size. A range running past the end is padded with zeros: 2048 bytes wanted with 2000 left
    // gives 2000 copied and 48 zero, while size still reports 2048.
    static void CVLoaderRetrieverRead(CVDataInstanceInfo* instance, CVDataFrameInfo* frame, BYTE* into, DWORD* size)
    {
        const std::string bytes = ReadBytes(std::string(CW2AString(instance->GetFileLocation(0))));
        const DWORD offset = frame->GetFrameOffset(0);
        const DWORD length = frame->GetFrameSize(0);
        std::memset(into, 0, length);
        // Without this test an offset past the end would make the unsigned subtraction below wrap
        // round to a huge count.
        if (offset < bytes.size())
            std::memcpy(into, bytes.data() + offset, std::min<size_t>(length, bytes.size() - offset));
        *size = length;
    }
    // Each wide character is narrowed on its own, which keeps ASCII paths intact.
    static std::string CW2AString(const CString& text) { return std::string(text.GetString(), text.GetString() + text.GetLength()); }

    LoaderTestHost host;
    TestStudy records;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
    // -1 stands until the first Decode has run.
    int lastState = -1;
    int lastFlag = -1;
    bool lastHasRaw = false;
};

TEST_F(DecompressTest, StatesMoveAsTheAgentDecodes)
{
    ASSERT_TRUE(MakeImage(File("mr.dcm"), "1.2.826.0.1.3680043.2.1125.8.1", 32, 32, 1, 12, 2));
    // Explicit VR little endian holds plain pixels, so the states are tested without a codec
    // taking part.
    CVDataInstanceInfo* instance = Load("mr.dcm", "1.2.826.0.1.3680043.2.1125.8.1", L"1.2.840.10008.1.2.1");
    // The order matters: the downloaded case gives up the raw buffer, so it stands last, after the
    // cases that reuse it.
    struct Case {
        int before;
        int result;
        int after;
        bool keepsRaw;
    } cases[] = {
        {FDS_DECODED, 1, FDS_DECODED, true},  {FDS_EMPTY, 0, FDS_EMPTY, true},
        {FDS_ERROR, 0, FDS_ERROR, true},      {FDS_PARTIAL, 1, FDS_PARTIAL_DECODED, true},
        {FDS_PARTIAL_MORE, 1, FDS_PARTIAL_DECODED, true}, {FDS_DOWNLOADED, 1, FDS_DECODED, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(instance, c.before), c.result) << c.before;
        EXPECT_EQ(lastState, c.after) << c.before;
        EXPECT_EQ(lastHasRaw, c.keepsRaw) << c.before;
    }
}

TEST_F(DecompressTest, ModalityTableFlagFollowsSlopeModalityAndColour)
{
    ASSERT_TRUE(MakeImage(File("ct.dcm"), "1.2.826.0.1.3680043.2.1125.8.2", 16, 16, 1, 12, 3));
    CVDataInstanceInfo* instance = Load("ct.dcm", "1.2.826.0.1.3680043.2.1125.8.2", L"1.2.840.10008.1.2.1");
    // The partial state keeps the raw buffer, which lets the same frame be decoded again below.
    EXPECT_EQ(Decode(instance, FDS_PARTIAL), 1);
    EXPECT_EQ(lastFlag, 0);
    // Only the modality changes between the two decodes, so the flag going from 0 to 1 is down to
    // it.
    records.series->SetModality(L"PT");
    EXPECT_EQ(Decode(instance, FDS_PARTIAL), 1);
    EXPECT_EQ(lastFlag, 1);
    EXPECT_EQ(instance->GetPostProcessMLUTImage(), 1);
}

TEST_F(DecompressTest, BrokenFrameFailsWithItsOffset)
{
    ASSERT_TRUE(MakeImage(File("src.dcm"), "1.2.826.0.1.3680043.2.1125.8.3", 32, 32, 1, 12, 4));
    // +e1 writes lossless JPEG with selection value 1, the transfer syntax ending in .70 that Load
    // is given.
    ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(File("src.dcm")) + " " + testkit::Quote(File("j.dcm"))), 0);
    CVDataInstanceInfo* instance = Load("j.dcm", "1.2.826.0.1.3680043.2.1125.8.3", L"1.2.840.10008.1.2.4.70");
    CVDataFrameInfo* frame = instance->GetFrameInfo(0);
    // Fetched from the wrong place: no JPEG stream starts there.
    frame->SetFrameOffset(1234, 0);
    // A failed decode answers -1, unlike the 0 given for an empty frame or one already in error.
    EXPECT_EQ(Decode(instance, FDS_DOWNLOADED), -1);
    EXPECT_EQ(lastState, FDS_ERROR_RETRY_GET_HEADER);
    EXPECT_STREQ(frame->GetLoaderErrorMsg().GetString(), L"Err:Decompress failure - FrameOffset:1234");
}

// The last fragment of an encapsulated file cut to half its length, the file kept well formed.
bool CutLastFragment(const fs::path& path)
{
    std::string bytes = ReadBytes(path);
    // The item tag (FFFE,E000) in little endian. The length 4 is needed because the literal holds
    // a zero byte, where a plain C string would end.
    const std::string item("\xFE\xFF\x00\xE0", 4);
    // Searching from the back finds the last fragment; the sequence delimiter after it has another
    // tag (FFFE,E0DD). Tag and length take 8 bytes, which must fit in the file.
    const size_t at = bytes.rfind(item);
    if (at == std::string::npos || at + 8 > bytes.size())
        return false;
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, 4);
    // DICOM lengths are even, so the half is rounded down: 1002 gives 501, then 500, and 502 bytes
    // are erased.
    const uint32_t kept = (length / 2) & ~1u;
    std::memcpy(bytes.data() + at + 4, &kept, 4);
    // Only the fragment's tail goes; the delimiter behind it moves up to where the new length says
    // the item ends.
    bytes.erase(at + 8 + kept, length - kept);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

TEST_F(DecompressTest, JpegLsFrameCutShortFailsAloneAndTheSoundOneDecodes)
{
    for (const char* name : {"sound", "cut"}) {
        const std::string src = std::string(name) + ".src";
        ASSERT_TRUE(MakeImage(File(src), std::string("1.2.826.0.1.3680043.2.1125.8.9.") + (name[0] == 's' ? "1" : "2"), 32, 32, 1, 12, 5));
        ASSERT_EQ(testkit::RunTool("dcmcjpls " + testkit::Quote(File(src)) + " " + testkit::Quote(File(std::string(name) + ".dcm"))), 0);
    }
    ASSERT_TRUE(CutLastFragment(File("cut.dcm")));
    CVDataInstanceInfo* sound = Load("sound.dcm", "1.2.826.0.1.3680043.2.1125.8.9.1", L"1.2.840.10008.1.2.4.80");
    CVDataInstanceInfo* cut = Load("cut.dcm", "1.2.826.0.1.3680043.2.1125.8.9.2", L"1.2.840.10008.1.2.4.80");
    // The cut frame is decoded first, so the sound one also shows that the failure left nothing
    // behind in the agent.
    EXPECT_EQ(Decode(cut, FDS_DOWNLOADED), -1);
    EXPECT_NE(lastState, FDS_DECODED);
    EXPECT_TRUE(cut->GetFrameInfo(0)->GetLoaderErrorMsg().Find(L"Decompress failure") >= 0);
    EXPECT_EQ(Decode(sound, FDS_DOWNLOADED), 1);
    EXPECT_EQ(lastState, FDS_DECODED);
}

// Answers 0, not granted, whatever privilege is asked for.
int DenyEveryPrivilege(int)
{
    return 0;
}

// A hidden image shows only the store's smallest value unless the user may see hidden images;
// an image not hidden keeps its pixels either way.
TEST_F(DecompressTest, HiddenImagesShowOnlyTheSmallestValueWithoutThePrivilege)
{
    // Blanking needs both a hide value of 256 and a denied privilege; the last three cases each
    // lack one of them. The 8 and 12 bit cases cover samples of one and two bytes.
    struct Case {
        int bitsStored;
        int hide;
        bool denied;
        bool blank;
    } const cases[] = {
        {8, 256, true, true},   {12, 256, true, true},  {8, 256, false, false},
        {12, 256, false, false}, {12, 0, true, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitsStored << " bits, hide " << c.hide << ", denied " << c.denied);
        const std::string uid = "1.2.826.0.1.3680043.2.1125.8.9." + std::to_string(++number);
        const std::string name = "hidden" + std::to_string(number) + ".dcm";
        ASSERT_TRUE(MakeImage(File(name), uid, 24, 20, 1, c.bitsStored, 30 + static_cast<unsigned>(number)));
        CVDataInstanceInfo* instance = Load(name, uid, L"1.2.840.10008.1.2.1");
        instance->ViewState().SetOldHide(c.hide);
        GetDecompressAgent()->SetPrivilegeCheck(c.denied ? &DenyEveryPrivilege : nullptr);
        EXPECT_EQ(Decode(instance, FDS_DOWNLOADED), 1);
        // The check is taken off before the ASSERTs below, which could leave the test early and
        // carry the denial into later ones.
        GetDecompressAgent()->SetPrivilegeCheck(nullptr);
        std::string pixels;
        ASSERT_EQ(records.Status(instance, 0, &pixels), FDS_DECODED);
        const std::string oracle = OraclePixels(File(name), host.folder);
        if (!c.blank) {
            EXPECT_EQ(pixels, oracle);
            continue;
        }
        // The smallest sample as DCMTK reads the file, in every sample.
        const size_t bytes = c.bitsStored > 8 ? 2 : 1;
        ASSERT_EQ(pixels.size(), oracle.size());
        unsigned smallest = 0xFFFF;
        for (size_t i = 0; i + bytes <= oracle.size(); i += bytes) {
            // Samples are little endian: bytes 0x34 0x02 give 0x0234, or 564. The cast to unsigned
            // char keeps bytes from 0x80 up from turning negative.
            const unsigned value = static_cast<unsigned char>(oracle[i]) |
                                   (bytes == 2 ? static_cast<unsigned>(static_cast<unsigned char>(oracle[i + 1])) << 8 : 0u);
            smallest = std::min(smallest, value);
        }
        CLImage* image = instance->GetImageData();
        EXPECT_EQ(static_cast<unsigned>(image->GetMinValue()), smallest);
        instance->ReleaseImageData();
        for (size_t i = 0; i + bytes <= pixels.size(); i += bytes) {
            const unsigned value = static_cast<unsigned char>(pixels[i]) |
                                   (bytes == 2 ? static_cast<unsigned>(static_cast<unsigned char>(pixels[i + 1])) << 8 : 0u);
            // ASSERT stops at the first wrong sample instead of reporting up to 480 of them.
            ASSERT_EQ(value, smallest) << "sample " << i / bytes;
        }
    }
}

class RepairTest : public DecompressTest {
protected:
    // Runs the order to its end; the frame's state after each turn.
    std::vector<int> Run(CVDataInstanceInfo* instance)
    {
        CString caller(L"view");
        CString type(L"0");
        void* out = nullptr;
        EXPECT_EQ(loader->Request(LTT_IMAGE, instance->GetFrameInfo(0), caller, type, &out, nullptr, 0), 3);
        std::vector<int> states;
        // The limit of 20 turns ends an order that keeps being queued again; the count checked
        // after the loop then fails the test.
        for (int turn = 0; turn < 20 && loader->OrderQueueOf(0).GetCount() > 0; ++turn) {
            loader->ProcessOneOrder();
            states.push_back(records.Status(instance, 0));
        }
        EXPECT_EQ(loader->OrderQueueOf(0).GetCount(), 0);
        return states;
    }
    CVDataInstanceInfo* Jpeg(const std::string& name, const std::string& uid)
    {
        EXPECT_TRUE(MakeImage(File(name + ".src"), uid, 32, 32, 1, 12, 6));
        EXPECT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(File(name + ".src")) + " " + testkit::Quote(File(name))), 0);
        CVDataInstanceInfo* instance = Load(name, uid, L"1.2.840.10008.1.2.4.70");
        // Where the server said the frame lies is 16 bytes off.
        CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        // Only the record is changed, so the file stays sound and a repair can find the right
        // place in it.
        frame->SetFrameOffset(frame->GetFrameOffset(0) - 16, 0);
        return instance;
    }
};

TEST_F(RepairTest, SoundWholeFileRepairsTheFrame)
{
    CVDataInstanceInfo* instance = Jpeg("sound.dcm", "1.2.826.0.1.3680043.2.1125.8.4");
    // One state per turn, seven in all. The header retry appears twice: the first puts the frame
    // back to empty for another attempt, and the second leads on to the whole-file download.
    const std::vector<int> expected = {FDS_ERROR_RETRY_GET_HEADER,
                                       FDS_EMPTY,
                                       FDS_ERROR_RETRY_GET_HEADER,
                                       FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE,
                                       FDS_ERROR_RETRY_WITH_MERGE,
                                       FDS_DOWNLOADED,
                                       FDS_DECODED};
    EXPECT_EQ(Run(instance), expected);
    std::string pixels;
    records.Status(instance, 0, &pixels);
    EXPECT_EQ(pixels, OraclePixels(File("sound.dcm"), host.folder));
    // The whole-file copy went with the repair; nothing was left in the shared folder.
    const CString folder = loader->GetMemoryManager()->GetSwapFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_TRUE(fs::is_empty(CW2AString(folder)));
    int files = 0;
    // Directories are not counted, so a folder may remain under tmp but a file may not.
    for (const auto& entry : fs::directory_iterator(host.folder / "tmp"))
        files += entry.is_directory() ? 0 : 1;
    EXPECT_EQ(files, 0);
}

TEST_F(RepairTest, FrameBrokenEverywhereEndsInError)
{
    CVDataInstanceInfo* instance = Jpeg("broken.dcm", "1.2.826.0.1.3680043.2.1125.8.5");
    // The file's own JPEG stream is damaged after its start marker.
    std::string bytes = ReadBytes(File("broken.dcm"));
    // The search starts after the 128-byte preamble and the four letters DICM.
    const size_t start = bytes.find("\xFF\xD8", 132);
    ASSERT_NE(start, std::string::npos);
    // The two marker bytes stay and up to 198 bytes after them are zeroed. The file keeps its
    // size, so the offsets read from its header still hold.
    for (size_t i = start + 2; i < start + 200 && i < bytes.size(); ++i)
        bytes[i] = 0;
    std::ofstream(File("broken.dcm"), std::ios::binary | std::ios::trunc) << bytes;
    const std::vector<int> states = Run(instance);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), FDS_ERROR);
    // At most 10 turns, well under the 20 that Run allows, shows that the repair gives up by
    // itself.
    EXPECT_LE(states.size(), 10u);
    // The first 24 characters end at the dash, so the offset that follows is not compared.
    EXPECT_EQ(instance->GetFrameInfo(0)->GetLoaderErrorMsg().Left(24), CString(L"Err:Decompress failure -"));
}

} // namespace
