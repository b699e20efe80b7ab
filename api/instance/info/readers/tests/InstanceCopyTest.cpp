// Records copied from another record of the same instance, from pydicom files: an enhanced MR
// of 5 frames split into one record per frame, a key-object subset of a 20-frame XA, a virtual
// series' whole copy, the protocol name by the target series' modality, and copies that own
// their shutters and pixel records whichever record goes first.
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/tests/InstanceTestKit.h"
#include "api/study/VDataSeriesInfo.h"
#include "Ostrel/LData.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace instancecopytest {

using instancetest::Scratch;

// Writes three Explicit VR Little Endian files that share one study UID. A frame is 4 x 4 pixels
// of 2 bytes, so 32 zero bytes, and the pixel data holds 32 times the frame count. Number of
// Frames is written only above 1, so the CR file has no such attribute.
constexpr const char* kFilesScript = R"(
import sys
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian
folder = sys.argv[1]

def image(name, sop_class, uid, series, modality, frames, protocol):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID = sop_class, uid
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset(); ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, uid
    ds.Modality, ds.PatientID, ds.ProtocolName = modality, "P7", protocol
    ds.StudyInstanceUID, ds.SeriesInstanceUID = "2.25.77", series
    ds.SeriesNumber, ds.InstanceNumber = 1, 5
    ds.Rows = ds.Columns = 4
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelSpacing = [0.5, 0.5]
    if frames > 1:
        ds.NumberOfFrames = frames
    ds.PixelData = bytes(32 * frames)
    ds.save_as("%s/%s.dcm" % (folder, name), write_like_original=False)

image("enhanced", "1.2.840.10008.5.1.4.1.1.4.1", "2.25.77.1.1", "2.25.77.1", "MR", 5, "SPINE T2")
image("cine", "1.2.840.10008.5.1.4.1.1.12.1", "2.25.77.2.1", "2.25.77.2", "XA", 20, "CINE")
image("chest", "1.2.840.10008.5.1.4.1.1.1", "2.25.77.3.1", "2.25.77.3", "CR", 1, "CHEST")
)";

// Loads the three files as three series of one study. The series pointers are borrowed from the
// study, which takes the series through AddSeries, so a test must not delete them or the records
// they return.
class InstanceCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path folder = Scratch("instance-copies");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before Python starts.
        std::ofstream(folder / "make.py") << kFilesScript;
        std::string output;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // series pointers without checking them. Python's own output becomes the failure message.
        ASSERT_EQ(testkit::RunPython(testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder), &output), 0)
            << output;
        for (const char* name : {"enhanced", "cine", "chest"}) {
            CString path((folder / (std::string(name) + ".dcm")).c_str());
            // The order of the names fixes the series indexes 0, 1 and 2 used below; the frame
            // counts 5 and 20 confirm that each pointer got its file.
            study.AddSeries(new CVDataSeriesInfo(&path, 1, &study), 0);
        }
        ASSERT_EQ(study.GetNumOfSeries(), 3);
        enhanced = study.GetSeriesInfo(0);
        cine = study.GetSeriesInfo(1);
        chest = study.GetSeriesInfo(2);
        ASSERT_EQ(enhanced->GetInstanceInfo(0)->GetFrameCount(), 5);
        ASSERT_EQ(cine->GetInstanceInfo(0)->GetFrameCount(), 20);
    }
    // Walks until GetFrameInfo returns null instead of trusting GetFrameCount, because the two can
    // differ: a record without a source reports a count of 1 and has no frame.
    static std::vector<int> Numbers(const CVDataInstanceInfo& record)
    {
        std::vector<int> numbers;
        for (int f = 0; record.GetFrameInfo(f) != nullptr; ++f)
            numbers.push_back(record.GetFrameInfo(f)->GetFrameNumber());
        return numbers;
    }
    // Collects the names of the pixel records. Each lock is paired with an unlock and GetImageData
    // with ReleaseImageData; the names go into the vector before the store is released.
    static std::vector<CString> Keys(CVDataInstanceInfo& record)
    {
        std::vector<CString> keys;
        CLImage* store = record.GetImageData();
        for (int f = 0; f < store->GetFrameDataCount(); ++f) {
            keys.push_back(store->LockFrameData(f)->m_strDataKey);
            store->UnlockFrameData(f);
        }
        record.ReleaseImageData();
        return keys;
    }

    // Declared before the study, so it is destroyed after it: the study and its records go while
    // the session still exists.
    instancetest::Session session;
    CVDataStudyInfo study;
    CVDataSeriesInfo* enhanced = nullptr;
    CVDataSeriesInfo* cine = nullptr;
    CVDataSeriesInfo* chest = nullptr;
};

TEST_F(InstanceCopyTest, AnEnhancedObjectSplitsIntoOneRecordPerFrame)
{
    CVDataInstanceInfo* source = enhanced->GetInstanceInfo(0);
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        // The last argument picks the source frame and the third becomes both instance number and
        // frame number. For frame 2 the record has number 12 and the enhanced UID 2.25.77.1.1_2,
        // while its plain SOP Instance UID stays that of the source.
        CVDataInstanceInfo split(source, enhanced, 10 + frame, 1, frame);
        CString uid;
        uid.Format(L"2.25.77.1.1_%d", frame);
        EXPECT_EQ(split.Identity().GetSOPInstanceUIDForEnhance(), uid);
        EXPECT_EQ(split.GetSOPInstanceUID(), L"2.25.77.1.1");
        EXPECT_EQ(split.Identity().IsEnhancedCTMR(), 1);
        EXPECT_EQ(split.ViewState().IsFirstFrameForEnhancedCTMR(), frame == 0 ? 1 : 0);
        EXPECT_EQ(split.Attributes().GetFrameSelectionMode(), 1);
        EXPECT_EQ(split.GetFrameCount(), 1);
        EXPECT_EQ(split.GetInstanceNo(), 10 + frame);
        ASSERT_NE(split.GetFrameInfo(0), nullptr);
        EXPECT_EQ(split.GetFrameInfo(1), nullptr);
        EXPECT_EQ(split.GetFrameInfo(0)->GetFrameIndex(), 0) << "the record's only frame";
        EXPECT_EQ(split.GetFrameInfo(0)->GetFrameNumber(), 10 + frame);
        // The index restarts at 0 in the split record, but the offset must stay that of the source
        // frame, or all five records would read the first frame's pixels.
        EXPECT_EQ(split.GetFrameInfo(0)->GetFrameOffset(0), source->GetFrameInfo(frame)->GetFrameOffset(0))
            << "the bytes of that frame in the enhanced object";
        CString key;
        // The number after the UID is the source frame and the last 0 is the index within the
        // split record. Without the source frame the five records would share one key.
        key.Format(L"%s_2.25.77.1.1_%d_0", enhanced->GetStudyUID().GetString(), frame);
        EXPECT_EQ(Keys(split), std::vector<CString>{key});
        EXPECT_EQ(split.Attributes().GetProtocolName(), L"SPINE T2");
    }
}

TEST_F(InstanceCopyTest, AKeyObjectCopyHoldsTheListedFramesOnly)
{
    CVDataInstanceInfo* source = cine->GetInstanceInfo(0);
    const std::vector<int> listed = {3, 7, 99};
    // Passing a pointer to a list selects the key-object constructor instead of the one that takes
    // a frame number. Frames 3 and 7 keep their numbers but get indexes 0 and 1, and the keys
    // follow the indexes.
    CVDataInstanceInfo subset(source, cine, 0, 1, &listed);
    EXPECT_EQ(subset.GetFrameCount(), 2) << "a number without a frame is skipped";
    EXPECT_EQ(Numbers(subset), (std::vector<int>{3, 7}));
    EXPECT_EQ(subset.GetFrameInfo(0)->GetFrameIndex(), 0);
    EXPECT_EQ(subset.GetFrameInfo(1)->GetFrameIndex(), 1);
    EXPECT_EQ(subset.GetKOState(), 2);
    EXPECT_EQ(subset.Attributes().GetFrameSelectionMode(), 2);
    EXPECT_EQ(subset.Identity().GetSOPInstanceUIDForEnhance(), L"2.25.77.2.1");
    const CString prefix = cine->GetStudyUID() + L"_2.25.77.2.1_";
    EXPECT_EQ(Keys(subset), (std::vector<CString>{prefix + L"0", prefix + L"1"}));

    // An empty list and a null list mean opposite things: the first copies no frame, the second
    // copies all 20.
    const std::vector<int> none;
    CVDataInstanceInfo empty(source, cine, 0, 1, &none);
    EXPECT_EQ(empty.GetFrameCount(), 0);
    CVDataInstanceInfo all(source, cine, 0, 1, nullptr);
    EXPECT_EQ(all.GetFrameCount(), 20) << "without a list every frame is copied";
    // Without a source there is nothing to pick frames from, so the list has no effect, and the
    // count still reads 1 beside a null first frame.
    CVDataInstanceInfo bare(nullptr, cine, 0, 1, &listed);
    EXPECT_EQ(bare.GetFrameInfo(0), nullptr);
    EXPECT_EQ(bare.GetFrameCount(), 1);
}

TEST_F(InstanceCopyTest, AWholeCopyKeepsTheKeyImageMarkAndTakesTheTargetSeriesProtocol)
{
    CVDataInstanceInfo* source = cine->GetInstanceInfo(0);
    const std::vector<int> listed = {2};
    CVDataInstanceInfo marked(source, cine, 0, 1, &listed);
    // The literal 0 at the end is an int, so overload resolution prefers the frame-number
    // constructor to the list pointer. The source has key-object state 2 here, which the whole
    // copy turns into 3 with the mark set; an unmarked source gives 0.
    const CVDataInstanceInfo fromMarked(&marked, cine, 4, 0, 0);
    EXPECT_EQ(fromMarked.GetKOState(), 3) << "a copy of a key-image-marked record";
    EXPECT_EQ(fromMarked.Identity().GetKOMarked(), 1);
    const CVDataInstanceInfo plain(source, cine, 4, 0, 0);
    EXPECT_EQ(plain.GetKOState(), 0);
    EXPECT_EQ(plain.GetFrameCount(), 20);
    // In a whole copy the passed 4 does not become the instance number; the source's number is
    // kept, unlike in the split above.
    EXPECT_EQ(plain.GetInstanceNo(), source->GetInstanceNo());
    EXPECT_EQ(Numbers(plain), Numbers(*source));
    EXPECT_EQ(plain.Attributes().GetProtocolName(), L"CINE");
    // The target series decides: the source came from an XA file with protocol CINE, yet a copy
    // made for the CR series gets an empty name.
    const CVDataInstanceInfo forChest(source, chest, 0, 0, 0);
    EXPECT_EQ(forChest.Attributes().GetProtocolName(), L"") << "a CR series gives no protocol name";
}

TEST_F(InstanceCopyTest, EitherRecordCanGoFirst)
{
    CVDataInstanceInfo* source = cine->GetInstanceInfo(0);
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->right = 3;
    source->AddDICOMShutter(std::move(shutter));
    auto copy = std::make_unique<CVDataInstanceInfo>(source, cine, 0, 0, 0);
    // The source goes first: its series deletes it with the study.
    auto standalone = std::make_unique<CVDataInstanceInfo>(copy.get(), cine, 1, 0, 0);
    // Destroys the middle record of the chain before the last one is read. Shutters or pixel
    // records shared without ownership would dangle from here on.
    copy.reset();
    ASSERT_EQ(standalone->GetDICOMShutters().size(), 1u);
    EXPECT_EQ(standalone->GetDICOMShutters()[0]->right, 3);
    // Equal contents at a different address show that the shutter was duplicated, not shared with
    // the first record.
    EXPECT_NE(standalone->GetDICOMShutters()[0].get(), source->GetDICOMShutters()[0].get());
    EXPECT_EQ(Keys(*standalone).size(), 20u);
}

} // namespace instancecopytest
