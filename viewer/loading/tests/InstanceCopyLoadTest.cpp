// Records copied from a loaded record load their own frames: each record split from a
// pydicom enhanced MR of 5 frames, a key-object subset and a whole copy of a 20-frame XA,
// every decoded frame equal to the frame numpy reads from the source file; the source
// destroyed before its copies.
#include "LoaderStudy.h"

#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace instancecopyloadtest {

using namespace loaderstudy;

// Explicit VR Little Endian, the transfer syntax make.py writes into both files, so the records
// are added with the syntax their files really have.
constexpr const wchar_t* kExplicitSyntax = L"1.2.840.10008.1.2.1";
// Both UIDs go to make.py on its command line and again to the records made in SetUp, so a record
// and its file always carry the same instance UID.
constexpr const char* kEnhancedUID = "1.2.826.0.1.3680043.2.1125.7.9.1";
constexpr const char* kCineUID = "1.2.826.0.1.3680043.2.1125.7.9.2";

// The two files, then numpy's frames of each as raw little-endian samples beside them.
constexpr const char* kFilesScript = R"(
import sys
import numpy
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian
folder, enhanced_uid, cine_uid = sys.argv[1:4]

def item(**values):
    d = Dataset()
    for k, v in values.items():
        setattr(d, k, v)
    return d

def write(name, sop_class, uid, modality, pixels, bits, extra):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID = sop_class, uid
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset(); ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID, ds.Modality = sop_class, uid, modality
    ds.PatientID, ds.StudyInstanceUID = "P9", "1.2.826.0.1.3680043.2.1125.7"
    ds.SeriesInstanceUID, ds.SeriesNumber, ds.InstanceNumber = uid + ".0", 1, 1
    ds.NumberOfFrames = pixels.shape[0]
    ds.Rows, ds.Columns = pixels.shape[1], pixels.shape[2]
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = bits[0], bits[1], bits[1] - 1, 0
    for key, value in extra.items():
        setattr(ds, key, value)
    ds.PixelData = pixels.astype("<u%d" % (bits[0] // 8)).tobytes()
    path = "%s/%s.dcm" % (folder, name)
    ds.save_as(path, write_like_original=False)
    read = pydicom.dcmread(path).pixel_array
    for f in range(read.shape[0]):
        open("%s/%s.%d.numpy" % (folder, name, f), "wb").write(read[f].astype("<u%d" % (bits[0] // 8)).tobytes())

rows, cols = numpy.mgrid[0:16, 0:20]
mr = numpy.stack([(rows * 61 + cols * 17 + f * 409) % 4096 for f in range(5)])
write("enhanced", "1.2.840.10008.5.1.4.1.1.4.1", enhanced_uid, "MR", mr, (16, 12), {
    "SharedFunctionalGroupsSequence": Sequence([item(
        PixelMeasuresSequence=Sequence([item(PixelSpacing=[0.5, 0.5], SliceThickness=2.0)]),
        PlaneOrientationSequence=Sequence([item(ImageOrientationPatient=[1, 0, 0, 0, 1, 0])]))]),
    "PerFrameFunctionalGroupsSequence": Sequence([item(
        PlanePositionSequence=Sequence([item(ImagePositionPatient=[0, 0, 2.0 * f])])) for f in range(5)]),
})
rows, cols = numpy.mgrid[0:12, 0:14]
disc = numpy.stack([numpy.where((rows - 6) ** 2 + (cols - f % 14) ** 2 < 9, 250 - f, f * 3) for f in range(20)])
write("cine", "1.2.840.10008.5.1.4.1.1.12.1", cine_uid, "XA", disc, (8, 8), {"CineRate": 15})
)";

// Each test starts with both files written and both source headers loaded. It then makes copies
// with the CVDataInstanceInfo constructors, hands them to the series through Keep, and compares
// what Decoded returns with the bytes Numpy reads.
class InstanceCopyLoadTest : public ::testing::Test {
protected:
    InstanceCopyLoadTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // 16 GiB and 8 GiB in bytes. The members, the loader among them, are already built when
        // this body runs.
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
        host.lookups.SetViewer(5012, static_cast<IVDataManager*>(&manager));
        manager.current = &records.study;
    }
    ~InstanceCopyLoadTest() override
    {
        // The loader has to go before the notifier is destroyed. Left to the member destructors it
        // would go afterwards, since those run only once this body has ended.
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
    void SetUp() override
    {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before python opens it.
        std::ofstream(host.folder / "make.py") << kFilesScript;
        std::string output;
        // The tool's output is kept only to explain a failure. A failed assertion in SetUp also
        // keeps the test body from running, so the tests can use both sources without checking
        // them.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(host.folder / "make.py") + " " +
                                       testkit::Quote(host.folder) + " " + kEnhancedUID + " " + kCineUID,
                                   &output),
                  0)
            << output;
        enhanced = LoadedSource("enhanced.dcm", kEnhancedUID);
        cine = LoadedSource("cine.dcm", kCineUID);
        ASSERT_NE(enhanced, nullptr);
        ASSERT_NE(cine, nullptr);
        ASSERT_EQ(enhanced->GetFrameCount(), 5);
        ASSERT_EQ(cine->GetFrameCount(), 20);
    }
    // A record of the file with its header read by the loader, as a shown series holds it.
    CVDataInstanceInfo* LoadedSource(const std::string& file, const char* uid)
    {
        // The record names the file on disk and its UID, and the request below fills it from the
        // header. Only an answer of 3 counts as loaded; any other gives null, which SetUp turns
        // into a failure.
        CVDataInstanceInfo* record = records.Add(host.folder / file, uid, kExplicitSyntax);
        CString caller(L"header");
        CString type;
        void* header = nullptr;
        return loader->Request(LTT_LUMEQ_HEADER, record, caller, type, &header, 0, 0, 1) == 3 ? record : nullptr;
    }
    // The copy's frame f decoded by the loader; empty when it did not decode.
    std::string Decoded(CVDataInstanceInfo* copy, int f)
    {
        CString caller(L"view");
        CString type(L"0");
        void* image = nullptr;
        // An image request is made for one frame, not for the record. An answer other than 3 ends
        // here with an empty string, which then fails the comparison with numpy's bytes.
        if (loader->Request(LTT_IMAGE, copy->GetFrameInfo(f), caller, type, &image, nullptr, 0) != 3)
            return std::string();
        // Orders are worked off on the calling thread. The limit of 20 turns makes an order that
        // never leaves the queue end in a failed comparison instead of an endless loop.
        for (int turn = 0; turn < 20 && loader->OrderQueueOf(0).GetCount() > 0; ++turn)
            loader->ProcessOneOrder();
        std::string pixels;
        // Pixels are handed back only for a frame whose state is decoded, so bytes of an
        // unfinished frame are not compared.
        return records.Status(copy, f, &pixels) == FDS_DECODED ? pixels : std::string();
    }
    std::string Numpy(const char* name, int frame) const
    {
        return ReadBytes(host.folder / (std::string(name) + "." + std::to_string(frame) + ".numpy"));
    }
    // The copy joins the series, which owns it from then on.
    CVDataInstanceInfo* Keep(std::unique_ptr<CVDataInstanceInfo> copy)
    {
        // The raw pointer stays usable for the test while the series lives, and the test must not
        // delete it.
        CVDataInstanceInfo* kept = copy.release();
        records.series->AddInstance(kept);
        return kept;
    }

    // Members are destroyed in reverse order, so the host outlives the manager, the records and
    // the loader that are declared after it.
    LoaderTestHost host;
    FakeDataManager manager;
    TestStudy records;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
    // Set by SetUp and null until then; the fixture does not delete it.
    CVDataInstanceInfo* enhanced = nullptr;
    CVDataInstanceInfo* cine = nullptr;
};

// All five copies are made before the first one is decoded, so they exist side by side, each
// loading for itself from the one source file.
TEST_F(InstanceCopyLoadTest, EachSplitRecordDecodesItsFrameAsNumpyReadsIt)
{
    std::vector<CVDataInstanceInfo*> split;
    // The last argument is the zero-based source frame. The copy made with f = 3 must decode to
    // the content of enhanced.3.numpy.
    for (int f = 0; f < 5; ++f)
        split.push_back(Keep(std::make_unique<CVDataInstanceInfo>(enhanced, records.series, 10 + f, 1, f)));
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(split[f]->GetFrameCount(), 1);
        const std::string numpy = Numpy("enhanced", f);
        // 16 rows of 20 columns at 2 bytes a sample make 640 bytes. The check also rules out that
        // two empty strings compare as equal below.
        ASSERT_EQ(numpy.size(), 16u * 20u * 2u);
        // The copy has a single frame, so its own index is 0 whichever source frame it stands for.
        EXPECT_EQ(Decoded(split[f], 0), numpy);
        // The file itself states 5 frames, and that number must not replace the copy's own count.
        EXPECT_EQ(split[f]->GetFrameCount(), 1) << "the header read on loading keeps one frame";
    }
}

TEST_F(InstanceCopyLoadTest, KeyObjectAndWholeCopiesDecodeTheirFramesAsNumpyReadsThem)
{
    // Listed frames count from 1, source frames from 0: 3, 7 and 20 become 2, 6 and 19. There is
    // no frame 99 in a file of 20, so it is dropped and three frames remain.
    const std::vector<int> listed = {3, 7, 20, 99};
    CVDataInstanceInfo* subset = Keep(std::make_unique<CVDataInstanceInfo>(cine, records.series, 30, 1, &listed));
    ASSERT_EQ(subset->GetFrameCount(), 3);
    const int sourceFrames[] = {2, 6, 19};
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Decoded(subset, f), Numpy("cine", sourceFrames[f])) << "key-object frame " << f;
    EXPECT_EQ(subset->GetFrameCount(), 3) << "the header read on loading keeps the subset";

    // The split records pass 1 before the frame argument; with 0 there the copy is expected to
    // keep all 20 frames, not frame 0 alone.
    CVDataInstanceInfo* whole = Keep(std::make_unique<CVDataInstanceInfo>(cine, records.series, 31, 0, 0));
    ASSERT_EQ(whole->GetFrameCount(), 20);
    // The first, a middle and the last frame stand for the whole range.
    for (const int f : {0, 9, 19})
        EXPECT_EQ(Decoded(whole, f), Numpy("cine", f)) << "whole copy frame " << f;
}

} // namespace instancecopyloadtest
