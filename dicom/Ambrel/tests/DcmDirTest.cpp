// DICOMDIR records: a file set made by dcmmkdir is walked patient by patient down to the
// image files; records added and deleted here leave a DICOMDIR that DCMTK reads back;
// offsets that lead nowhere fail with a status.
#include "FileFixture.h"

#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdicdir.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace test;

namespace {

// Overriding both handlers turns the level-by-level GetRecord into a full depth-first walk. One
// object serves one walk, since its tallies are never reset.
struct Walk : CDcmDir {
    std::map<std::string, int> counts;
    // A multiset, so an image reached twice through the links gives an extra entry and the
    // comparison with m_files fails.
    std::multiset<std::string> files;
    int ends = 0;

    DCMRESULT OnGetRecord(CDcmDirRecord* record, void* user) override
    {
        const std::string type = Text(*record, 0x00041430);
        ++counts[type];
        if (type == "IMAGE")
            files.insert(FileId(*record));
        // Re-entering GetRecord with the current record walks the level below it before the next
        // record of this level is handed over. Without this call only the root records would be
        // counted. An IMAGE goes through here too, and its empty lower level still produces an end
        // call.
        GetRecord(record, user);
        return DCM_SUCCESS;
    }
    DCMRESULT OnGetRecordEnd(CDcmDirRecord*, int, void*) override
    {
        ++ends;
        return DCM_SUCCESS;
    }

    // The file ID is a multi-valued attribute with one path component per value. Text supplies the
    // first and GetNextValue those after it until it stops succeeding, so P1, A1, IMG1 become
    // P1\A1\IMG1, the form that m_files holds.
    static std::string FileId(CDcmDirRecord& record)
    {
        std::string id = Text(record, 0x00041500);
        for (CString part; record.GetNextValue(0x00041500, part, -1) == DCM_SUCCESS;)
            id += "\\" + utf8(part);
        return id;
    }
};

// The records as DCMTK links them by their offsets.
void DcmtkCounts(DcmDirectoryRecord* record, std::map<std::string, int>& counts)
{
    // The record passed in is not counted itself, only what lies below it. Called with the root
    // record, the totals therefore cover just the real directory records.
    for (unsigned long i = 0; i < record->cardSub(); ++i) {
        DcmDirectoryRecord* sub = record->getSub(i);
        OFString type;
        sub->findAndGetOFString(DCM_DirectoryRecordType, type);
        ++counts[type.c_str()];
        DcmtkCounts(sub, counts);
    }
}

} // namespace

// Each test gets a freshly built file set, so a test may overwrite the DICOMDIR without disturbing
// the others. SetUp writes six images with dump2dcm, then lets dcmmkdir index them; m_files keeps
// the file IDs a complete walk has to find.
class DirTest : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        m_root = tmpPath("fileset");
        // dcmmkdir searches the folder recursively, so images left by an earlier run would be
        // indexed as well and upset the expected counts.
        std::filesystem::remove_all(m_root);
        std::ifstream in(dataPath("sc8.dump"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string base = text.str();
        struct Image {
            const char *patient, *study, *series, *file;
        };
        // The layout fixes the numbers the tests expect: 2 patients, 3 studies (A, B, C), 4 series
        // (A1, A2, B1, C1) and 6 images. File names repeat between series, so only the whole path
        // identifies an image.
        const Image layout[] = {{"P1", "A", "1", "IMG1"}, {"P1", "A", "2", "IMG1"}, {"P1", "A", "2", "IMG2"},
                                {"P1", "B", "1", "IMG1"}, {"P2", "C", "1", "IMG1"}, {"P2", "C", "1", "IMG2"}};
        int n = 0;
        for (const Image& image : layout) {
            std::string dump = base;
            // Only the first occurrence is replaced, and the text must be present: with find
            // returning npos, replace throws std::out_of_range. A change to sc8.dump that drops
            // one of these values thus stops the setup.
            auto swap = [&dump](const std::string& from, const std::string& to) {
                dump.replace(dump.find(from), from.size(), to);
            };
            const std::string study = std::string("9.") + image.study;
            swap("[PAT001]", std::string("[") + image.patient + "]");
            // The closing bracket is part of the search text, so only a value that ends there
            // matches, not a longer UID with the same beginning. For P1, A, 2 the study UID ends
            // in 1043.9.A and the series UID in 1043.9.A.2.
            swap("1043.1.2]", "1043." + study + "]");
            swap("1043.1.3]", "1043." + study + "." + image.series + "]");
            // The counter makes every instance UID distinct, from 1043.8.1 to 1043.8.6, although
            // the images share one dump.
            swap("1043.1.1.1]", "1043.8." + std::to_string(++n) + "]");
            const std::string folder = m_root + "/" + image.patient + "/" + image.study + image.series;
            std::filesystem::create_directories(folder);
            const std::string dumpPath = tmpPath("record.dump");
            std::ofstream(dumpPath, std::ios::binary) << dump;
            ASSERT_EQ(std::system(("dump2dcm -q '" + dumpPath + "' '" + folder + "/" + image.file + "'").c_str()), 0);
            // Folder and file names are joined as the DICOMDIR stores them, relative to m_root and
            // with backslashes: the first image is P1\A1\IMG1.
            m_files.insert(std::string(image.patient) + "\\" + image.study + image.series + "\\" + image.file);
        }
        m_dicomdir = m_root + "/DICOMDIR";
        // This has to come after the loop, because it indexes the images found on disk. +id names
        // the input folder, +r searches its subfolders and +D names the DICOMDIR to write.
        ASSERT_EQ(std::system(("dcmmkdir -q +id '" + m_root + "' +r +D '" + m_dicomdir + "'").c_str()), 0);
    }

    // Open takes the path and ReadFile then loads the directory; ReadFile is not tried when Open
    // fails.
    bool OpenDir(CDcmDir& dir, const std::string& path)
    {
        return dir.Open(Wide(path)) == DCM_SUCCESS && dir.ReadFile(m_app) == DCM_SUCCESS;
    }

    std::string m_root, m_dicomdir;
    std::multiset<std::string> m_files;
};

TEST_F(DirTest, WalksPatientsStudiesSeriesAndImages)
{
    Walk walk;
    ASSERT_TRUE(OpenDir(walk, m_dicomdir));
    EXPECT_EQ(walk.GetRecord(nullptr, nullptr), DCM_SUCCESS);
    EXPECT_EQ(walk.counts["PATIENT"], 2);
    EXPECT_EQ(walk.counts["STUDY"], 3);
    EXPECT_EQ(walk.counts["SERIES"], 4);
    EXPECT_EQ(walk.counts["IMAGE"], 6);
    EXPECT_EQ(walk.files, m_files);
    // One end call per level walked: the root, 2 patients, 3 studies and 4 series end
    // with their last record, the 6 images (no lower level) with themselves.
    EXPECT_EQ(walk.ends, 16);

    int roots = 0;
    EXPECT_EQ(walk.GetRootCount(&roots), DCM_SUCCESS);
    EXPECT_EQ(roots, 2);
}

TEST_F(DirTest, StepsThroughRecordsOfOneLevel)
{
    CDcmDir dir;
    ASSERT_TRUE(OpenDir(dir, m_dicomdir));
    CDcmDirRecord patient, study;
    char* type = nullptr;
    int last = -1;
    // The last argument tells whether the record returned ends its level: 0 here, as a second
    // patient follows, and 1 after the step to that patient below.
    ASSERT_EQ(dir.GetRootRecord(&patient, &type, &last), DCM_SUCCESS);
    EXPECT_STREQ(type, "PATIENT");
    EXPECT_EQ(last, 0);
    int count = 0;
    // GetEntityCount counts the records on the patient's own level, itself included, while
    // GetItemCount below counts the records one level down.
    EXPECT_EQ(dir.GetEntityCount(&patient, &count), DCM_SUCCESS);
    EXPECT_EQ(count, 2);
    const std::string first = Text(patient, 0x00100020);
    ASSERT_EQ(dir.GetSubRecord(&patient, &study, &type, &last), DCM_SUCCESS);
    EXPECT_STREQ(type, "STUDY");
    EXPECT_EQ(dir.GetItemCount(&patient, &count), DCM_SUCCESS);
    // The test does not rely on which patient comes first. P1 has the studies A and B, P2 only C.
    EXPECT_EQ(count, first == "P1" ? 2 : 1);
    // The same object is passed as the starting point and as the result, so the step replaces the
    // patient it started from.
    ASSERT_EQ(dir.GetNextRecord(&patient, &patient, &type, &last), DCM_SUCCESS);
    EXPECT_EQ(last, 1);
    EXPECT_NE(Text(patient, 0x00100020), first);
    EXPECT_EQ(dir.GetNextRecord(&patient, &patient, &type, &last), DCM_FAILURE);
    // The failed step past the end must leave the patient usable: from it GetFirstRecord still
    // finds the way back to the start of the level.
    ASSERT_EQ(dir.GetFirstRecord(&patient, &study, &type, &last), DCM_SUCCESS);
    EXPECT_EQ(Text(study, 0x00100020), first);

    // The default handlers stop after the first root record.
    EXPECT_EQ(dir.GetRecord(nullptr, nullptr), DCM_SUCCESS);
    // Missing record arguments: "Null parameter".
    EXPECT_EQ(dir.AddNextRecord(&patient, L"PATIENT", nullptr), DCM_FAILURE);
    EXPECT_EQ(dir.GetStatus(), MC_NULL_POINTER_PARM);
}

TEST_F(DirTest, EndFunctionGetsTheLastRecordOrTheChildlessParent)
{
    CDcmDir dir;
    ASSERT_TRUE(OpenDir(dir, m_dicomdir));
    struct Seen {
        int records = 0;
        std::vector<std::pair<std::string, int>> ends;
    } seen;
    // The lambdas capture nothing and reach the tallies through the user pointer, which GetRecord
    // hands on unchanged.
    auto onRecord = [](CDcmDirRecord*, void* user) {
        ++static_cast<Seen*>(user)->records;
        return DCM_SUCCESS;
    };
    auto onEnd = [](CDcmDirRecord* record, int flag, void* user) {
        static_cast<Seen*>(user)->ends.emplace_back(Text(*record, 0x00041430), flag);
        return DCM_SUCCESS;
    };
    EXPECT_EQ(dir.GetRecord(nullptr, &seen, onRecord, onEnd), DCM_SUCCESS);
    // The record function does not descend, so just the two patients are seen and one level ends,
    // with flag 0 for a real last record.
    EXPECT_EQ(seen.records, 2);
    ASSERT_EQ(seen.ends.size(), 1u);
    EXPECT_EQ(seen.ends[0], std::make_pair(std::string("PATIENT"), 0));

    // A patient without studies: the end function gets the patient with flag 1.
    CDcmDirRecord root, lonely;
    char* type = nullptr;
    int last = 0;
    ASSERT_EQ(dir.GetRootRecord(&root, &type, &last), DCM_SUCCESS);
    ASSERT_EQ(dir.AddNextRecord(&root, L"PATIENT", &lonely), DCM_SUCCESS);
    // The tallies are cleared so that the second walk is judged alone.
    seen = Seen();
    EXPECT_EQ(dir.GetRecord(&lonely, &seen, onRecord, onEnd), DCM_SUCCESS);
    EXPECT_EQ(seen.records, 0);
    ASSERT_EQ(seen.ends.size(), 1u);
    EXPECT_EQ(seen.ends[0], std::make_pair(std::string("PATIENT"), 1));
}

TEST_F(DirTest, AddedAndDeletedRecordsAreWrittenWithTheirOffsets)
{
    CDcmDir dir;
    ASSERT_TRUE(OpenDir(dir, m_dicomdir));
    CDcmDirRecord patient, study, added, sub;
    char* type = nullptr;
    int last = 0;
    ASSERT_EQ(dir.GetRootRecord(&patient, &type, &last), DCM_SUCCESS);
    // Remove the first patient's last study with everything below it.
    if (Text(patient, 0x00100020) != "P1")
        dir.GetNextRecord(&patient, &patient, &type, &last);
    ASSERT_EQ(Text(patient, 0x00100020), "P1");
    ASSERT_EQ(dir.GetSubRecord(&patient, &study, &type, &last), DCM_SUCCESS);
    std::string studyUid = Text(study, 0x0020000D);
    // The study is picked by its UID and not by its position, so the order in which dcmmkdir
    // listed A and B does not matter.
    if (studyUid.find(".9.B") == std::string::npos) {
        ASSERT_EQ(dir.GetNextRecord(&study, &study, &type, &last), DCM_SUCCESS);
    }
    ASSERT_NE(Text(study, 0x0020000D).find(".9.B"), std::string::npos);
    ASSERT_EQ(dir.DeleteRecord(&study), DCM_SUCCESS);

    // A new patient with one study.
    ASSERT_EQ(dir.AddNextRecord(&patient, L"PATIENT", &added), DCM_SUCCESS);
    added.SetValue(0x00100010, L"New^Patient");
    added.SetValue(0x00100020, L"P3");
    ASSERT_EQ(dir.AddSubRecord(&added, L"STUDY", &sub), DCM_SUCCESS);
    sub.SetValue(0x0020000D, L"1.2.826.0.1.3680043.10.1043.9.N");
    sub.SetValue(0x00080020, L"20240201");
    sub.SetValue(0x00080030, L"120000");
    sub.SetValue(0x00200010, L"S3");
    sub.SetValue(0x00080050, L"");

    const std::string out = m_root + "/DICOMDIR";
    // WriteFile takes no path: it writes back to the file that was opened, so the reads below see
    // the new DICOMDIR in place of the one from SetUp.
    ASSERT_EQ(dir.WriteFile(m_app), DCM_SUCCESS) << dir.GetErrorMessage().GetString();
    const std::string listing = dcmdump(out);
    EXPECT_NE(listing.find("P3"), std::string::npos);
    EXPECT_EQ(listing.find("P1\\B1\\IMG1"), std::string::npos);

    // DCMTK links the records by the offsets written.
    DcmDicomDir dcmtk(out.c_str());
    std::map<std::string, int> counts;
    DcmtkCounts(&dcmtk.getRootRecord(), counts);
    // Deleting study B takes its one series and one image with it, and P3 brings a patient and a
    // study. That gives 2+1 patients, 3-1+1 studies, 4-1 series and 6-1 images.
    EXPECT_EQ(counts["PATIENT"], 3);
    EXPECT_EQ(counts["STUDY"], 3);
    EXPECT_EQ(counts["SERIES"], 3);
    EXPECT_EQ(counts["IMAGE"], 5);

    Walk walk;
    ASSERT_TRUE(OpenDir(walk, out));
    walk.GetRecord(nullptr, nullptr);
    // Comparing whole maps also catches a record type that only one of the two readers found.
    EXPECT_EQ(walk.counts, counts);
    m_files.erase("P1\\B1\\IMG1");
    EXPECT_EQ(walk.files, m_files);
}

TEST_F(DirTest, OffsetsLeadingNowhereFailWithAStatus)
{
    const std::vector<unsigned char> bytes = ReadBytes(m_dicomdir);
    // Returns a copy of the file with one 32-bit offset overwritten; which counts the occurrences
    // of the element from 0. The eight header bytes are tag, VR and length in explicit little
    // endian, so the value starts at at[8].
    auto patched = [&bytes](uint16_t element, uint32_t value, int which) {
        std::vector<unsigned char> copy = bytes;
        const unsigned char header[] = {
            0x04, 0x00, static_cast<unsigned char>(element), static_cast<unsigned char>(element >> 8), 'U', 'L', 4, 0};
        auto at = copy.begin();
        for (int i = 0; i <= which; ++i) {
            // Later searches start one byte past the previous hit, otherwise the same element
            // would be found again.
            at = std::search(i == 0 ? copy.begin() : at + 1, copy.end(), header, header + 8);
            EXPECT_NE(at, copy.end());
        }
        for (int b = 0; b < 4; ++b)
            at[8 + b] = static_cast<unsigned char>(value >> (8 * b));
        return copy;
    };
    // Root offset outside the file, a lower-level offset outside the file, and a next
    // offset that points back at the first root record (a loop).
    uint32_t firstRoot = 0;
    {
        const auto copy = patched(0x1200, 0, 0);
        (void)copy;
        const unsigned char header[] = {0x04, 0x00, 0x00, 0x12, 'U', 'L', 4, 0};
        auto at = std::search(bytes.begin(), bytes.end(), header, header + 8);
        // The offset is stored with its lowest byte first: bytes 7A 01 00 00 would give 0x017A, or
        // 378.
        firstRoot = at[8] | (at[9] << 8) | (at[10] << 16) | (at[11] << 24);
    }
    // The loop is told apart from an offset that leads nowhere: the user is told which it is.
    const std::vector<std::pair<std::vector<unsigned char>, MC_STATUS>> damaged = {
        {patched(0x1200, 0x7FFFFFF0, 0), MC_INVALID_DIRECTORY},
        {patched(0x1420, 0x00FFFFF0, 0), MC_INVALID_DIRECTORY},
        {patched(0x1400, firstRoot, 0), MC_DIRECTORY_CYCLE},
    };
    for (const auto& [copy, status] : damaged) {
        const std::string path = tmpPath("BADDIR");
        WriteBytes(path, copy);
        CDcmDir dir;
        // Opening and reading must still succeed. The damage is reported only when records are
        // asked for, and the root calls fail even where just a lower-level offset is bad.
        ASSERT_TRUE(OpenDir(dir, path));
        CDcmDirRecord record;
        char* type = nullptr;
        int last = 0;
        EXPECT_EQ(dir.GetRootRecord(&record, &type, &last), DCM_FAILURE);
        EXPECT_EQ(dir.GetStatus(), status);
        int count = 0;
        EXPECT_EQ(dir.GetRootCount(&count), DCM_FAILURE);
        EXPECT_EQ(dir.GetRecord(nullptr, nullptr), DCM_FAILURE);
    }
}

// A record whose in-use flag is zero is passed over with all below it, and the walk goes on
// to the record its next offset names; any other flag keeps it. DCMTK links the same records
// by their offsets, the flag checked here, as the oracle.
TEST_F(DirTest, RecordsNotInUseArePassedOverWithTheirLowerLevels)
{
    const std::vector<unsigned char> bytes = ReadBytes(m_dicomdir);
    const unsigned char flagHeader[] = {0x04, 0x00, 0x10, 0x14, 'U', 'S', 2, 0};
    // The length is left out of this pattern because it varies with the record type.
    const unsigned char typeHeader[] = {0x04, 0x00, 0x30, 0x14, 'C', 'S'};
    // The offset of every record's flag value, by record type, in file order.
    std::map<std::string, std::vector<size_t>> flags;
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), flagHeader, flagHeader + 8)) != bytes.end();
         ++at) {
        // Elements are stored in ascending tag order, so the first type element after a flag
        // belongs to the same record.
        const auto type = std::search(at, bytes.end(), typeHeader, typeHeader + 6);
        ASSERT_NE(type, bytes.end());
        const size_t length = type[6] | (type[7] << 8);
        std::string name(type + 8, type + 8 + static_cast<std::ptrdiff_t>(length));
        // Values are padded to an even length: "IMAGE " is stored with six characters and must
        // lose the space to serve as a key.
        name.erase(name.find_last_not_of(' ') + 1);
        // The eight header bytes are skipped, so the stored position is that of the flag value
        // itself.
        flags[name].push_back(static_cast<size_t>(at - bytes.begin()) + 8);
    }
    ASSERT_EQ(flags["IMAGE"].size(), 6u);
    ASSERT_EQ(flags["SERIES"].size(), 4u);

    // A std::function captured by reference lets the lambda call itself.
    std::function<void(DcmDirectoryRecord*, std::map<std::string, int>&, std::multiset<std::string>&)> linked =
        [&linked](DcmDirectoryRecord* record, std::map<std::string, int>& counts, std::multiset<std::string>& files) {
            for (unsigned long i = 0; i < record->cardSub(); ++i) {
                DcmDirectoryRecord* sub = record->getSub(i);
                Uint16 flag = 0xFFFF;
                sub->findAndGetUint16(DCM_RecordInUseFlag, flag);
                // Skipping before the recursive call drops everything below the record as well,
                // while the loop still goes on to its siblings.
                if (flag == 0)
                    continue;
                OFString type, id;
                sub->findAndGetOFString(DCM_DirectoryRecordType, type);
                ++counts[type.c_str()];
                if (type == "IMAGE") {
                    // The array form returns all components joined by backslashes, matching
                    // Walk::FileId.
                    sub->findAndGetOFStringArray(DCM_ReferencedFileID, id);
                    files.insert(id.c_str());
                }
                linked(sub, counts, files);
            }
        };
    struct Case {
        const char* type;
        size_t which;
        uint16_t flag;
    };
    // Positions are in file order, so IMAGE 5 and SERIES 3 are the last of their type. The flags
    // 0x0001 and 0xFFFF check that any value but zero keeps the record.
    const Case cases[] = {{"IMAGE", 0, 0x0000}, {"IMAGE", 1, 0x0000},  {"IMAGE", 5, 0x0000},  {"IMAGE", 1, 0x0001},
                          {"IMAGE", 1, 0xFFFF}, {"SERIES", 1, 0x0000}, {"SERIES", 3, 0x0000}, {"STUDY", 0, 0x0000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.which) + " flag " + std::to_string(c.flag));
        std::vector<unsigned char> copy = bytes;
        const size_t at = flags[c.type].at(c.which);
        copy[at] = static_cast<unsigned char>(c.flag);
        copy[at + 1] = static_cast<unsigned char>(c.flag >> 8);
        const std::string path = tmpPath("FLAGDIR");
        WriteBytes(path, copy);

        DcmDicomDir dcmtk(path.c_str());
        std::map<std::string, int> counts;
        std::multiset<std::string> files;
        linked(&dcmtk.getRootRecord(), counts, files);
        if (c.flag == 0) {
            // Every series and study in the layout holds at least one image, so a cleared flag has
            // to cost at least one file. This guards against a patch that had no effect.
            EXPECT_LT(files.size(), m_files.size());
        }

        Walk walk;
        ASSERT_TRUE(OpenDir(walk, path));
        EXPECT_EQ(walk.GetRecord(nullptr, nullptr), DCM_SUCCESS);
        for (const char* type : {"PATIENT", "STUDY", "SERIES", "IMAGE"})
            EXPECT_EQ(walk.counts[type], counts[type]) << type;
        EXPECT_EQ(walk.files, files);
    }
}

TEST_F(DirTest, RecordsTakeTheCharacterSetOfTheDirectory)
{
    for (int code : {13, 0}) {
        CDcmDir dir;
        ASSERT_TRUE(OpenDir(dir, m_dicomdir));
        // The code is set before the record is added, because a new record takes over the
        // directory's code at that point.
        dir.SetAutoNLS(code);
        CDcmDirRecord root, added;
        char* type = nullptr;
        int last = 0;
        ASSERT_EQ(dir.GetRootRecord(&root, &type, &last), DCM_SUCCESS);
        // The file set's records carry their own (0008,0005); a new record has none.
        EXPECT_EQ(Text(root, 0x00080005), "ISO_IR 100");
        ASSERT_EQ(dir.AddNextRecord(&root, L"PATIENT", &added), DCM_SUCCESS);
        // Code 13 is written into the new record as its defined term, while code 0 leaves the
        // attribute without a value.
        EXPECT_EQ(Text(added, 0x00080005), code == 13 ? "ISO_IR 87" : "");
        int own = -1;
        added.GetAutoNLS(&own);
        EXPECT_EQ(own, code);
    }
}
