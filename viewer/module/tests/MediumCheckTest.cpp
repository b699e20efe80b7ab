// Message 1993 on a medium folder: the stored digest against Python's own account of the
// image folders (hashlib over the size total and file count), files damaged at test time,
// and integrity files that are not what the writer stores.
#include "ModuleTestHost.h"

#include "testkit/TestKit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace module_test {

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kDefaultWarning = L"This file has been modified. Please contact your administrator.";

// Python's digest of the medium: sizes summed modulo 2^32 read as signed, then the file count,
// both as "%d", SHA-256 in upper-case hex, stored as UTF-16LE without a byte-order mark.
const char* const kWriteHash =
    "/usr/bin/python3 -c '\n"
    "import hashlib, os, sys\n"
    "root = sys.argv[1]; size = 0; count = 0\n"
    "for sub in (\"IHE_PDI\", \"IMAGE\"):\n"
    "    for folder, _, files in os.walk(os.path.join(root, sub)):\n"
    "        for name in files:\n"
    "            size = (size + os.path.getsize(os.path.join(folder, name))) % 2**32; count += 1\n"
    "size = size - 2**32 if size >= 2**31 else size\n"
    "digest = hashlib.sha256((\"%d%d\" % (size, count)).encode()).hexdigest().upper()\n"
    "open(os.path.join(root, \"Hash.dll\"), \"wb\").write(digest.encode(\"utf-16-le\"))\n"
    "' ";

void WriteBytes(const fs::path& file, const std::string& bytes, std::ios::openmode mode = std::ios::trunc)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::out | mode) << bytes;
}

std::string Utf16(const std::string& ascii)
{
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

class MediumCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        g_host = &host;
        LookupAccess::Use(&HostLookup);
        medium = fs::temp_directory_path() / ("pelidor-medium-" + std::to_string(::getpid()));
        fs::remove_all(medium);
        fs::create_directories(medium);
        host.systemInfo.texts[corbant::kSystemInfoMediumFolder] = CString((medium.wstring() + L"/").c_str());
    }
    void TearDown() override
    {
        LookupAccess::Use(nullptr);
        g_host = nullptr;
        fs::remove_all(medium);
    }
    // The flag and text the check hands the layout manager.
    std::pair<int, CString> Check()
    {
        CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
        layout.SetTamperFlag(-1);
        layout.SetWarningText(L"unset");
        EXPECT_EQ(module.Send(1993, nullptr, nullptr), 0);
        return {layout.Core().GetTamperFlag(), layout.Core().GetWarningText()};
    }
    void WriteHashWithPython() { ASSERT_EQ(testkit::RunTool(kWriteHash + testkit::Quote(medium)), 0); }

    TestHost host;
    CXQuenrrAdarov module;
    fs::path medium;
};

TEST_F(MediumCheckTest, PythonsDigestMatchesUntilAnImageChanges)
{
    WriteBytes(medium / "IMAGE" / "ST0" / "SE0" / "IM0", std::string(100, 'a'));
    WriteBytes(medium / "IMAGE" / "ST0" / "SE1" / "deep" / "IM1", std::string(37, 'b'));
    WriteBytes(medium / "IHE_PDI" / "INDEX.HTM", "<html/>");
    WriteBytes(medium / "IHE_PDI" / ".hidden", "x");
    fs::create_directories(medium / "IMAGE" / "EMPTY");
    WriteBytes(medium / "SYSTEM_PROFILE.xml",
               "<viewer_config><Alerts_for_tampering>Disc changed</Alerts_for_tampering></viewer_config>");
    WriteHashWithPython();
    EXPECT_EQ(Check(), std::make_pair(0, CString(L"Disc changed")));

    WriteBytes(medium / "IMAGE" / "ST0" / "SE0" / "IM0", "!", std::ios::app);
    EXPECT_EQ(Check(), std::make_pair(1, CString(L"Disc changed")));

    // A file outside the image folders is not part of the digest.
    WriteHashWithPython();
    WriteBytes(medium / "README.TXT", "notes");
    EXPECT_EQ(Check().first, 0);

    // A total at or above 2^31 bytes is written with its minus sign (sparse files: no disc used).
    WriteBytes(medium / "IHE_PDI" / "BIG", "");
    fs::resize_file(medium / "IHE_PDI" / "BIG", 3221225472ull);
    WriteHashWithPython();
    EXPECT_EQ(Check().first, 0);
}

TEST_F(MediumCheckTest, EmptyFoldersDigestTheTextDoubleZero)
{
    std::string digest;
    ASSERT_EQ(testkit::RunTool("printf 00 | sha256sum | cut -c1-64 | tr a-f A-F", &digest), 0);
    digest.resize(64);
    WriteBytes(medium / "Hash.dll", Utf16(digest));
    EXPECT_EQ(Check(), std::make_pair(0, CString(kDefaultWarning))) << "no image folders at all";
    fs::create_directories(medium / "IMAGE" / "A" / "B");
    fs::create_directories(medium / "IHE_PDI");
    EXPECT_EQ(Check().first, 0) << "folders are not files";
}

TEST_F(MediumCheckTest, IntegrityFilesNotAsWrittenAndProfilesWithoutTheText)
{
    WriteBytes(medium / "IMAGE" / "IM0", std::string(10, 'z'));
    WriteHashWithPython();
    std::string good;
    {
        std::ifstream in(medium / "Hash.dll", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string lower = good;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string bytes;
        const char* profile;
        int flag;
    } cases[] = {
        {"as written", good, "<viewer_config><Alerts_for_tampering/></viewer_config>", 0},
        {"with a byte-order mark", std::string("\xFF\xFE", 2) + good, "<viewer_config/>", 1},
        {"lower case", lower, "<not xml", 1},
        {"empty", "", "<other><Alerts_for_tampering>x</Alerts_for_tampering></other>", 1},
        {"one megabyte", std::string(1 << 20, 'A'), nullptr, 1},
        {"a zero unit ends the text", good + std::string("\0\0Z\0", 4), nullptr, 0},
        {"odd length", good + "Z", nullptr, 1},
    };
    for (const auto& c : cases) {
        WriteBytes(medium / "Hash.dll", c.bytes);
        fs::remove(medium / "SYSTEM_PROFILE.xml");
        if (c.profile != nullptr)
            WriteBytes(medium / "SYSTEM_PROFILE.xml", c.profile);
        EXPECT_EQ(Check(), std::make_pair(c.flag, CString(kDefaultWarning))) << c.name;
    }
    fs::remove(medium / "Hash.dll");
    EXPECT_EQ(Check().first, 1) << "no integrity file";
}

} // namespace

} // namespace module_test
