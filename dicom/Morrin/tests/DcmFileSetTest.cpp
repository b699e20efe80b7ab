/*
 * Runs CDcmFileSet on real folders and checks the outcome on disk, partly with the command-line
 * tools dcmdump, dciodvfy and dcmmkdir, so that the class is not its own witness. Make fills a
 * text template and has dump2dcm build a source file from it; a test then opens the set, queues
 * files, commits and inspects the folder. Snapshot compares the folder before and after a step
 * that must change nothing, and Records reduces a DICOMDIR to comparable strings. One CDcmApp
 * serves the whole suite, while the folders are made anew for each test.
 */
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Morrin/DcmFileSet.h"
#include "Morrin/FileSetPaths.h"

#include "testkit/TestKit.h"

#include "testkit/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kData = PELIDOR_TEST_DATA;

using testkit::Quote;
using testkit::RunTool;
CString Wide(const fs::path& path) { return CString(path.c_str()); }

// A file that cannot be opened reads as an empty string, so a check that expects certain content
// also fails when the file is missing.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below the folder with its content, to tell that nothing changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Folders are entered as "<dir>", so a commit that leaves an empty folder behind shows up as a
    // difference. A link to a regular file is read through and entered with the content of its
    // target.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? ReadBytes(entry.path()) : std::string("<dir>");
    return files;
}

// The defaults describe one complete image, and a test changes just the fields it is about. The
// SOP value also names the files Make writes, so two instances in one test need different ones, or
// the second overwrites the first.
struct Instance {
    std::string patientID = "PAT-01 A";
    std::string study = "1.2.3.1";
    std::string series = "1.2.3.1.1";
    std::string sop = "1.2.3.1.1.1";
    std::string studyDate = "20240102";
    std::string sopClass = "1.2.840.10008.5.1.4.1.1.7";
    int number = 1;
};

// Data set as (record type, Referenced File ID, SOP instance) seen by dcmdump in a DICOMDIR.
std::multiset<std::string> Records(const fs::path& dicomdir)
{
    std::string dump;
    // +L makes dcmdump print long values in full; a shortened value would break the comparisons of
    // file IDs and UIDs.
    RunTool("dcmdump -q +L " + Quote(dicomdir), &dump);
    std::multiset<std::string> records;
    std::string type, fileID;
    const testkit::Pattern typeLine(R"(\(0004,1430\) CS \[([^\]]*)\])");
    const testkit::Pattern idLine(R"(\(0004,1500\) CS \[([^\]]*)\])");
    const testkit::Pattern sopLine(R"(\(0004,1511\) UI \[([^\]]*)\])");
    std::vector<std::string> m;
    size_t start = 0;
    // Type and file ID are carried from line to line. A record lists its elements in ascending tag
    // order, 1430, 1500, 1511, so when the SOP line arrives the other two belong to the same
    // record. An image ends up as "IMAGE IMAGE\PAT01A\20240102\I0000001 1.2.3.1.1.1".
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        // The last line may lack its newline; start then moves past the size and the loop ends.
        if (end == std::string::npos)
            end = dump.size();
        const std::string line = dump.substr(start, end - start);
        start = end + 1;
        if (typeLine.Find(line, &m)) {
            type = m[1];
            // These levels reference no file, so the bare type is entered at once and its count in
            // the multiset gives the number of patients, studies or series.
            if (type == "PATIENT" || type == "STUDY" || type == "SERIES")
                records.insert(type);
        } else if (idLine.Find(line, &m)) {
            fileID = m[1];
        } else if (sopLine.Find(line, &m)) {
            records.insert(type + " " + fileID + " " + m[1]);
        }
    }
    return records;
}

class FileSet : public ::testing::Test {
protected:
    // The order matters: the library is initialised before the app is created, and
    // TearDownTestSuite deletes the app before it shuts the library down.
    static void SetUpTestSuite()
    {
        CDcmApp::DcmInit();
        s_app = new CDcmApp;
        s_app->Register(L"MORRIN_TEST");
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
        CDcmApp::DcmExit();
    }

    void SetUp() override
    {
        // The folder bears the name of the test, which keeps tests apart. It is cleared here and
        // not after the test, so leftovers of an earlier run cannot count as results, and the
        // files of a failed test stay for inspection.
        m_root = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_root);
        fs::create_directories(m_root / "set");
        fs::create_directories(m_root / "in");
    }

    fs::path Set() const { return m_root / "set"; }

    // A small image (or PDF) made by dump2dcm from the template in data/.
    fs::path Make(const Instance& instance, const char* templateName = "image.dump",
                  const char* options = "")
    {
        std::string text = ReadBytes(kData / templateName);
        const std::pair<const char*, std::string> fields[] = {
            {"@PATIENTID@", instance.patientID}, {"@STUDY@", instance.study},
            {"@SERIES@", instance.series}, {"@SOP@", instance.sop},
            {"@STUDYDATE@", instance.studyDate}, {"@SOPCLASS@", instance.sopClass},
            {"@N@", std::to_string(instance.number)},
        };
        // The search restarts at the beginning after each replacement, so a value must not contain
        // its own marker, or the loop would not end. The closing @ keeps @STUDY@ from matching the
        // start of @STUDYDATE@.
        for (const auto& [key, value] : fields)
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, std::strlen(key), value);
        const fs::path dump = m_root / "in" / (instance.sop + ".dump");
        // The stream is a temporary, closed at the end of this statement, so dump2dcm finds the
        // complete text.
        std::ofstream(dump, std::ios::binary) << text;
        const fs::path file = m_root / "in" / (instance.sop + ".dcm");
        // A failing tool marks the test as failed, but the path is still returned and the test
        // runs on.
        EXPECT_EQ(RunTool(std::string("dump2dcm ") + options + " " + Quote(dump) + " " + Quote(file)), 0);
        return file;
    }

    static CDcmApp* s_app;
    fs::path m_root;
};

CDcmApp* FileSet::s_app = nullptr;

// Lets the first item begin and refuses the second. The user pointer must lead to an int that
// starts at 0 and lives until the commit returns; calls with another action are not counted.
DCMRESULT RefuseSecond(DcmFileItem*, FSACT action, void* user)
{
    int& calls = *static_cast<int*>(user);
    if (action == FSACT_BEGIN && ++calls == 2)
        return DCM_FAILURE;
    return DCM_SUCCESS;
}

// Changes the item when its turn begins, before the file is transferred, so the choice takes
// effect for that same file.
DCMRESULT MoveInstead(DcmFileItem* item, FSACT action, void*)
{
    if (action == FSACT_BEGIN)
        item->TransferMode = 1;
    return DCM_SUCCESS;
}

} // namespace

TEST_F(FileSet, CallbackCanMoveTheFileInsteadOfCopying)
{
    const fs::path source = Make(Instance());
    // Read now, since the source is gone after the commit and could not be compared any more.
    const std::string bytes = ReadBytes(source);
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(source)), DCM_SUCCESS);
    ASSERT_EQ(set.Commit(nullptr, MoveInstead), DCM_SUCCESS);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(ReadBytes(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"), bytes);
    // The dot makes the comparison end at a component border: without it, a root 1.2.3 would also
    // match a UID that starts with 1.2.34.
    const CString root = CDcmUIDGenerator::DefaultRoot() + L".";
    EXPECT_EQ(set.GetFileSetUID().Left(root.GetLength()), root);
}

// Four files cover the branching of the directory: a and b share a series, c has another patient,
// and d has the patient of a but another study. That makes 2 patients, 3 studies, 3 series and 4
// images.
TEST_F(FileSet, BuildsAFileSetThatTheOutsideToolsAccept)
{
    Instance a;
    Instance b = a;
    b.sop = "1.2.3.1.1.2";
    b.number = 2;
    Instance c;
    // Holds no letter or digit, so the file must land in the folder NOPATID.
    c.patientID = "-- --";
    c.study = "1.2.3.2";
    c.series = "1.2.3.2.1";
    c.sop = "1.2.3.2.1.1";
    Instance d = a;
    d.study = "1.2.3.3";
    d.series = "1.2.3.3.1";
    d.sop = "1.2.3.3.1.1";
    d.studyDate = "20231231";
    const fs::path files[] = {Make(a), Make(b), Make(c), Make(d)};

    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    EXPECT_EQ(set.GetFileCount(FSSIZT_ALL), 0u);
    std::uint64_t total = 0;
    for (const fs::path& file : files) {
        ASSERT_EQ(set.InsertFile(Wide(file)), DCM_SUCCESS);
        total += fs::file_size(file);
    }
    EXPECT_EQ(set.GetFileCount(FSSIZT_PENDING), 4u);
    // Nothing is committed yet, so the sum of both parts equals the pending part.
    EXPECT_EQ(set.GetFileSetSize(FSSIZT_ALL), total);
    set.SetFileSetId(L"PELIDOR");
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 4u);
    EXPECT_EQ(set.GetFileCount(FSSIZT_PENDING), 0u);
    // The same total as before the commit, because these files are copied byte for byte.
    EXPECT_EQ(set.GetFileSetSize(FSSIZT_COMMITTED), total);
    EXPECT_TRUE(morrin::IsValidUID(set.GetFileSetUID())) << CStringA(set.GetFileSetUID()).GetString();

    const fs::path dicomdir = Set() / "DICOMDIR";
    std::string check;
    // The verdict is taken from the text of the report, not from the exit code.
    RunTool("dciodvfy " + Quote(dicomdir), &check);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"));
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000002"));
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "NOPATID" / "20240102" / "I0000001"));
    EXPECT_EQ(ReadBytes(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"), ReadBytes(files[0]));

    // Every referenced file exists, and dcmmkdir, run on a copy of the files, makes
    // the same records.
    const std::multiset<std::string> ours = Records(dicomdir);
    for (const std::string& record : ours) {
        // The space keeps the match to the whole record type; patient, study and series entries
        // carry no file ID to look up.
        if (record.rfind("IMAGE ", 0) != 0)
            continue;
        // The ID lies between the type and the last space. For "IMAGE
        // IMAGE\PAT01A\20240102\I0000001 1.2.3.1.1.1" that space is at 36, so 30 characters are
        // taken from position 6.
        std::string id = record.substr(6, record.rfind(' ') - 6);
        std::replace(id.begin(), id.end(), '\\', '/');
        EXPECT_TRUE(fs::exists(Set() / id)) << id;
    }
    EXPECT_EQ(ours.count("PATIENT"), 2u);
    EXPECT_EQ(ours.count("STUDY"), 3u);
    EXPECT_EQ(ours.count("SERIES"), 3u);
    // Only IMAGE is copied, so dcmmkdir starts without a DICOMDIR and the one under test is not
    // overwritten. It runs inside the copy, which makes its file IDs relative to the same level as
    // ours.
    const fs::path copy = m_root / "copy";
    fs::create_directories(copy);
    fs::copy(Set() / "IMAGE", copy / "IMAGE", fs::copy_options::recursive);
    std::string made;
    ASSERT_EQ(RunTool("cd " + Quote(copy) + " && dcmmkdir -q +r +D DICOMDIR IMAGE", &made), 0) << made;
    // Multisets ignore order, so the two directories may list their records differently but must
    // agree on how often each occurs.
    EXPECT_EQ(ours, Records(copy / "DICOMDIR"));
}

// The first set lives in its own scope and is destroyed before the second opens the folder, so the
// second can know the counts only from the disk.
TEST_F(FileSet, ReopenCountsAndTheSameInstanceIsPlacedOnce)
{
    const fs::path file = Make(Instance());
    {
        CDcmFileSet set(s_app);
        ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
        ASSERT_EQ(set.InsertFile(Wide(file)), DCM_SUCCESS);
        ASSERT_EQ(set.InsertFile(Wide(file)), DCM_SUCCESS);
        // The queue does not merge duplicates, so the file counts twice here; the commit then
        // places it once and the size falls back to that of one file.
        EXPECT_EQ(set.GetFileSetSize(FSSIZT_ALL), 2 * fs::file_size(file));
        ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
        EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 1u);
        EXPECT_EQ(set.GetFileSetSize(FSSIZT_ALL), fs::file_size(file));
    }
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 1u);
    EXPECT_EQ(set.GetFileSetSize(FSSIZT_COMMITTED), fs::file_size(file));
    const CString firstUID = set.GetFileSetUID();
    // The duplicate must not leave a second copy under the next free name.
    EXPECT_FALSE(fs::exists(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000002"));

    // A file placed into a folder holding I0000001 and I0000002 becomes I0000003.
    std::ofstream(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000002") << "other";
    Instance second;
    second.sop = "1.2.3.1.1.9";
    ASSERT_EQ(set.InsertFile(Wide(Make(second))), DCM_SUCCESS);
    // One committed and one queued file. The stray I0000002 is not referenced by the directory and
    // so is not counted.
    EXPECT_EQ(set.GetFileCount(FSSIZT_ALL), 2u);
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000003"));
    // A commit that changed the set has given it a new UID.
    EXPECT_NE(set.GetFileSetUID(), firstUID);
    EXPECT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);  // empty queue: nothing written
}

TEST_F(FileSet, DeletionRemovesTheRecordAndTheFile)
{
    Instance a;
    Instance b = a;
    b.sop = "1.2.3.1.1.2";
    const fs::path fa = Make(a), fb = Make(b);
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    set.InsertFile(Wide(fa));
    set.InsertFile(Wide(fb));
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    const fs::path placed = Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001";
    // A deletion names the file at its place inside the set, not the source it came from.
    ASSERT_EQ(set.DeleteFileW(Wide(placed)), DCM_SUCCESS);
    EXPECT_EQ(set.GetFileCount(FSSIZT_ALL), 3u);  // a queued deletion counts as one more
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    EXPECT_FALSE(fs::exists(placed));
    EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 1u);
    const std::multiset<std::string> records = Records(Set() / "DICOMDIR");
    // The remaining file keeps its name and ID: deleting I0000001 does not renumber I0000002.
    EXPECT_EQ(records.count("IMAGE IMAGE\\PAT01A\\20240102\\I0000002 1.2.3.1.1.2"), 1u);
    EXPECT_EQ(records.size(), 4u);  // patient, study, series (kept) and one image
    EXPECT_EQ(set.DeleteFileW(Wide(placed)), DCM_FAILURE);  // gone
}

// The first half drops a queue with Rollback, the second has a callback refuse in the middle of a
// commit. Both queue insertions and a deletion, so that either kind would show if it had touched
// the disk.
TEST_F(FileSet, RollbackAndARefusedCommitLeaveTheFolderAsItWas)
{
    Instance a;
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    set.InsertFile(Wide(Make(a)));
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    const CString uid = set.GetFileSetUID();
    // Taken after a first commit, so it includes the bytes of the DICOMDIR and a rewritten
    // directory would not go unnoticed.
    const auto before = Snapshot(Set());
    const std::uint64_t size = set.GetFileSetSize(FSSIZT_ALL);

    Instance b;
    b.patientID = "OTHER";
    b.study = "1.2.3.9";
    b.series = "1.2.3.9.1";
    b.sop = "1.2.3.9.1.1";
    Instance c = b;
    // Same patient and date as b, so both files belong in one folder, where the second becomes
    // I0000002.
    c.sop = "1.2.3.9.1.2";
    const fs::path fb = Make(b), fc = Make(c);
    set.InsertFile(Wide(fb));
    set.InsertFile(Wide(fc));
    set.DeleteFileW(Wide(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"));
    EXPECT_EQ(set.Rollback(), DCM_SUCCESS);
    EXPECT_EQ(Snapshot(Set()), before);
    EXPECT_EQ(set.GetFileSetSize(FSSIZT_ALL), size);
    EXPECT_EQ(set.GetFileCount(FSSIZT_PENDING), 0u);

    set.InsertFile(Wide(fb));
    set.DeleteFileW(Wide(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"));
    set.InsertFile(Wide(fc));
    int calls = 0;
    EXPECT_EQ(set.Commit(&calls, RefuseSecond), DCM_FAILURE);
    EXPECT_EQ(Snapshot(Set()), before);  // the first insertion was undone too
    // The directory in memory must be back at its old state too, not just the files.
    EXPECT_EQ(set.GetFileSetUID(), uid);
    EXPECT_EQ(set.GetFileCount(FSSIZT_PENDING), 3u);  // the queue keeps what was not applied
    EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 1u);
    // The undo must not cost the caller the source file.
    EXPECT_TRUE(fs::exists(fb));

    EXPECT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);  // the kept queue applies later
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "OTHER" / "20240102" / "I0000002"));
    EXPECT_FALSE(fs::exists(Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001"));
}

// Two ways out of the set are tried: an ID with ".." in it, and an ID that looks harmless but
// names a link. In both cases the commit must fail, the file outside must survive and the set must
// stay unchanged.
TEST_F(FileSet, FileIDsThatLeaveTheSetAreRefused)
{
    Instance a;
    const fs::path fa = Make(a);
    {
        CDcmFileSet set(s_app);
        ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
        set.InsertFile(Wide(fa));
        ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    }
    // Lies beside the set folder, so "../victim" as seen from the set reaches it.
    const fs::path victim = m_root / "victim";
    std::ofstream(victim) << "precious";
    const fs::path placed = Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001";

    // Point the image record at ../victim, through the object layer.
    {
        // The scope ends before the set is opened, so the set reads the altered directory from the
        // disk.
        CDcmDir dir;
        ASSERT_EQ(dir.Open(Wide(Set() / "DICOMDIR")), DCM_SUCCESS);
        ASSERT_EQ(dir.ReadFile(*s_app, nullptr, nullptr), DCM_SUCCESS);
        CDcmDirRecord patient, study, series, image;
        char* type = nullptr;
        int last = 0;
        ASSERT_EQ(dir.GetRootRecord(&patient, &type, &last), DCM_SUCCESS);
        ASSERT_EQ(dir.GetSubRecord(&patient, &study, &type, &last), DCM_SUCCESS);
        ASSERT_EQ(dir.GetSubRecord(&study, &series, &type, &last), DCM_SUCCESS);
        ASSERT_EQ(dir.GetSubRecord(&series, &image, &type, &last), DCM_SUCCESS);
        // A Referenced File ID has one value per path component, so two values are written to form
        // ..\victim.
        image.SetValue(0x00041500, CString(L".."));
        image.SetNextValue(0x00041500, CString(L"victim"));
        ASSERT_EQ(dir.WriteFile(*s_app, 0, nullptr, nullptr), DCM_SUCCESS);
    }
    const auto before = Snapshot(Set());
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    EXPECT_EQ(set.GetFileCount(FSSIZT_COMMITTED), 0u);  // not counted either
    // The placed file still exists inside the set, so the request can be queued; the refusal comes
    // when the commit meets the altered ID.
    ASSERT_EQ(set.DeleteFileW(Wide(placed)), DCM_SUCCESS);
    EXPECT_EQ(set.Commit(nullptr, nullptr), DCM_FAILURE);
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(Snapshot(Set()), before);

    // The same through a link inside the set.
    fs::create_symlink(victim, Set() / "IMAGE" / "LINK");
    {
        CDcmDir dir;
        ASSERT_EQ(dir.Open(Wide(Set() / "DICOMDIR")), DCM_SUCCESS);
        ASSERT_EQ(dir.ReadFile(*s_app, nullptr, nullptr), DCM_SUCCESS);
        CDcmDirRecord patient, study, series, image;
        char* type = nullptr;
        int last = 0;
        dir.GetRootRecord(&patient, &type, &last);
        dir.GetSubRecord(&patient, &study, &type, &last);
        dir.GetSubRecord(&study, &series, &type, &last);
        dir.GetSubRecord(&series, &image, &type, &last);
        // Neither IMAGE nor LINK is suspicious as text, so a check of the components alone would
        // accept this ID. It takes resolving the link to see that it ends outside.
        image.SetValue(0x00041500, CString(L"IMAGE"));
        image.SetNextValue(0x00041500, CString(L"LINK"));
        ASSERT_EQ(dir.WriteFile(*s_app, 0, nullptr, nullptr), DCM_SUCCESS);
    }
    // A new snapshot is needed, since the link and the rewritten DICOMDIR have changed the folder
    // since the first one.
    const auto linked = Snapshot(Set());
    CDcmFileSet again(s_app);
    ASSERT_EQ(again.Open(Wide(Set())), DCM_SUCCESS);
    ASSERT_EQ(again.DeleteFileW(Wide(placed)), DCM_SUCCESS);
    EXPECT_EQ(again.Commit(nullptr, nullptr), DCM_FAILURE);
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(Snapshot(Set()), linked);
}

TEST_F(FileSet, StudyDateCannotNameAFolderOutsideTheSet)
{
    Instance a;
    // Has exactly eight characters, so it passes the length test and is refused for not being
    // digits. Used as a folder under set/IMAGE/PAT01A it would lead back to the root folder of the
    // test.
    a.studyDate = "../../..";
    Instance b = a;
    b.study = "1.2.3.7";
    b.series = "1.2.3.7.1";
    b.sop = "1.2.3.7.1.1";
    // Digits only, but seven of them, so here the length decides.
    b.studyDate = "2024010";
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(Make(a))), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(Make(b))), DCM_SUCCESS);
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    // An empty study date gives the fallback name, the same one both files must have received.
    const CString today = morrin::DateFolderName(L"", std::time(nullptr));
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "PAT01A" / CStringA(today).GetString() / "I0000001"));
    EXPECT_TRUE(fs::exists(Set() / "IMAGE" / "PAT01A" / CStringA(today).GetString() / "I0000002"));
    // The root holds "set" and "in"; a third entry would be a file or folder that escaped from the
    // set.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 2);
}

TEST_F(FileSet, DataSetWithoutPreambleIsRewrittenAsAPart10File)
{
    Instance a;
    // -F writes the bare data set without preamble and file header, and +ti encodes it as implicit
    // little endian.
    const fs::path raw = Make(a, "image.dump", "-F +ti");
    // Makes sure the source really lacks the DICM mark that follows the 128-byte preamble;
    // otherwise the test would prove nothing.
    ASSERT_NE(ReadBytes(raw).substr(128, 4), "DICM");
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(raw)), DCM_SUCCESS);
    EXPECT_EQ(set.GetQueue()[0].SourceKind, 1);
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    const fs::path placed = Set() / "IMAGE" / "PAT01A" / "20240102" / "I0000001";
    ASSERT_EQ(ReadBytes(placed).substr(128, 4), "DICM");
    std::string meta;
    RunTool("dcmdump -q -M " + Quote(placed), &meta);
    std::string dump;
    RunTool("dcmdump -q " + Quote(placed), &dump);
    // The source was implicit, so explicit little endian here shows that the data set was encoded
    // anew and not just given a header.
    EXPECT_NE(dump.find("(0002,0010) UI =LittleEndianExplicit"), std::string::npos) << dump;
    // No source AE title is set in this test, and the header shows Morrin, not the name
    // MORRIN_TEST passed to Register.
    EXPECT_NE(dump.find("(0002,0016) AE [Morrin]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0002,0002) UI =SecondaryCaptureImageStorage"), std::string::npos) << dump;
    const std::multiset<std::string> records = Records(Set() / "DICOMDIR");
    EXPECT_EQ(records.count("IMAGE IMAGE\\PAT01A\\20240102\\I0000001 1.2.3.1.1.1"), 1u);
}

TEST_F(FileSet, EncapsulatedPdfGetsAnEncapDocRecord)
{
    Instance image;
    Instance pdf = image;
    pdf.sop = "1.2.3.1.1.5";
    pdf.number = 5;
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(Make(image))), DCM_SUCCESS);
    ASSERT_EQ(set.InsertFile(Wide(Make(pdf, "pdf.dump"))), DCM_SUCCESS);
    // The type is known as soon as the file is queued, before any commit.
    EXPECT_EQ(set.GetQueue()[1].MIMEType, CString(L"application/pdf"));
    ASSERT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    const std::multiset<std::string> records = Records(Set() / "DICOMDIR");
    // The record type itself contains a space. The document shares the numbering of the images in
    // its folder and so becomes I0000002.
    EXPECT_EQ(records.count("ENCAP DOC IMAGE\\PAT01A\\20240102\\I0000002 1.2.3.1.1.5"), 1u);
    std::string dump;
    RunTool("dcmdump -q " + Quote(Set() / "DICOMDIR"), &dump);
    EXPECT_NE(dump.find("(0042,0012) LO [application/pdf]"), std::string::npos);
    std::string check;
    RunTool("dciodvfy " + Quote(Set() / "DICOMDIR"), &check);
    EXPECT_EQ(check.find("Error"), std::string::npos) << check;
}

TEST_F(FileSet, UnreadableDirectoryIsNeverReplaced)
{
    std::ofstream(Set() / "DICOMDIR") << "not a DICOMDIR at all, but someone's data";
    const auto before = Snapshot(Set());
    CDcmFileSet set(s_app);
    // The failed Open does not block the queue: the insertion below succeeds, and the commit is
    // what refuses, which keeps the foreign content from being replaced.
    EXPECT_EQ(set.Open(Wide(Set())), DCM_FAILURE);
    ASSERT_EQ(set.InsertFile(Wide(Make(Instance()))), DCM_SUCCESS);
    EXPECT_EQ(set.Commit(nullptr, nullptr), DCM_FAILURE);
    EXPECT_EQ(Snapshot(Set()), before);
}

TEST_F(FileSet, BadInputIsRefusedWithoutQueueing)
{
    CDcmFileSet set(s_app);
    ASSERT_EQ(set.Open(Wide(Set())), DCM_SUCCESS);
    // Four bytes, too short to reach the mark at offset 128.
    const fs::path shortFile = m_root / "in" / "short";
    std::ofstream(shortFile) << "tiny";
    const fs::path text = m_root / "in" / "text";
    // Long enough to have bytes at offset 128, but they are not DICM, and the text is no data set
    // either.
    std::ofstream(text) << std::string(200, 'x');
    EXPECT_EQ(set.InsertFile(Wide(m_root / "in" / "missing")), DCM_FAILURE);
    EXPECT_EQ(set.InsertFile(Wide(shortFile)), DCM_FAILURE);
    EXPECT_EQ(set.InsertFile(Wide(text)), DCM_FAILURE);
    EXPECT_EQ(set.DeleteFileW(Wide(m_root / "in" / "missing")), DCM_FAILURE);
    EXPECT_EQ(set.GetFileCount(FSSIZT_PENDING), 0u);
    // A selector outside the known ones yields the largest 64-bit value, which cannot be mistaken
    // for an empty set.
    EXPECT_EQ(set.GetFileCount(static_cast<FSSIZT>(3)), ~std::uint64_t{0});
    EXPECT_EQ(set.GetFileSetSize(static_cast<FSSIZT>(3)), ~std::uint64_t{0});
    EXPECT_EQ(set.Commit(nullptr, nullptr), DCM_SUCCESS);
    EXPECT_FALSE(fs::exists(Set() / "DICOMDIR"));  // an empty queue writes nothing
}
