// The loader: a study on disc loads in the background and on request through the worker into
// the pixel store, with the pixels DCMTK decodes, and is reported through the notifier; the
// request and cancel rules; the worker's queue priority, rotation and pending stage.
#include "LoaderStudy.h"

#include "api/host/IXCommonModule.h"
#include "api/host/XmlHelpers.h"
#include "base/BlockPool.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VHeaderReadAhead.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VMemoryManager.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace loaderstudy;

// The native syntax comes first, then the two coded ones. Tables below store these very pointers,
// and one check tells native from coded by comparing them, so entries should use the constant and
// not a literal of the same text.
constexpr const wchar_t* kExplicit = L"1.2.840.10008.1.2.1";
constexpr const wchar_t* kJpegLossless = L"1.2.840.10008.1.2.4.70";
constexpr const wchar_t* kRle = L"1.2.840.10008.1.2.5";

// The viewer module as the notifier delivers to it: the callers and kinds of the documents.
class ViewerModule : public IXCommonModule {
public:
    // Runs on the delivering side while the test thread waits. The document is taken apart before
    // the lock is held, so the lock covers just the two additions; both lists grow together, which
    // keeps entry n of callers and entry n of kinds about the same document.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id != 1002 || data == nullptr)
            return 0;
        // The copied smart pointer holds its own reference while the document is read.
        IXMLDOMDocumentPtr document = *static_cast<IXMLDOMDocumentPtr*>(data);
        CString caller;
        CString kind;
        GetNodeTextByXPath(document, L"//caller_id", caller);
        GetNodeTextByXPath(document, L"//notification_message_type", kind);
        std::lock_guard<std::mutex> hold(m_lock);
        callers.push_back(caller);
        kinds.push_back(kind);
        // Wakes WaitFor, which checks the count again under the lock.
        m_changed.notify_all();
        return 0;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    // Waits for a total of notices, whatever their kind. The condition is tested before sleeping,
    // so notices that came earlier count too; after 60 seconds the answer is false instead of a
    // hang.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return callers.size() >= count; });
    }
    size_t Count(const CString& kind)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<size_t>(std::count(kinds.begin(), kinds.end(), kind));
    }

    // Filled under m_lock from the delivering side, so code that reads them while the notifier is
    // running must go through WaitFor or Count.
    std::vector<CString> callers;
    std::vector<CString> kinds;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// Joins a loader to a fake viewer, a data manager with one current study and the records of that
// study. A test adds files to records, requests headers and frames, and then either starts the
// worker and waits with WaitSettled or serves the orders itself with ProcessOneOrder. The second
// way makes the order of events exact.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // Pretended memory figures with ample room, so that frames are not refused unless a test
        // lowers them.
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
        // The notifier delivers to the module under id 102, and the loader finds the current study
        // through the data manager under 5012. Both are cast to their interface first, since that
        // is the pointer the receiving side works with.
        host.SetGlobal(102, static_cast<IXCommonModule*>(&viewer));
        host.lookups.SetViewer(5012, static_cast<IVDataManager*>(&manager));
        manager.current = &records.study;
    }
    ~LoaderTest() override
    {
        // The loader goes first, while the records its orders point at and the viewer its notices
        // go to still exist; then the notifier, which must not outlive the viewer.
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
    fs::path File(const std::string& name) const { return host.folder / name; }
    // Returns the loader's own answer: 3 when the request is accepted or already satisfied, 0 when
    // it is refused. Without a table the loader chooses the steps itself; a table passed in must
    // end with a negative entry. A caller that does not want the image gets a local to receive it.
    int RequestFrame(CVDataFrameInfo* frame, const wchar_t* caller, void** out = nullptr, int kind = LTT_IMAGE,
                     const double* table = nullptr)
    {
        CString id(caller);
        CString type(L"0");
        void* image = nullptr;
        return loader->Request(kind, frame, id, type, out != nullptr ? out : &image, table, 0);
    }
    // Callers rely on the header being there when this returns: frame counts, offsets and sizes
    // are read straight afterwards, even with no worker started.
    int RequestHeader(CVDataInstanceInfo* instance)
    {
        CString id(L"header");
        CString type;
        void* header = nullptr;
        return loader->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1);
    }
    // Waits until the frame leaves the states on the way; the status it has then.
    int WaitSettled(CVDataInstanceInfo* instance, int frame)
    {
        // If the wait times out, the last status seen is returned, so the caller's comparison
        // fails and shows where the frame got stuck. A partly decoded frame does not count as
        // settled.
        int status = -1;
        testkit::WaitUntil([&] {
            status = records.Status(instance, frame);
            return status == FDS_DECODED || status == FDS_ERROR || status == FDS_ERROR_INSUFFICIENT_MEMORY;
        });
        return status;
    }

    // The loader is declared last because it is given pointers to the others; they have to be
    // there before it and after it.
    LoaderTestHost host;
    ViewerModule viewer;
    FakeDataManager manager;
    TestStudy records;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

TEST_F(LoaderTest, StudyOnDiscLoadsThroughTheWorkerWithDcmtkPixels)
{
    // Each file has its own seed, so pixels delivered to the wrong record would not match. The set
    // covers native, lossless JPEG and RLE data, 12 and 16 stored bits, and one file with two
    // frames.
    ASSERT_TRUE(MakeImage(File("mr1.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.1", 48, 64, 1, 12, 1));
    ASSERT_TRUE(MakeImage(File("mr2.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.2", 48, 64, 1, 12, 2));
    ASSERT_TRUE(MakeImage(File("src3.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.3", 32, 40, 1, 12, 3));
    ASSERT_TRUE(MakeImage(File("src4.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.4", 32, 40, 1, 16, 4));
    ASSERT_TRUE(MakeImage(File("mf5.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.5", 16, 24, 2, 12, 5));
    ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(File("src3.dcm")) + " " + testkit::Quote(File("jpeg3.dcm"))), 0);
    ASSERT_EQ(testkit::RunTool("dcmcrle " + testkit::Quote(File("src4.dcm")) + " " + testkit::Quote(File("rle4.dcm"))), 0);
    std::ofstream(File("junk.dcm")) << "this is no DICOM file at all, only text";

    struct Entry {
        std::string file;
        std::string uid;
        const wchar_t* syntax;
    } const images[] = {
        {"mr1.dcm", "1.2.826.0.1.3680043.2.1125.7.1.1", kExplicit},
        {"mr2.dcm", "1.2.826.0.1.3680043.2.1125.7.1.2", kExplicit},
        {"jpeg3.dcm", "1.2.826.0.1.3680043.2.1125.7.1.3", kJpegLossless},
        {"rle4.dcm", "1.2.826.0.1.3680043.2.1125.7.1.4", kRle},
        {"mf5.dcm", "1.2.826.0.1.3680043.2.1125.7.1.5", kExplicit},
    };
    std::vector<CVDataInstanceInfo*> instances;
    // The worker is not running yet, so these headers are read by the request itself on this
    // thread.
    for (const auto& image : images) {
        instances.push_back(records.Add(File(image.file), image.uid, image.syntax));
        EXPECT_EQ(RequestHeader(instances.back()), 3) << image.file;
    }
    EXPECT_EQ(instances[4]->GetFrameCount(), 2);
    // The server knows a missing file's attributes and frame size; of the junk file it knows
    // the size only.
    CDcmObject attributes;
    {
        // Reading stops at 0x7FE0000F, the last tag ahead of the pixel data element (7FE0,0010),
        // so only the header is taken.
        long stop = 0;
        auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
        ASSERT_EQ(attributes.Open(Wide(File("mr1.dcm").string())), DCM_SUCCESS);
        ASSERT_EQ(attributes.ReadFileUptoTag(*app, 0x7FE0000F, &stop), DCM_SUCCESS);
    }
    CVDataInstanceInfo* missing = records.Add(File("missing.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.8", kExplicit, &attributes);
    missing->GetFrameInfo(0)->SetFrameOffset(1000, 0);
    // 48 x 64 samples of two bytes are 6144 bytes, the size the file's one frame would have. With
    // geometry, offset and size known, the request has no reason to refuse; the absence shows when
    // the file is read.
    missing->GetFrameInfo(0)->SetFrameSize(6144, 0);
    CDcmObject known;
    CVDataInstanceInfo* junk = records.Add(File("junk.dcm"), "1.2.826.0.1.3680043.2.1125.7.1.9", kExplicit, &known);
    junk->GetFrameInfo(0)->SetFrameOffset(0, 0);
    junk->GetFrameInfo(0)->SetFrameSize(40, 0);

    ASSERT_EQ(loader->StartLoader(), 1);
    // Two views ask for frames while the worker and the notifier run.
    EXPECT_EQ(RequestFrame(instances[0]->GetFrameInfo(0), L"view1"), 3);
    EXPECT_EQ(RequestFrame(instances[2]->GetFrameInfo(0), L"view1"), 3);
    EXPECT_EQ(RequestFrame(instances[4]->GetFrameInfo(1), L"view2"), 3);
    EXPECT_EQ(RequestFrame(missing->GetFrameInfo(0), L"view2"), 3);
    // Refused at once, unlike the missing file: this one is there to be looked at and turns out
    // not to be DICOM. The frame is marked as failed all the same, which is checked below.
    EXPECT_EQ(RequestFrame(junk->GetFrameInfo(0), L"view2"), 0);
    // Frames that no view asked for, such as those of mr2.dcm and rle4.dcm and the first of
    // mf5.dcm, get loaded only because this fills the background queue.
    EXPECT_EQ(loader->StartLoading(), 1);

    for (size_t i = 0; i < instances.size(); ++i) {
        // The oracle holds the frames of a file one after the other. For mf5.dcm that is 1536
        // bytes, so each of its two frames is 16 x 24 x 2 = 768 bytes and frame 1 starts at 768.
        const std::string oracle = OraclePixels(File(images[i].file), host.folder);
        const size_t frameBytes = oracle.size() / static_cast<size_t>(instances[i]->GetFrameCount());
        for (int f = 0; f < instances[i]->GetFrameCount(); ++f) {
            ASSERT_EQ(WaitSettled(instances[i], f), FDS_DECODED) << images[i].file << " frame " << f;
            std::string pixels;
            records.Status(instances[i], f, &pixels);
            EXPECT_EQ(pixels, oracle.substr(frameBytes * static_cast<size_t>(f), frameBytes)) << images[i].file << " " << f;
        }
        // Native frames were read straight into the pixels' block; coded ones through a raw one.
        CLImage* store = instances[i]->GetImageData();
        // The flag is read under the frame's lock, and the image is given back afterwards: each
        // GetImageData needs its ReleaseImageData.
        const int inPlace = store->LockFrameData(0)->m_bRawInPixels;
        store->UnlockFrameData(0);
        instances[i]->ReleaseImageData();
        // Compares pointers, not text; it holds because the entries above were filled with the
        // constant itself.
        EXPECT_EQ(inPlace, images[i].syntax == kExplicit ? 1 : 0) << images[i].file;
    }
    EXPECT_EQ(WaitSettled(missing, 0), FDS_ERROR);
    EXPECT_STREQ(missing->GetFrameInfo(0)->GetLoaderErrorMsg().GetString(), L"Err:File not found");
    EXPECT_EQ(records.Status(junk, 0), FDS_ERROR);
    EXPECT_STREQ(junk->GetFrameInfo(0)->GetLoaderErrorMsg().GetString(), L"Non-DICOM image file");

    // Each requested frame is reported once to its view; the missing one as an error.
    ASSERT_TRUE(viewer.WaitFor(4));
    // Three loads and one error make up the four accepted requests. The exact counts also show
    // that neither the refused junk file nor the background loads were reported to a view by then.
    EXPECT_EQ(viewer.Count(L"NMT_ORD_INSTANCE_LOAD_INFO"), 3u);
    EXPECT_EQ(viewer.Count(L"NMT_ORD_INSTANCE_ERROR_INFO"), 1u);
    EXPECT_EQ(loader->StopLoader(), 1);
    // Stopping a loader that is already stopped is allowed and answers the same.
    EXPECT_EQ(loader->StopLoader(), 1);
}

// A file of any sample layout through dump2dcm: values from the generator, little endian.
bool MakeRaw(const fs::path& file, const std::string& sopUID, const std::vector<std::string>& attributes,
             const std::string& pixels, const std::string& options = "+te")
{
    // The samples go to a side file that the dump names after "=", so binary data need not be
    // written out as text.
    const fs::path raw = file.string() + ".pixels";
    std::ofstream(raw, std::ios::binary) << pixels;
    std::string dump;
    for (const std::string& line : attributes)
        dump += line + "\n";
    // These lines follow the caller's although their tags are lower; dump2dcm sorts the elements
    // by tag, so the order in the dump does not matter.
    dump += "(0008,0018) UI [" + sopUID + "]\n(0008,0016) UI =CTImageStorage\n";
    // OW holds two-byte words, so an odd number of bytes is declared as OB.
    dump += std::string("(7fe0,0010) ") + (pixels.size() % 2 == 0 ? "OW" : "OB") + " =" + raw.string() + "\n";
    std::ofstream(file.string() + ".dump") << dump;
    // True only if the tool succeeded. The default option writes explicit VR; callers pass +ti for
    // implicit VR, and -F to leave out the file meta information.
    return testkit::RunTool("dump2dcm " + options + " " + testkit::Quote(file.string() + ".dump") + " " +
                            testkit::Quote(file)) == 0;
}

TEST_F(LoaderTest, SignedColourBaselineAndBareFilesDecodeAsDcmtkDoes)
{
    std::mt19937 random(17);
    std::string signedPixels;
    for (int i = 0; i < 40 * 30; ++i) {
        // Values run from -2000 to 2000, so about half have the sign bit set; they are stored low
        // byte first. A decoder that took them as unsigned or swapped the bytes would not match.
        const short value = static_cast<short>(static_cast<int>(random() % 4001) - 2000);
        signedPixels += static_cast<char>(value & 0xFF);
        signedPixels += static_cast<char>((value >> 8) & 0xFF);
    }
    // The transfer syntax has to stay the first entry, because the implicit variant below replaces
    // element 0. The last line, Pixel Representation 1, is what declares the samples as signed.
    const std::vector<std::string> ct = {"(0002,0010) UI =LittleEndianExplicit", "(0008,0060) CS [CT]",
                                         "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]", "(0028,0010) US 30",
                                         "(0028,0011) US 40", "(0028,0100) US 16", "(0028,0101) US 16",
                                         "(0028,0102) US 15", "(0028,0103) US 1"};
    ASSERT_TRUE(MakeRaw(File("ct.dcm"), "1.2.826.0.1.3680043.2.1125.7.3.1", ct, signedPixels));
    // The same pixels in an implicit-VR file, whose pixel data element is laid out differently.
    std::vector<std::string> implicitCt = ct;
    implicitCt[0] = "(0002,0010) UI =LittleEndianImplicit";
    ASSERT_TRUE(MakeRaw(File("cti.dcm"), "1.2.826.0.1.3680043.2.1125.7.3.4", implicitCt, signedPixels, "+ti"));
    std::string rgb;
    // A row is 32 pixels of three bytes, so i / 96 is the row number. The pattern differs along
    // and across rows, which makes swapped colours or shifted rows visible.
    for (int i = 0; i < 32 * 24 * 3; ++i)
        rgb += static_cast<char>((i * 7 + (i / 96) * 13) & 0xFF);
    const std::vector<std::string> colour = {"(0002,0010) UI =LittleEndianExplicit", "(0008,0060) CS [OT]",
                                             "(0028,0002) US 3", "(0028,0004) CS [RGB]", "(0028,0006) US 0",
                                             "(0028,0010) US 24", "(0028,0011) US 32", "(0028,0100) US 8",
                                             "(0028,0101) US 8", "(0028,0102) US 7", "(0028,0103) US 0"};
    ASSERT_TRUE(MakeRaw(File("rgb.dcm"), "1.2.826.0.1.3680043.2.1125.7.3.2", colour, rgb));
    ASSERT_EQ(testkit::RunTool("dcmcjpeg +eb " + testkit::Quote(File("rgb.dcm")) + " " + testkit::Quote(File("rgbj.dcm"))), 0);
    // The JPEG file's data set rewritten in implicit VR under its own meta, as pydicom writes it.
    {
        std::ofstream script(File("implicit.py"));
        // The meta information is written in explicit VR and still names the JPEG syntax, while
        // the data set after it is implicit. Whoever reads the file cannot take the VR form from
        // the transfer syntax and has to find it in the data.
        script << "import sys, pydicom\n"
                  "from pydicom.filebase import DicomBytesIO\n"
                  "from pydicom.filewriter import write_dataset, write_file_meta_info\n"
                  "d = pydicom.dcmread(sys.argv[1])\n"
                  "body = DicomBytesIO(); body.is_little_endian = True; body.is_implicit_VR = True\n"
                  "write_dataset(body, d)\n"
                  "head = DicomBytesIO(); head.is_little_endian = True; head.is_implicit_VR = False\n"
                  "write_file_meta_info(head, d.file_meta, enforce_standard=False)\n"
                  "open(sys.argv[2], 'wb').write(bytes(128) + b'DICM' + head.getvalue() + body.getvalue())\n";
    }
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(File("implicit.py")) + " " +
                               testkit::Quote(File("rgbj.dcm")) + " " + testkit::Quote(File("rgbji.dcm"))), 0);
    std::string mono;
    for (int i = 0; i < 32 * 32; ++i)
        mono += static_cast<char>((i * 3 + (i / 32) * 5) & 0xFF);
    const std::vector<std::string> grey = {"(0008,0060) CS [MR]", "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]",
                                           "(0028,0010) US 32", "(0028,0011) US 32", "(0028,0100) US 8",
                                           "(0028,0101) US 8", "(0028,0102) US 7", "(0028,0103) US 0"};
    // Written without preamble and meta information, so nothing in the file states its transfer
    // syntax; it is given by the record added below.
    ASSERT_TRUE(MakeRaw(File("bare.dcm"), "1.2.826.0.1.3680043.2.1125.7.3.3", grey, mono, "-F +ti"));

    // The tolerance is the largest difference allowed per byte. Baseline JPEG is lossy and
    // decoders may round differently, so it gets 1; the native files must match exactly.
    struct Entry {
        std::string file;
        std::string uid;
        const wchar_t* syntax;
        int tolerance;
    } const images[] = {
        {"ct.dcm", "1.2.826.0.1.3680043.2.1125.7.3.1", kExplicit, 0},
        {"rgb.dcm", "1.2.826.0.1.3680043.2.1125.7.3.2", kExplicit, 0},
        {"rgbj.dcm", "1.2.826.0.1.3680043.2.1125.7.3.2", L"1.2.840.10008.1.2.4.50", 1},
        {"rgbji.dcm", "1.2.826.0.1.3680043.2.1125.7.3.2", L"1.2.840.10008.1.2.4.50", 1},
        {"bare.dcm", "1.2.826.0.1.3680043.2.1125.7.3.3", L"1.2.840.10008.1.2", 0},
        {"cti.dcm", "1.2.826.0.1.3680043.2.1125.7.3.4", L"1.2.840.10008.1.2", 0},
    };
    for (const auto& image : images) {
        CVDataInstanceInfo* instance = records.Add(File(image.file), image.uid, image.syntax);
        ASSERT_EQ(RequestHeader(instance), 3) << image.file;
        ASSERT_EQ(RequestFrame(instance->GetFrameInfo(0), L"view"), 3) << image.file;
        // No worker runs here, so the orders are served on this thread. Asserting each turn stops
        // the loop when a turn serves nothing, which would otherwise repeat without end.
        while (loader->OrderQueueOf(0).GetCount() > 0)
            ASSERT_EQ(loader->ProcessOneOrder(), 1);
        std::string pixels;
        ASSERT_EQ(records.Status(instance, 0, &pixels), FDS_DECODED) << image.file;
        // DCMTK does not read the rewritten file: its oracle is the JPEG file's.
        std::string oracle = OraclePixels(File(image.file == "rgbji.dcm" ? "rgbj.dcm" : image.file), host.folder);
        // For the bare file the generated bytes themselves are the reference.
        if (image.file == "bare.dcm")
            oracle = mono;
        // Equal sizes are asserted first because the loop below indexes both strings by the length
        // of one.
        ASSERT_EQ(pixels.size(), oracle.size()) << image.file;
        int worst = 0;
        // The bytes go through unsigned char because plain char may be signed: 255 would then read
        // as -1 and differ from 0 by 1 instead of 255, within the tolerance of the JPEG files.
        for (size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(static_cast<unsigned char>(pixels[i])) -
                                             static_cast<int>(static_cast<unsigned char>(oracle[i]))));
        EXPECT_LE(worst, image.tolerance) << image.file;
    }
}

// A Number of Frames that is no number: every frame the pixel data holds is loaded, the last
// as the file holds it.
TEST_F(LoaderTest, AFrameCountThatIsNoNumberLoadsEveryFrameThePixelDataHolds)
{
    // 450 bytes at 6 x 5 = 30 bytes a frame are 15 frames. The count in the file reads "1A", so a
    // parser that stops at the letter would see one frame; the 15 can come only from the length of
    // the pixel data.
    std::string pixels;
    for (int i = 0; i < 15 * 6 * 5; ++i)
        pixels += static_cast<char>((i * 11 + i / 30) & 0xFF);
    const std::vector<std::string> lines = {"(0002,0010) UI =LittleEndianExplicit", "(0008,0060) CS [OT]",
                                            "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]",
                                            "(0028,0008) IS [1A]", "(0028,0010) US 6", "(0028,0011) US 5",
                                            "(0028,0100) US 8", "(0028,0101) US 8", "(0028,0102) US 7",
                                            "(0028,0103) US 0"};
    ASSERT_TRUE(MakeRaw(File("count.dcm"), "1.2.826.0.1.3680043.2.1125.7.5.1", lines, pixels));
    CVDataInstanceInfo* instance = records.Add(File("count.dcm"), "1.2.826.0.1.3680043.2.1125.7.5.1", kExplicit);
    ASSERT_EQ(RequestHeader(instance), 3);
    while (loader->OrderQueueOf(0).GetCount() > 0)
        ASSERT_EQ(loader->ProcessOneOrder(), 1);
    ASSERT_EQ(instance->GetFrameCount(), 15);
    // The last frame is the telling one: it starts at 14 x 30 = 420 and ends exactly where the
    // pixel data ends.
    ASSERT_EQ(RequestFrame(instance->GetFrameInfo(14), L"view"), 3);
    while (loader->OrderQueueOf(0).GetCount() > 0)
        ASSERT_EQ(loader->ProcessOneOrder(), 1);
    std::string frame;
    ASSERT_EQ(records.Status(instance, 14, &frame), FDS_DECODED);
    EXPECT_EQ(frame, pixels.substr(14 * 30, 30));
}

// A Number of Frames is a claim: the frames the pixel data holds load, native or in fragments,
// and no record is made for a frame the file does not hold; dimensions past the pixel data fail
// the frame. The frames that load are the bytes the file holds for them.
TEST_F(LoaderTest, AFrameCountThatLiesLoadsWhatThePixelDataHolds)
{
    // A case with 0 frames has dimensions no frame in the file can fill: 6000 x 5000 needs
    // 30000000 bytes where 30 are held. One record is still expected for it, and it is that frame
    // which fails.
    struct Case {
        const char* name;
        int rows;
        int columns;
        int frames;            // that the pixel data holds
        const char* declared;  // Number of Frames
        bool rle;
        int expectedFrames;
        int lastStatus;  // of the last frame: decoded, or refused
    } const cases[] = {
        {"million", 6, 5, 1, "1000000", false, 1, FDS_DECODED},
        {"two-billion", 6, 5, 1, "2000000000", false, 1, FDS_DECODED},
        {"three-of-a-million", 6, 5, 3, "1000000", false, 3, FDS_DECODED},
        {"fragments", 6, 5, 2, "1000000", true, 2, FDS_DECODED},
        {"rows-past-the-data", 6000, 5000, 0, "1", false, 1, FDS_ERROR},
        {"rows-and-count-past-the-data", 6000, 5000, 0, "1000000", false, 1, FDS_ERROR},
    };
    // The index goes into the UID and into the pixel values, so no case can pass with another's
    // data.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uid = "1.2.826.0.1.3680043.2.1125.7.6." + std::to_string(++index);
        // Pixels of 30 bytes a frame; the impossible dimensions keep a frame of those.
        const int held = std::max(c.frames, 1);
        std::string pixels;
        for (int i = 0; i < 30 * held; ++i)
            pixels += static_cast<char>((i * 13 + index) & 0xFF);
        // The first version of the file states the count it really holds, so that the tools accept
        // it and dcmcrle codes each frame properly. The false count is put in afterwards.
        const std::vector<std::string> lines = {
            "(0002,0010) UI =LittleEndianExplicit", "(0008,0060) CS [OT]", "(0028,0002) US 1",
            "(0028,0004) CS [MONOCHROME2]", "(0028,0008) IS [" + std::to_string(held) + "]",
            "(0028,0010) US " + std::to_string(c.rows), "(0028,0011) US " + std::to_string(c.columns),
            "(0028,0100) US 8", "(0028,0101) US 8", "(0028,0102) US 7", "(0028,0103) US 0"};
        const fs::path honest = File(std::string(c.name) + "-honest.dcm");
        ASSERT_TRUE(MakeRaw(honest, uid, lines, pixels));
        const fs::path file = File(std::string(c.name) + ".dcm");
        if (c.rle)
            ASSERT_EQ(testkit::RunTool("dcmcrle " + testkit::Quote(honest) + " " + testkit::Quote(file)), 0);
        else
            fs::copy_file(honest, file);
        // Changes the one element in place. In the "fragments" case the two coded frames are
        // already in the file by now, so the loader must count what is there rather than believe
        // 1000000.
        ASSERT_EQ(testkit::RunTool("dcmodify -nb -ie -m \"(0028,0008)=" + std::string(c.declared) + "\" " +
                                   testkit::Quote(file)),
                  0);
        CVDataInstanceInfo* instance = records.Add(file, uid, c.rle ? kRle : kExplicit);
        ASSERT_EQ(RequestHeader(instance), 3);
        while (loader->OrderQueueOf(0).GetCount() > 0)
            ASSERT_EQ(loader->ProcessOneOrder(), 1);
        // For the native cases the count follows from the bytes: 90 held bytes at 30 a frame are 3
        // frames, whatever the file declares.
        EXPECT_EQ(instance->GetFrameCount(), c.expectedFrames);
        // The index one past the last frame gives null, which shows that no surplus record was
        // made for the declared frames.
        EXPECT_EQ(instance->GetFrameInfo(c.expectedFrames), nullptr);
        const int last = c.expectedFrames - 1;
        // The answer is kept and not asserted yet, since an impossible frame may be turned down
        // here or fail later when read.
        const int requested = RequestFrame(instance->GetFrameInfo(last), L"view");
        while (loader->OrderQueueOf(0).GetCount() > 0)
            ASSERT_EQ(loader->ProcessOneOrder(), 1);
        std::string frame;
        if (c.lastStatus == FDS_DECODED) {
            ASSERT_EQ(requested, 3);
            ASSERT_EQ(records.Status(instance, last, &frame), FDS_DECODED);
            // Frame n starts at n x 30 of the generated pixels, so a frame read from a wrong place
            // is caught.
            EXPECT_EQ(frame, pixels.substr(static_cast<size_t>(last) * 30, 30));
        } else {
            // Refused at the request, or failed when read.
            EXPECT_TRUE(requested == 0 || records.Status(instance, last) == FDS_ERROR) << requested;
        }
    }
}

// The header of a local file is first read up to the first bytes that look like the pixel data
// element: where they lie inside a value or in an icon's sequence, or past the first KiB, the
// whole header is read all the same.
TEST_F(LoaderTest, HeadersReadWholeWhereThePixelDataTagShowsEarlierOrLater)
{
    std::string pixels;
    for (int i = 0; i < 6 * 5; ++i)
        pixels += static_cast<char>((i * 7 + 3) & 0xFF);
    // 6000 bytes are enough to push everything after them well past the first KiB.
    std::ofstream(File("filler.bin"), std::ios::binary) << std::string(6000, '\x5A');
    // The last line, (2050,0020), is the probe: its tag sorts after the private, image and icon
    // groups and before the pixel data. It can be found only if reading went on past whatever
    // looked like the pixel data element earlier.
    const std::vector<std::string> common = {"(0002,0010) UI =LittleEndianExplicit", "(0008,0060) CS [OT]",
                                             "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]",
                                             "(0028,0010) US 6", "(0028,0011) US 5", "(0028,0100) US 8",
                                             "(0028,0101) US 8", "(0028,0102) US 7", "(0028,0103) US 0",
                                             "(2050,0020) CS [IDENTITY]"};
    // "decoy" hides look-alike bytes in a private value, "icon" nests a real pixel data element in
    // a sequence, and "long" moves the element beyond the first read. "plain" is the control, with
    // none of these.
    const struct {
        const char* name;
        std::vector<std::string> extra;
    } cases[] = {
        {"plain", {}},
        {"decoy", {"(0009,0010) LO [DECOY]", "(0009,1001) OB 11\\e0\\7f\\10\\00\\4f\\57\\00\\00\\08\\00\\00"}},
        {"icon",
         {"(0088,0200) SQ (Sequence with undefined length)", "(fffe,e000) na (Item with undefined length)",
          "(0028,0010) US 2", "(0028,0011) US 2", "(7fe0,0010) OB 01\\02\\03\\04",
          "(fffe,e00d) na (ItemDelimitationItem)", "(fffe,e0dd) na (SequenceDelimitationItem)"}},
        {"long", {"(0009,0010) LO [FILLER]", "(0009,1002) OB =" + File("filler.bin").string()}},
    };
    int serial = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string uid = "1.2.826.0.1.3680043.2.1125.7.8." + std::to_string(++serial);
        std::vector<std::string> lines = common;
        lines.insert(lines.end(), each.extra.begin(), each.extra.end());
        const fs::path file = File(std::string(each.name) + ".dcm");
        ASSERT_TRUE(MakeRaw(file, uid, lines, pixels));
        CVDataInstanceInfo* instance = records.Add(file, uid, kExplicit);
        ASSERT_EQ(RequestHeader(instance), 3);
        CString shape;
        CLImage* image = instance->GetImageData();
        // -1 tells an image or header that is not there from a header in which the tag was not
        // found.
        const int found = image != nullptr && image->GetDcmObject() != nullptr
                              ? image->GetDcmObject()->GetValue(0x20500020, shape)
                              : -1;
        instance->ReleaseImageData();
        EXPECT_EQ(found, DCM_SUCCESS);
        EXPECT_STREQ(shape.Trim().GetString(), L"IDENTITY");
        ASSERT_EQ(RequestFrame(instance->GetFrameInfo(0), L"view"), 3);
        while (loader->OrderQueueOf(0).GetCount() > 0)
            ASSERT_EQ(loader->ProcessOneOrder(), 1);
        std::string frame;
        EXPECT_EQ(records.Status(instance, 0, &frame), FDS_DECODED);
        // The icon carries four bytes of its own under the same tag, so equality also proves that
        // the outer pixel data was taken.
        EXPECT_EQ(frame, pixels);
    }
}

// A record that knows no image size yet (an archive's XML record) takes its frames' sizes from
// the header: the same field for field whether a read-ahead thread read the header or the
// request read it itself, and as large as the header's geometry makes a decoded frame.
TEST_F(LoaderTest, FramesOfAHeaderReadAheadAreSizedAsOfAHeaderReadOnRequest)
{
    // The geometries give decoded frames of 30, 56, 60 and 48 bytes, the last one three times.
    // Between them they vary the sample count, the sample width and the frame count, the factors
    // of the size.
    const struct {
        const char* name;
        int rows;
        int columns;
        int samples;
        int bits;
        int frames;
    } cases[] = {
        {"mono8", 6, 5, 1, 8, 1}, {"mono16", 7, 4, 1, 16, 1}, {"rgb", 4, 5, 3, 8, 1}, {"frames", 4, 6, 1, 16, 3},
    };
    // The five values the loader works out per frame; the defaulted operator compares them all, so
    // a field added here joins the comparison by itself.
    struct Sizes {
        DWORD pixels, raw, offset, secondBuffer, fileFrame;
        bool operator==(const Sizes&) const = default;
    };
    // Copies the sizes out under each frame's lock. Without an image the list is empty, which the
    // check on its length turns into a failure.
    const auto sizesOf = [](CVDataInstanceInfo* instance) {
        std::vector<Sizes> sizes;
        CLImage* image = instance->GetImageData();
        for (int f = 0; image != nullptr && f < image->GetFrameDataCount(); ++f) {
            const CLData* data = image->LockFrameData(f);
            sizes.push_back({data->m_nPixelLength, data->m_nRawSize, data->m_nFrameOffset, data->m_nSecondBufferLength,
                             data->m_nFileFrameSize});
            image->UnlockFrameData(f);
        }
        instance->ReleaseImageData();
        return sizes;
    };
    int serial = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int bytes = each.bits / 8;
        const DWORD decoded = static_cast<DWORD>(each.rows * each.columns * each.samples * bytes);
        std::vector<std::string> lines = {
            "(0002,0010) UI =LittleEndianExplicit",
            "(0008,0060) CS [OT]",
            "(0028,0002) US " + std::to_string(each.samples),
            each.samples == 3 ? "(0028,0004) CS [RGB]" : "(0028,0004) CS [MONOCHROME2]",
            "(0028,0010) US " + std::to_string(each.rows),
            "(0028,0011) US " + std::to_string(each.columns),
            "(0028,0100) US " + std::to_string(each.bits),
            "(0028,0101) US " + std::to_string(each.bits),
            "(0028,0102) US " + std::to_string(each.bits - 1),
            "(0028,0103) US 0",
        };
        // Planar Configuration is needed once there is more than one sample per pixel.
        if (each.samples == 3)
            lines.push_back("(0028,0006) US 0");
        if (each.frames > 1)
            lines.push_back("(0028,0008) IS [" + std::to_string(each.frames) + "]");
        std::string pixels;
        for (DWORD i = 0; i < decoded * static_cast<DWORD>(each.frames); ++i)
            pixels += static_cast<char>((i * 11 + 5) & 0xFF);
        const fs::path file = File(std::string(each.name) + ".dcm");
        const std::string uid = "1.2.826.0.1.3680043.2.1125.7.9." + std::to_string(++serial);
        ASSERT_TRUE(MakeRaw(file, uid, lines, pixels));
        // An empty attribute object makes Add skip reading the file, so both records start without
        // geometry; with none passed, Add would read the header itself.
        CDcmObject none;
        CVDataInstanceInfo* ahead = records.Add(file, uid + ".1", kExplicit, &none);
        CVDataInstanceInfo* asked = records.Add(file, uid + ".2", kExplicit, &none);
        ASSERT_EQ(ahead->GetImageSize().cx, 0) << "the record starts without the header's geometry";

        // The sequence matters: the read-ahead has to be finished before the first record asks, so
        // that its header comes from there, and has to be ended before the second asks, so that
        // this one reads the file itself.
        loader->BeginHeaderReadAhead({Wide(file.string())});
        const std::shared_ptr<CVHeaderReadAhead> reading = loader->HeaderReadAhead();
        ASSERT_NE(reading, nullptr);
        ASSERT_TRUE(testkit::WaitUntil([&] { return reading->Finished(); }));
        ASSERT_EQ(RequestHeader(ahead), 3);
        loader->EndHeaderReadAhead();
        ASSERT_EQ(RequestHeader(asked), 3);

        const std::vector<Sizes> fromAhead = sizesOf(ahead);
        const std::vector<Sizes> onRequest = sizesOf(asked);
        ASSERT_EQ(fromAhead.size(), static_cast<size_t>(each.frames));
        EXPECT_TRUE(fromAhead == onRequest);
        // The pixel data is the last element and its length is even in each case, so no padding
        // byte follows: the first frame starts at the file size less the bytes of all frames.
        const DWORD start = static_cast<DWORD>(fs::file_size(file)) - decoded * static_cast<DWORD>(each.frames);
        for (int f = 0; f < each.frames; ++f) {
            EXPECT_EQ(fromAhead[f].pixels, decoded) << "frame " << f;
            EXPECT_EQ(fromAhead[f].raw, decoded) << "frame " << f;
            EXPECT_EQ(fromAhead[f].offset, start + decoded * static_cast<DWORD>(f)) << "frame " << f;
        }
    }
}

// The records of an enhanced CT or MR file split by frame: the first frame's record reads the
// file's header with its bytes and keeps it for the others, which read only their own range
// and take that header as theirs.
TEST_F(LoaderTest, EnhancedFramesTakeTheHeaderOfTheirFirstFrame)
{
    // The two SOP classes are Enhanced CT and Enhanced MR Image Storage.
    struct Kind {
        const char* sopClass;
        const char* modality;
        const char* uid;
    } const kinds[] = {
        {"1.2.840.10008.5.1.4.1.1.2.1", "CT", "1.2.826.0.1.3680043.2.1125.7.6.1"},
        {"1.2.840.10008.5.1.4.1.1.4.1", "MR", "1.2.826.0.1.3680043.2.1125.7.6.2"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.modality);
        EnhancedFile enhanced;
        const fs::path file = File(std::string("enhanced-") + kind.modality + ".dcm");
        // Three frames of 16 x 20 samples at two bytes, so 640 bytes each; frame f lies at the
        // pixel offset plus f x 640.
        ASSERT_TRUE(MakeEnhancedFile(file, kind.uid, kind.sopClass, kind.modality, 3, 21, &enhanced));
        const std::vector<CVDataInstanceInfo*> split =
            AddEnhancedFrames(records, enhanced, kind.uid, 3, Wide(file.string()), false);
        ASSERT_EQ(split.size(), 3u);
        // Each request is served to the end before the next is made, so the first record has its
        // header before the others need it.
        for (CVDataInstanceInfo* instance : split) {
            EXPECT_EQ(RequestFrame(instance->GetFrameInfo(0), L"view1"), 3);
            for (int turn = 0; turn < 10 && loader->OrderQueueOf(0).GetCount() > 0; ++turn)
                loader->ProcessOneOrder();
        }
        const std::string oracle = OraclePixels(file, host.folder);
        ASSERT_EQ(oracle.size(), enhanced.frameSize * 3);
        // Taken from the first record. The comparison of pointers below shows that the others use
        // this very object and not an equal copy.
        CDcmObject* shared = split[0]->ViewState().GetObjHeaderForEnhancedCRMR();
        ASSERT_NE(shared, nullptr);
        for (size_t f = 0; f < split.size(); ++f) {
            std::string pixels;
            EXPECT_EQ(records.Status(split[f], 0, &pixels), FDS_DECODED) << f;
            EXPECT_EQ(pixels, oracle.substr(f * enhanced.frameSize, enhanced.frameSize)) << f;
            EXPECT_EQ(split[f]->Identity().IsInfoUpdatedFromHeader(), 1) << f;
            // The header shared by the records speaks of three frames, yet each record must go on
            // standing for one.
            EXPECT_EQ(split[f]->GetFrameCount(), 1) << f;
            CLImage* image = split[f]->GetImageData();
            EXPECT_EQ(image->GetDcmObject(), shared) << f;
            split[f]->ReleaseImageData();
        }
    }
}

// Starts from two files whose headers are read: a with three frames of 8192 bytes and b with one
// small frame. Most tests leave the worker off and serve orders by hand, so the queues can be
// inspected between steps. As the tests use them, queue 0 holds requested frames, 1 the pending
// stage, 2 pre-loading and 3 the background pass.
class LoaderRulesTest : public LoaderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeImage(File("a.dcm"), "1.2.826.0.1.3680043.2.1125.7.2.1", 64, 64, 3, 12, 7));
        ASSERT_TRUE(MakeImage(File("b.dcm"), "1.2.826.0.1.3680043.2.1125.7.2.2", 16, 16, 1, 12, 8));
        a = records.Add(File("a.dcm"), "1.2.826.0.1.3680043.2.1125.7.2.1", kExplicit);
        b = records.Add(File("b.dcm"), "1.2.826.0.1.3680043.2.1125.7.2.2", kExplicit);
        ASSERT_EQ(RequestHeader(a), 3);
        ASSERT_EQ(RequestHeader(b), 3);
    }
    int Count(int queue) { return loader->OrderQueueOf(queue).GetCount(); }
    CVLoader::OrderPtr Head(int queue) { return loader->OrderQueueOf(queue).GetAt(0); }
    // Puts a frame into a state without loading it, so the rules for that state can be tried
    // alone; it needs an image, which the header request in SetUp provided.
    void SetStatus(CVDataInstanceInfo* instance, int frame, int status)
    {
        CLImage* image = instance->GetImageData();
        image->LockFrameData(frame)->m_nState = status;
        image->UnlockFrameData(frame);
        instance->ReleaseImageData();
    }

    CVDataInstanceInfo* a = nullptr;
    CVDataInstanceInfo* b = nullptr;
};

TEST_F(LoaderRulesTest, RequestsMergeAnswerAtOnceAndHonourTheShiftDelay)
{
    // A second caller joins the queued order.
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(0), L"view1"), 3);
    // The same frame is asked for again, so the order gains a caller and the queue does not grow.
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(0), L"view2"), 3);
    ASSERT_EQ(Count(0), 1);
    {
        CVLoader::OrderPtr head = Head(0);
        // The number is taken before Unlock, so the list is not looked at once the order is open
        // to others again.
        const INT_PTR callers = head->GetCallerIDs().GetSize();
        head->Unlock();
        EXPECT_EQ(callers, 2);
    }
    // A decoded frame comes back with its image; nothing is queued for it.
    SetStatus(a, 1, FDS_DECODED);
    void* image = nullptr;
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(1), L"view1", &image), 3);
    // The caller gets the record's own image, not a copy.
    EXPECT_EQ(image, a->ViewState().GetImageData3DWS());
    EXPECT_EQ(Count(0), 1);
    // With the shift delay a partly decoded frame is answered as it is.
    SetStatus(a, 2, FDS_PARTIAL_DECODED);
    host.info.shiftDelay = 1;
    // Cleared again, so that the check after the request proves this call supplied the image.
    image = nullptr;
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(2), L"view1", &image), 3);
    EXPECT_NE(image, nullptr);
    EXPECT_EQ(Count(0), 1);
    host.info.shiftDelay = 0;
    // Cancel kind 3 for one of the two callers keeps the order for the other.
    CVDataFrameInfo* frames[] = {a->GetFrameInfo(0)};
    // Frames and callers are matched by index and count gives their number: here the one pair,
    // frame 0 and view1.
    CString callers[] = {L"view1"};
    int count = 1;
    EXPECT_EQ(loader->CancelOrders(3, frames, callers, &count), 1);
    ASSERT_EQ(Count(0), 1);
    {
        CVLoader::OrderPtr head = Head(0);
        // The callers are taken before Unlock and checked afterwards, so a failing assertion does
        // not leave the order locked.
        const CStringArray callerIds = head->GetCallerIDs();
        head->Unlock();
        ASSERT_EQ(callerIds.GetSize(), 1);
        EXPECT_STREQ(callerIds[0].GetString(), L"view2");
    }
    // Without a site profile nothing is requested.
    host.SetGlobal(1014, nullptr);
    EXPECT_EQ(RequestFrame(b->GetFrameInfo(0), L"view1"), 0);
}

TEST_F(LoaderRulesTest, SeriesCancelRemovesThatSeriesOrders)
{
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(0), L"view1"), 3);
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(1), L"view2"), 3);
    EXPECT_EQ(loader->StartLoading(), 1);
    // Three frames of a and one of b. The two frames already requested are queued here as well.
    EXPECT_EQ(Count(3), 4);
    // One caller's orders of the series go; the other's stay.
    CString caller(L"view1");
    // Kind 6 with a caller name removes view1's order and leaves view2's in queue 0.
    EXPECT_EQ(loader->CancelOrders(6, records.series, &caller, nullptr), 1);
    EXPECT_EQ(Count(0), 1);
    // Every caller: the series' queued frame orders all go (what the memory manager asks).
    EXPECT_EQ(loader->CancelOrders(7, records.series, nullptr, nullptr), 1);
    EXPECT_EQ(Count(0), 0);
    // Kind 7 reaches the background queue as well as the requested frames.
    EXPECT_EQ(Count(3), 0);
    // With nothing left to remove the answer is 0, as it is for a missing series.
    EXPECT_EQ(loader->CancelOrders(7, records.series, nullptr, nullptr), 0);
    EXPECT_EQ(loader->CancelOrders(6, nullptr, nullptr, nullptr), 0);
    // Cancelling must leave the loader running: a loader left paused would serve no later request.
    EXPECT_EQ(loader->GetPauseState(), CVLoader::kRunning);
}

TEST_F(LoaderRulesTest, BackgroundQueuesFillOnceAndStopLoadingWaitsForTheWorker)
{
    EXPECT_EQ(loader->StartLoading(), 1);
    EXPECT_EQ(loader->StartLoading(), 1);
    // The second call finds the frames queued already and adds none, so the count stays at four
    // instead of eight.
    EXPECT_EQ(Count(3), 4);
    manager.current = nullptr;
    // Without a current study there is nothing to fill the queue from.
    EXPECT_EQ(loader->StartLoading(), 0);
    manager.current = &records.study;

    ASSERT_EQ(loader->StartLoader(), 1);
    // Returns after the queues are emptied and the loader is paused, even though the worker may
    // have been busy with one of the four orders. Had the worker still been serving, the counts
    // below could change while they are read.
    EXPECT_EQ(loader->StopLoading(), 1);
    for (int q = 0; q < 5; ++q)
        EXPECT_EQ(Count(q), 0) << q;
    EXPECT_EQ(loader->GetPauseState(), CVLoader::kPaused);
    // Nothing is served until loading resumes.
    EXPECT_EQ(RequestFrame(b->GetFrameInfo(0), L"view1"), 3);
    // The worker is running, only paused; the short wait gives it time to take the order if the
    // pause did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Count(0), 1);
    // The order queued during the pause is kept and served now, without a new request.
    EXPECT_EQ(loader->ResumeLoading(), 1);
    EXPECT_EQ(WaitSettled(b, 0), FDS_DECODED);
    loader->StopLoader();
}

TEST_F(LoaderRulesTest, RequestPreStopsAtTheFirstFrameWithoutMemory)
{
    // The second frame's buffers cannot be had in the background budget.
    CVDataFrameInfo* frames[] = {a->GetFrameInfo(0), b->GetFrameInfo(0), a->GetFrameInfo(1)};
    {
        CLImage* image = b->GetImageData();
        // 0x40000000 is 1 GiB. Just the recorded length is raised, not the file, so it is the
        // allocation for this frame that fails.
        image->LockFrameData(0)->m_nPixelLength = 0x40000000;
        image->UnlockFrameData(0);
        b->ReleaseImageData();
    }
    SetMachineMemory(16ull << 30, 1ull << 30);
    // The frame after the oversized one would fit, yet it is not queued: pre-loading stops at the
    // first failure rather than skipping it, so one order remains.
    loader->RequestPre(reinterpret_cast<void**>(frames), 3);
    ASSERT_EQ(Count(2), 1);
    EXPECT_EQ(Head(2)->GetKind(), LTT_PRELOAD);
    EXPECT_EQ(Head(2)->GetFrame(), a->GetFrameInfo(0));
}

// Pre-loaded frames get their blocks on the requesting (GUI) thread, but their pages only on
// the worker, right before it reads them; read and decoded, they hold DCMTK's pixels and are no
// longer counted as promised.
TEST_F(LoaderRulesTest, PreloadedFramesTakeTheirPagesOnTheWorker)
{
    // Three frames of 64 x 64 samples at two bytes are 24576 bytes in all.
    const std::string oracle = OraclePixels(File("a.dcm"), host.folder);
    const size_t frameSize = 64 * 64 * 2;
    ASSERT_EQ(oracle.size(), frameSize * 3);
    CBlockPool& pool = CBlockPool::Process();
    // The pool belongs to the whole process, so the test works with the change from this value and
    // not with an absolute number.
    const std::size_t unfilled = pool.Unfilled();
    CVDataFrameInfo* frames[] = {a->GetFrameInfo(0), a->GetFrameInfo(1), a->GetFrameInfo(2)};
    loader->RequestPre(reinterpret_cast<void**>(frames), 3);
    // The address is used after the frame is unlocked; that works because no worker runs in this
    // test to move or free the block meanwhile.
    const auto block = [this](int f) {
        CLImage* image = a->GetImageData();
        BYTE* pixels = image->LockFrameData(f)->m_pPixels;
        image->UnlockFrameData(f);
        a->ReleaseImageData();
        return pixels;
    };
    for (int f = 0; f < 3; ++f) {
        ASSERT_NE(block(f), nullptr) << f;
        // The block is assigned but untouched, so no page of it is in memory yet; the requesting
        // thread has not paid for it.
        EXPECT_EQ(ResidentPages(block(f), frameSize), 0u) << f;
    }
    // The three promised frames, 3 x 8192 = 24576 bytes, have to show up as assigned but not
    // filled.
    EXPECT_GE(pool.Unfilled(), unfilled + 3 * frameSize);
    for (int turn = 0; turn < 20 && Count(2) > 0; ++turn)
        ASSERT_EQ(loader->ProcessOneOrder(), 1) << turn;
    for (int f = 0; f < 3; ++f) {
        std::string pixels;
        EXPECT_EQ(records.Status(a, f, &pixels), FDS_DECODED) << f;
        EXPECT_EQ(pixels, oracle.substr(frameSize * static_cast<size_t>(f), frameSize)) << f;
        // After loading, each page of the frame is resident.
        EXPECT_EQ(ResidentPages(block(f), frameSize), PagesOf(frameSize)) << f;
    }
    // Back at the starting value: a frame still counted as promised after its pages were filled
    // would make memory look shorter than it is.
    EXPECT_EQ(pool.Unfilled(), unfilled);
}

TEST_F(LoaderRulesTest, MemoryCheckReadsADeficitAsShort)
{
    CVDataSeriesInfo* list[] = {records.series};
    EXPECT_EQ(loader->CheckMemoryForLoading(0, list, 1, 0), 1);
    // 1 GiB past the process's limit: in 32 bits unsigned this read as plenty.
    host.info.budget = 1.0;
    // The process is given 2 GiB in use against a budget of 1, a deficit of 1 GiB. Taken in bytes,
    // -1073741824 turns into 3221225472 in 32 unsigned bits, so the sign must survive the
    // calculation.
    SetMachineMemory(16ull << 30, 8ull << 30, 1ull << 46, 2ull << 30);
    EXPECT_EQ(loader->CheckMemoryForLoading(0, list, 1, 0), 2);
    EXPECT_EQ(loader->CheckMemoryForLoading(0, list, 1, 2), 2);
    // In this kind the series is named by text, study UID and series UID joined by "@". A known
    // key gives an answer about memory, while an unknown one gives 0.
    CString key = L"1.2.826.0.1.3680043.2.1125.7@1.2.826.0.1.3680043.2.1125.7.1";
    EXPECT_EQ(loader->CheckMemoryForLoading(2, &key, 1, 0), 4);
    CString unknown = L"1.2.3@4.5.6";
    EXPECT_EQ(loader->CheckMemoryForLoading(2, &unknown, 1, 0), 0);
    // Starts with a value that is not null, so the last check proves that a refused request clears
    // the pointer.
    void* volume = reinterpret_cast<void*>(1);
    CString caller;
    CString id;
    EXPECT_EQ(loader->Request3D(records.series, caller, id, &volume, CString(), CString()), 0);
    EXPECT_EQ(volume, nullptr);
}

TEST_F(LoaderRulesTest, WorkerServesQueuesInPriorityAndRotatesSteps)
{
    // Only the pending stage holds an order: nothing to serve.
    {
        // An order placed directly in queue 1, with no partner in another queue.
        CVLoader::OrderPtr parked(new CVLoadOrder);
        parked->SetKind(LTT_PENDING_IMAGE);
        parked->SetTarget(a->GetFrameInfo(2));
        loader->OrderQueueOf(1).Put(parked);
    }
    EXPECT_EQ(loader->ProcessOneOrder(), 0);
    // Removed so that the parked order does not take part in the counts that follow.
    loader->OrderQueueOf(1).RemoveAll();

    // The background and pre-loading queues are filled before the requested frames, so arrival
    // order alone would serve them first; only priority puts queue 0 ahead.
    EXPECT_EQ(loader->StartLoading(), 1);
    CVDataFrameInfo* pre[] = {b->GetFrameInfo(0)};
    loader->RequestPre(reinterpret_cast<void**>(pre), 1);
    // Three steps of each of two frames: every frame gets its next step in turn.
    const double steps[] = {0.5, 0.75, 1.0, -1.0};
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(0), L"view1", nullptr, LTT_IMAGE, steps), 3);
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(1), L"view1", nullptr, LTT_IMAGE, steps), 3);
    // The head is noted before each turn because the turn may move that order or remove it.
    std::vector<CVDataFrameInfo*> served;
    while (Count(0) > 0) {
        served.push_back(Head(0)->GetFrame());
        ASSERT_EQ(loader->ProcessOneOrder(), 1);
    }
    // An order with steps left goes behind the others of its queue, so two frames of three steps
    // alternate over six turns. Without rotation frame 0 would be complete before frame 1 got its
    // first bytes.
    const std::vector<CVDataFrameInfo*> expected = {a->GetFrameInfo(0), a->GetFrameInfo(1), a->GetFrameInfo(0),
                                                    a->GetFrameInfo(1), a->GetFrameInfo(0), a->GetFrameInfo(1)};
    EXPECT_EQ(served, expected);
    EXPECT_EQ(records.Status(a, 0), FDS_DECODED);
    // Then the pre-loading, then the background queue.
    EXPECT_EQ(Count(2), 1);
    ASSERT_EQ(loader->ProcessOneOrder(), 1);
    EXPECT_EQ(Count(2), 0);
    // The background pass: an order whose frame is already in memory reads nothing, which the
    // worker's answer says so that it takes no pause after it; one that reads says 1.
    int found = 0;
    int read = 0;
    while (Count(3) > 0) {
        CVDataFrameInfo* head = Head(3)->GetFrame();
        // Looked up before the turn, because afterwards the frame is decoded either way.
        const bool in = records.Status(head->GetParentInstance(), head->GetFrameIndex()) == FDS_DECODED;
        const int background = Count(3);
        ASSERT_EQ(loader->ProcessOneOrder(), in ? CVLoader::kOrderFoundLoaded : 1);
        EXPECT_EQ(Count(3), background - 1);
        // Frames 0 and 1 of a were loaded above and its third was not, so both kinds of turn
        // occur; the two checks after the loop make sure neither kind was left untested.
        ++(in ? found : read);
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(read, 0);
}

TEST_F(LoaderRulesTest, StepwiseLocalReadsAssembleTheFrameDcmtkDecodes)
{
    // Each step's bytes go after those of the steps before, at boundaries of no round size.
    const std::string oracle = OraclePixels(File("a.dcm"), host.folder);
    const size_t frameSize = 64 * 64 * 2;
    ASSERT_EQ(oracle.size(), frameSize * 3);
    // 0.13 of 8192 is 1064.96, so the boundaries need rounding. The end of one step and the start
    // of the next must be rounded alike, or a byte would be lost or read twice.
    const double steps[] = {0.13, 0.57, 0.9, 1.0, -1.0};
    // Frames after the first are used, so each step has to add the frame's offset in the file to
    // its own.
    for (const int f : {1, 2}) {
        EXPECT_EQ(RequestFrame(a->GetFrameInfo(f), L"view1", nullptr, LTT_IMAGE, steps), 3) << f;
        for (int turn = 0; turn < 20 && Count(0) > 0; ++turn)
            ASSERT_EQ(loader->ProcessOneOrder(), 1) << f;
        std::string pixels;
        EXPECT_EQ(records.Status(a, f, &pixels), FDS_DECODED) << f;
        EXPECT_EQ(pixels, oracle.substr(frameSize * static_cast<size_t>(f), frameSize)) << f;
        // The offset counts the bytes fetched so far and must end at the full 8192.
        EXPECT_EQ(a->GetFrameInfo(f)->GetDownloadedOffset(), frameSize) << f;
    }
}

TEST_F(LoaderRulesTest, FrameWithoutHeaderReadsTheHeaderAlong)
{
    // Where the frame lies is known from the server, the header not yet.
    CVDataInstanceInfo* c = records.Add(File("b.dcm"), "1.2.826.0.1.3680043.2.1125.7.2.2", kExplicit);
    // Offset and size are borrowed from b, whose header was read in SetUp. No header is requested
    // for c, so the frame order is what has to bring it in.
    c->GetFrameInfo(0)->SetFrameOffset(b->GetFrameInfo(0)->GetFrameOffset(0), 0);
    c->GetFrameInfo(0)->SetFrameSize(b->GetFrameInfo(0)->GetFrameSize(0), 0);
    EXPECT_EQ(RequestFrame(c->GetFrameInfo(0), L"view1"), 3);
    while (Count(0) > 0)
        ASSERT_EQ(loader->ProcessOneOrder(), 1);
    std::string pixels;
    EXPECT_EQ(records.Status(c, 0, &pixels), FDS_DECODED);
    EXPECT_EQ(pixels, OraclePixels(File("b.dcm"), host.folder));
    // The header read along with the frame is kept in the image for later use.
    EXPECT_NE(c->ViewState().GetImageData3DWS()->GetDcmObject(), nullptr);
}

TEST_F(LoaderRulesTest, DroppedPixelStoreLeavesTheMemoryManager)
{
    // Registered as the viewer's loader while the instance is dropped, and taken out again at the
    // end, before the fixture destroys the loader, so that the lookup does not keep a pointer to
    // it.
    host.lookups.SetViewer(5023, static_cast<IVLoader*>(loader.get()));
    auto instance = std::make_unique<CVDataInstanceInfo>(0, nullptr, nullptr, 0, 0, nullptr, 0);
    auto record = std::make_unique<CLData>(CString(L"CVDataInstanceInfo"));
    record->m_nPixelLength = 8192;
    record->m_nSecondBufferLength = 4096;
    // The record moves into the store in the next line, so this plain pointer is how the test
    // still reaches it. It is valid only until the instance is reset.
    CLData* data = record.get();
    instance->GetImageData()->AddFrameData(std::move(record), 0);
    instance->ReleaseImageData();
    // Enters the frame in the manager, which then refers to data that the instance owns.
    ASSERT_NE(loader->GetMemoryManager()->AllocFrameData(data, instance->GetFrameInfo(0), 1), nullptr);
    EXPECT_EQ(loader->GetMemoryManager()->GetFrameCount(), 1);
    // The instance goes with its store: the manager keeps no entry of a frame that is gone.
    instance.reset();
    EXPECT_EQ(loader->GetMemoryManager()->GetFrameCount(), 0);
    // The sweep walks the manager's entries; an entry left behind would point at freed data. With
    // none there, it finds nothing to release.
    EXPECT_EQ(loader->GetMemoryManager()->SweepOutUnusedData(), 0);
    host.lookups.SetViewer(5023, nullptr);
}

TEST_F(LoaderRulesTest, SeriesSweepCancelsTheIdleSeriesOrders)
{
    // A decoded frame of an idle series, and its background orders queued.
    EXPECT_EQ(loader->StartLoading(), 1);
    ASSERT_EQ(Count(3), 4);
    // Stops as soon as the first frame is decoded, so that the series has both a frame to sweep
    // out and orders still waiting.
    while (Count(3) > 0 && records.Status(a, 0) != FDS_DECODED)
        ASSERT_EQ(loader->ProcessOneOrder(), 1);
    CVMemoryManager* memory = loader->GetMemoryManager();
    // The series is made known to the manager and then closed, which makes it the idle one whose
    // memory may be taken.
    ASSERT_EQ(memory->UpdateSeries(records.series), 1);
    ASSERT_EQ(memory->CloseSeries(records.series, 0), 1);
    const int queued = Count(3);
    // Needed for the later check to mean anything: an already empty queue would also count 0.
    ASSERT_GT(queued, 0);
    // A foreground frame of another study that does not fit: the idle series goes first.
    TestStudy other;
    CVDataInstanceInfo* big = other.Add(File("a.dcm"), "1.2.826.0.1.3680043.2.1125.7.9.1", kExplicit);
    CString id(L"header");
    CString type;
    void* header = nullptr;
    ASSERT_EQ(loader->Request(LTT_LUMEQ_HEADER, big, id, type, &header, 0, 0, 1), 3);
    // Lowered only after the header request, so that the allocation below is the first to meet the
    // shortage.
    SetMachineMemory(16ull << 30, 100ull << 20);
    CLImage* image = big->GetImageData();
    CLData* data = image->LockFrameData(0);
    // Success here means that room was made, since the frame did not fit before. The two checks
    // that follow show at whose cost.
    EXPECT_NE(memory->AllocFrameData(data, big->GetFrameInfo(0), 1), nullptr);
    image->UnlockFrameData(0);
    big->ReleaseImageData();
    // Orders of the swept series must go too, or the worker would load its frames right back into
    // the memory just freed.
    EXPECT_EQ(Count(3), 0);
    CLImage* swept = a->GetImageData();
    // The frame is marked as swapped out, so its record stays although its pixels are gone.
    EXPECT_EQ(swept->LockFrameData(0)->m_bSwappedOut, 1);
    swept->UnlockFrameData(0);
    a->ReleaseImageData();
}

TEST_F(LoaderRulesTest, TruncatedFilesFailTheirFrames)
{
    // Cut inside the pixel data, and cut before it.
    for (const size_t cut : {size_t(700), size_t(200)}) {
        const std::string name = "cut" + std::to_string(cut) + ".dcm";
        ASSERT_TRUE(MakeImage(File(name), "1.2.826.0.1.3680043.2.1125.7.4." + std::to_string(cut), 32, 32, 1, 12, 9));
        // The whole file is read before it is opened for writing, because opening with trunc
        // empties it at once.
        const std::string bytes = ReadBytes(File(name));
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - cut);
        CVDataInstanceInfo* instance = records.Add(File(name), "1.2.826.0.1.3680043.2.1125.7.4." + std::to_string(cut), kExplicit);
        // The server still gives the frame where the whole file had it.
        instance->GetFrameInfo(0)->SetFrameOffset(static_cast<DWORD>(bytes.size()) - 2048, 0);
        instance->GetFrameInfo(0)->SetFrameSize(2048, 0);
        // The answers are not checked: a cut file may be refused at the header, at the frame or
        // when the order is served. What counts is the state afterwards.
        RequestHeader(instance);
        RequestFrame(instance->GetFrameInfo(0), L"view1");
        for (int turn = 0; turn < 20 && Count(0) > 0; ++turn)
            loader->ProcessOneOrder();
        // A failed order must leave the queue; one that stayed would be tried again and again.
        EXPECT_EQ(Count(0), 0) << name;
        const int status = records.Status(instance, 0);
        // -1 is what Status answers when there is no image or no such frame, which is also a
        // failure without pixels.
        EXPECT_TRUE(status == FDS_ERROR || status == -1) << name << " " << status;
    }
}

TEST_F(LoaderRulesTest, FileGoneAfterItsHeaderFailsOnlyItsFrame)
{
    // The header was read; then the file goes, is cut inside its pixels or is emptied before
    // its frame is read.
    struct Case {
        const char* name;
        int cut;  // -1: removed, 1: its last 1024 bytes cut, 0: emptied
        const wchar_t* error;
    };
    const Case cases[] = {{"gone", -1, L"Err:File not found"}, {"halved", 1, nullptr}, {"emptied", 0, nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        // Ends with a dot so that "1" and "2" can be added for the two files of a case.
        const std::string uid = "1.2.826.0.1.3680043.2.1125.7.5." + std::to_string(++n) + ".";
        const std::string bad = File(std::string(c.name) + ".dcm");
        const std::string good = File(std::string(c.name) + "-kept.dcm");
        ASSERT_TRUE(MakeImage(bad, uid + "1", 32, 32, 1, 12, 21));
        ASSERT_TRUE(MakeImage(good, uid + "2", 32, 32, 1, 12, 22));
        CVDataInstanceInfo* gone = records.Add(bad, uid + "1", kExplicit);
        CVDataInstanceInfo* kept = records.Add(good, uid + "2", kExplicit);
        ASSERT_EQ(RequestHeader(gone), 3) << c.name;
        ASSERT_EQ(RequestHeader(kept), 3) << c.name;
        // Read before the file is changed, as its original length is needed for the cut. Half of
        // the 2048 pixel bytes remain in the "halved" case.
        const std::string bytes = ReadBytes(bad);
        if (c.cut < 0)
            fs::remove(bad);
        else
            fs::resize_file(bad, c.cut > 0 ? bytes.size() - 1024 : 0);
        // Both frames are requested before any order is served, the bad one first, so the good
        // frame is loaded after the failure and shows that the worker goes on.
        RequestFrame(gone->GetFrameInfo(0), L"view1");
        RequestFrame(kept->GetFrameInfo(0), L"view1");
        for (int turn = 0; turn < 20 && Count(0) > 0; ++turn)
            loader->ProcessOneOrder();
        EXPECT_EQ(Count(0), 0) << c.name;
        EXPECT_EQ(records.Status(gone, 0), FDS_ERROR) << c.name;
        // Only the removed file has a fixed message. For the other two it is enough that some
        // message is there to show the user.
        if (c.error != nullptr)
            EXPECT_STREQ(gone->GetFrameInfo(0)->GetLoaderErrorMsg().GetString(), c.error) << c.name;
        else
            EXPECT_FALSE(gone->GetFrameInfo(0)->GetLoaderErrorMsg().IsEmpty()) << c.name;
        std::string pixels;
        ASSERT_EQ(records.Status(kept, 0, &pixels), FDS_DECODED) << c.name;
        EXPECT_EQ(pixels, OraclePixels(good, host.folder)) << c.name;
    }
}

TEST_F(LoaderRulesTest, PartlyDecodedFrameMovesToThePendingStage)
{
    host.info.shiftDelay = 1;
    // Two steps, so that the frame is partly decoded after one turn and a step is still to come.
    const double steps[] = {0.5, 1.0, -1.0};
    EXPECT_EQ(RequestFrame(a->GetFrameInfo(0), L"view1", nullptr, LTT_LOW_PRIORITY_IMAGE, steps), 3);
    ASSERT_EQ(loader->ProcessOneOrder(), 1);
    ASSERT_EQ(records.Status(a, 0), FDS_PARTIAL_DECODED);
    EXPECT_EQ(Count(0), 0);
    // The order left queue 0 after its first step, so it no longer competes with requested frames.
    ASSERT_EQ(Count(2), 1);
    ASSERT_EQ(Count(1), 1);
    EXPECT_EQ(Head(2)->GetKind(), LTT_PENDING_LOW_PRIORITY_IMAGE);
    // One order stands in both queues, not two copies, so a change made through one is seen
    // through the other.
    EXPECT_EQ(Head(1).Get(), Head(2).Get());
}

} // namespace

// The pause after an order makes the pages of the next order's frame resident, that frame
// only; the frames still load as DCMTK decodes them and none is left counted as promised.
TEST_F(LoaderRulesTest, ThePauseAfterAnOrderFillsThePagesOfTheNextFrameOnly)
{
    const std::string oracle = OraclePixels(File("a.dcm"), host.folder);
    const size_t frameSize = 64 * 64 * 2;
    CBlockPool& pool = CBlockPool::Process();
    const std::size_t unfilled = pool.Unfilled();
    CVDataFrameInfo* frames[] = {a->GetFrameInfo(0), a->GetFrameInfo(1), a->GetFrameInfo(2)};
    loader->RequestPre(reinterpret_cast<void**>(frames), 3);
    // Asks how many pages of the frame's block are in memory. The count is taken after unlocking,
    // which works because orders and pauses run on this thread.
    const auto resident = [this, frameSize](int f) {
        CLImage* image = a->GetImageData();
        BYTE* pixels = image->LockFrameData(f)->m_pPixels;
        image->UnlockFrameData(f);
        a->ReleaseImageData();
        return ResidentPages(pixels, frameSize);
    };
    for (int turn = 0; turn < 20 && Count(2) > 0; ++turn) {
        ASSERT_EQ(loader->ProcessOneOrder(), 1) << turn;
        // Called by hand between orders, in the place where the worker would pause.
        loader->PauseBetweenOrders();
        // After the last order there is no next frame, so there is nothing to check.
        if (Count(2) == 0)
            break;
        const int next = Head(2)->GetFrame()->GetFrameIndex();
        // The head of the queue is the frame to be read next; its pages are all there before its
        // order has been served.
        EXPECT_EQ(resident(next), PagesOf(frameSize)) << turn;
        // Later frames must stay untouched, or memory would be taken long before it is needed.
        for (int f = next + 1; f < 3; ++f)
            EXPECT_EQ(resident(f), 0u) << turn << " " << f;
    }
    for (int f = 0; f < 3; ++f) {
        std::string pixels;
        EXPECT_EQ(records.Status(a, f, &pixels), FDS_DECODED) << f;
        EXPECT_EQ(pixels, oracle.substr(frameSize * static_cast<size_t>(f), frameSize)) << f;
    }
    EXPECT_EQ(pool.Unfilled(), unfilled);
    // The kept header, handed to the toolkit in a pause, still reads.
    CLImage* image = a->GetImageData();
    ASSERT_NE(image->GetDcmObject(), nullptr);
    a->ReleaseImageData();
}

// The pause reads the next order's bytes into its frame's block and that order takes them as
// its read: with the file gone after the pause the frame still loads as DCMTK decodes it. A
// block given back and taken anew in between, or another order first, leaves the order to read
// the file itself (and find it gone).
TEST_F(LoaderRulesTest, TheOrderAfterAPauseTakesTheBytesItReadOnlyIntoTheSameBlock)
{
    // What happens between the pause and the order that could use its bytes.
    enum class Between { Nothing, BlockTakenAnew, AnotherOrderFirst };
    struct Case {
        const char* name;
        Between between;
        int status;
    };
    // The file is removed in each case, so the status shows where the bytes came from: decoded
    // means they were read during the pause, an error means the order went to the file.
    const Case cases[] = {{"nothing between", Between::Nothing, FDS_DECODED},
                          {"block taken anew", Between::BlockTakenAnew, FDS_ERROR},
                          {"another order first", Between::AnotherOrderFirst, FDS_ERROR}};
    const size_t frameSize = 64 * 64 * 2;
    int n = 0;
    for (const Case& c : cases) {
        const std::string uid = "1.2.826.0.1.3680043.2.1125.7.9." + std::to_string(++n);
        const std::string path = File("ahead" + std::to_string(n) + ".dcm");
        ASSERT_TRUE(MakeImage(path, uid, 64, 64, 2, 12, 30 + n)) << c.name;
        CVDataInstanceInfo* instance = records.Add(path, uid, kExplicit);
        ASSERT_EQ(RequestHeader(instance), 3) << c.name;
        // Worked out now because the file is gone by the time the pixels are compared.
        const std::string oracle = OraclePixels(path, host.folder);
        CVDataFrameInfo* frames[] = {instance->GetFrameInfo(0), instance->GetFrameInfo(1)};
        loader->RequestPre(reinterpret_cast<void**>(frames), 2);
        // Serves frame 0, which leaves frame 1 as the next order; the pause after it is what reads
        // ahead.
        ASSERT_EQ(loader->ProcessOneOrder(), 1) << c.name;
        loader->PauseBetweenOrders();
        ASSERT_EQ(Count(2), 1) << c.name;
        ASSERT_EQ(Head(2)->GetFrame(), frames[1]) << c.name;
        // From here on frame 1 can load only from bytes already in memory.
        fs::remove(path);
        if (c.between == Between::BlockTakenAnew) {
            CLImage* image = instance->GetImageData();
            // Gives the frame's block back, so the order has to take a new one. The bytes read
            // ahead went into the old block, and even if the pool handed out the same address they
            // must not be trusted.
            loader->GetMemoryManager()->FreeFrameData(image->LockFrameData(1));
            image->UnlockFrameData(1);
            instance->ReleaseImageData();
        } else if (c.between == Between::AnotherOrderFirst) {
            // A requested frame in queue 0 is served before the pre-loading queue, so it comes
            // between the pause and the order the bytes were meant for.
            RequestFrame(b->GetFrameInfo(0), L"view1");
            ASSERT_EQ(loader->ProcessOneOrder(), 1) << c.name;
            EXPECT_EQ(records.Status(b, 0), FDS_DECODED) << c.name;
        }
        for (int turn = 0; turn < 10 && Count(2) > 0; ++turn)
            loader->ProcessOneOrder();
        EXPECT_EQ(Count(2), 0) << c.name;
        std::string pixels;
        // With the bytes no longer usable, frame 1 must end as an error and not as a decoded frame
        // of stale contents.
        EXPECT_EQ(records.Status(instance, 1, &pixels), c.status) << c.name;
        if (c.status == FDS_DECODED)
            EXPECT_EQ(pixels, oracle.substr(frameSize, frameSize)) << c.name;
        else
            EXPECT_STREQ(frames[1]->GetLoaderErrorMsg().GetString(), L"Err:File not found") << c.name;
    }
}
