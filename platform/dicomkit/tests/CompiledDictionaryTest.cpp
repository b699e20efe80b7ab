// The compiled-in data dictionary against the toolkit's own text files: every entry the same,
// in the same order; a start-up of the layer leaves the same global dictionary as parsing the
// text did; a dictionary the user names in DCMDICTPATH is still read.
#include "dicomkit/McKit.h"
#include "dicomkit/internal/CompiledDictionary.h"

#include <gtest/gtest.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcdicent.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string entryText(const DcmDictEntry& e)
{
    const auto text = [](const char* value) { return value == nullptr ? std::string("(null)") : std::string(value); };
    return std::to_string(e.getGroup()) + "," + std::to_string(e.getElement()) + "," +
           std::to_string(e.getUpperGroup()) + "," + std::to_string(e.getUpperElement()) + " vr " +
           std::to_string(e.getEVR()) + " restrict " + std::to_string(e.getGroupRangeRestriction()) + "/" +
           std::to_string(e.getElementRangeRestriction()) + " vm " + std::to_string(e.getVMMin()) + "-" +
           std::to_string(e.getVMMax()) + " " + text(e.getTagName()) + " " + text(e.getStandardVersion()) + " " +
           text(e.getPrivateCreator());
}

// Every entry in iteration order, the plain tags then the repeating ones.
std::vector<std::string> entriesOf(DcmDataDictionary& dictionary)
{
    std::vector<std::string> rows;
    for (DcmHashDictIterator it = dictionary.normalBegin(); it != dictionary.normalEnd(); ++it)
        rows.push_back(entryText(**it));
    rows.push_back("-- repeating --");
    for (DcmDictEntryListIterator it = dictionary.repeatingBegin(); it != dictionary.repeatingEnd(); ++it)
        rows.push_back(entryText(**it));
    return rows;
}

std::vector<std::string> textFileEntries()
{
    const char* own = std::getenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    const std::string saved = own != nullptr ? own : "";
    unsetenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    DcmDataDictionary fromText(OFTrue, OFTrue);
    if (own != nullptr)
        setenv(DCM_DICT_ENVIRONMENT_VARIABLE, saved.c_str(), 1);
    return entriesOf(fromText);
}

// Runs this program again with one test and an environment of its own: the global dictionary
// is built once per process, so each start-up case needs a fresh one.
int runChild(const std::string& test, const std::string& environment)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "env " + environment + " PELIDOR_DICTIONARY_CHILD=1 '" + self +
                                "' --gtest_filter=CompiledDictionaryChild." + test + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The first row where two listings part, or "" when they are the same.
std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "(end)";
        const std::string b = i < expected.size() ? expected[i] : "(end)";
        if (a != b)
            return "row " + std::to_string(i) + ": " + a + " | text files: " + b;
    }
    return "";
}

bool inChild()
{
    return std::getenv("PELIDOR_DICTIONARY_CHILD") != nullptr;
}

} // namespace

TEST(CompiledDictionary, HoldsEveryEntryOfTheTextFilesInTheirOrder)
{
    DcmDataDictionary compiled(OFTrue, OFFalse);
    dicomkit::addCompiledDictionaryRows(compiled);
    const std::vector<std::string> expected = textFileEntries();
    ASSERT_GT(expected.size(), 5000u);
    EXPECT_EQ(firstDifference(entriesOf(compiled), expected), "");
    EXPECT_TRUE(compiled.isDictionaryLoaded() || compiled.numberOfEntries() > 0);
}

TEST(CompiledDictionary, TheLayersStartLeavesTheDictionaryTheTextFilesGive)
{
    if (inChild())
        GTEST_SKIP() << "run by the parent";
    EXPECT_EQ(runChild("DefaultStart", "-u DCMDICTPATH"), 0);
    EXPECT_EQ(runChild("DefaultStart", "DCMDICTPATH="), 0);
}

TEST(CompiledDictionary, ADictionaryTheUserNamesIsRead)
{
    if (inChild())
        GTEST_SKIP() << "run by the parent";
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / "own.dic";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "(0009,\"OWN CREATOR\",10)\tLO\tOwnPrivateValue\t1\tPrivate\n"
                        << "(0010,0010)\tPN\tPatientName\t1\tDICOM\n";
    EXPECT_EQ(runChild("OwnDictionary", "DCMDICTPATH=" + file.string()), 0);
}

// The children: fresh processes in which the layer's start is the first use of the toolkit.
TEST(CompiledDictionaryChild, DefaultStart)
{
    if (!inChild())
        GTEST_SKIP() << "runs in a child process";
    const char* before = std::getenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    const bool wasSet = before != nullptr;
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    const char* after = std::getenv(DCM_DICT_ENVIRONMENT_VARIABLE);
    EXPECT_EQ(after != nullptr, wasSet);
    if (after != nullptr) {
        EXPECT_STREQ(after, "");
    }
    const std::vector<std::string> expected = textFileEntries();
    std::vector<std::string> global = entriesOf(dcmDataDict.wrlock());
    dcmDataDict.wrunlock();
    EXPECT_EQ(firstDifference(global, expected), "");
    MC_Library_Release();
}

TEST(CompiledDictionaryChild, OwnDictionary)
{
    if (!inChild())
        GTEST_SKIP() << "runs in a child process";
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    const DcmDataDictionary& global = dcmDataDict.rdlock();
    const int entries = global.numberOfEntries();
    const DcmDictEntry* own = global.findEntry(DcmTagKey(0x0009, 0x1010), "OWN CREATOR");
    const DcmDictEntry* rows = global.findEntry(DcmTagKey(0x0028, 0x0010), nullptr);
    dcmDataDict.rdunlock();
    EXPECT_EQ(entries, 2);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->getTagName(), "OwnPrivateValue");
    EXPECT_EQ(rows, nullptr);
    MC_Library_Release();
}
