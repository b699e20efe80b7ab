// The ECG archive of an instance unpacked for the waveform viewer: archives made with Python's
// zipfile inside DICOM files made with pydicom; member names that would leave the folder, empty
// and damaged archives and absurd member counts are refused and leave no file behind.
#include "api/instance/tests/InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/IVLoader.h"
#include "api/host/XmlHelpers.h"
#include "base/CodePage.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace instancemfertest {

namespace fs = std::filesystem;

// A record over a freshly made, empty instance element, with no parent series and open type 2. It
// gives the test access to GetNKMferData without any packed text having been read first.
class Record : public CVDataInstanceInfo {
public:
    Record() : CVDataInstanceInfo(0, CreateXMLDocument(L"instance", FALSE), nullptr, 2) {}
};

// Stands in for the viewer's loader and hands out the object a case has set. The pointer is
// borrowed: ReleaseRequest frees nothing, so the test must keep the object alive for as long as
// the record may ask for it.
class HeaderLoader : public IVLoader {
public:
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        // Any other request code, or no object set, returns 0 and leaves the result pointer
        // untouched. The last check of the test relies on the second case.
        if (code != corbant::kLoaderRequestHeader || header == nullptr)
            return 0;
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    CDcmObject* header = nullptr;
};

// DICOM files whose private ECG attribute holds the archive that the Python expression makes
// (members: a list of (name, text)); "raw:" puts those bytes in the attribute instead, "none"
// leaves the attribute out. One Python start makes every case's file: pydicom's import costs
// more than the case.
void MakeInstances(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& archives)
{
    // The script takes its arguments in pairs, output path then members. Each named member
    // contains "content of " followed by its own name, which the test compares after unpacking.
    // "many" gives 10000 empty members, m00000.XML to m09999.XML.
    const std::string script =
        "import io, sys, zipfile, pydicom\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "from pydicom.uid import ExplicitVRLittleEndian\n"
        "def make(path, members):\n"
        "    if members.startswith('raw:'):\n"
        "        data = members[4:].encode()\n"
        "    elif members == 'many':\n"
        "        out = io.BytesIO(); z = zipfile.ZipFile(out, 'w')\n"
        "        for i in range(10000): z.writestr('m%05d.XML' % i, '')\n"
        "        z.close(); data = out.getvalue()\n"
        "    elif members != 'none':\n"
        "        out = io.BytesIO(); z = zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED)\n"
        "        for member in members.split(','):\n"
        "            z.writestr(zipfile.ZipInfo(member), 'content of ' + member)\n"
        "        z.close(); data = out.getvalue()\n"
        "    m = FileMetaDataset(); m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.9.1.1'\n"
        "    m.MediaStorageSOPInstanceUID = '1.2.3.4.5'; m.TransferSyntaxUID = ExplicitVRLittleEndian\n"
        "    d = Dataset(); d.file_meta = m; d.SOPClassUID = m.MediaStorageSOPClassUID\n"
        "    d.SOPInstanceUID = '1.2.3.4.5'; d.PatientID = 'P1'; d.Modality = 'ECG'\n"
        "    if members != 'none':\n"
        "        block = d.private_block(0x0051, 'Tessarin_ECG_NK', create=True)\n"
        "        block.add_new(0x01, 'OB', data)\n"
        "    d.is_little_endian = True; d.is_implicit_VR = False\n"
        "    d.save_as(path, write_like_original=False)\n"
        "for path, members in zip(sys.argv[1::2], sys.argv[2::2]):\n"
        "    make(path, members)\n";
    const fs::path py = folder / "make_instances.py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(py) << script;
    std::string arguments;
    // Both halves of each pair are quoted, because an archive text can hold blanks or a backslash
    // and must still arrive as one argument. An argument split in two would shift every later
    // pair.
    for (const auto& [name, archive] : archives)
        arguments += " " + testkit::Quote(folder / (name + ".dcm")) + " " + testkit::Quote(archive);
    testkit::RunPython(testkit::Quote(py) + arguments);
}

// Lists files and folders at every depth, so an empty folder left behind by a refused archive
// counts as well.
std::vector<fs::path> Listing(const fs::path& folder)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        out.push_back(entry.path());
    return out;
}

// Reads the bytes as they are. A file that cannot be opened reads as an empty string, so the
// comparison with the expected content fails instead of the read.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace instancemfertest

TEST(InstanceMfer, TheArchiveIsUnpackedIntoAFolderOfItsOwnOnlyWhenItHoldsAnMwfAndAnXmlMember)
{
    using namespace instancemfertest;
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    HeaderLoader loader;
    session.Lookups().SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
    const fs::path scratch = instancetest::Scratch("mfer");
    const fs::path sources = scratch / "sources";
    fs::create_directories(sources);
    // One archive and what GetNKMferData must return for it: 2 when both members were unpacked, -1
    // when the archive is refused.
    struct Case {
        const char* name;
        const char* archive;
        int result;
        const char* mwf; // the members the result names, when it succeeds
        const char* xml;
    };
    // "lower" lists the XML member first, yet the result must name the MWF first, and the endings
    // match in lower case too. In "climbs", "folder", "absolute" and "backslash" one member has an
    // acceptable name, so a single bad name must refuse the whole archive.
    const Case cases[] = {
        {"both", "ECG.MWF,ECG.XML", 2, "ECG.MWF", "ECG.XML"},
        {"lower", "ecg.xml,ecg.mwf", 2, "ecg.mwf", "ecg.xml"},
        {"mwfonly", "ECG.MWF", -1, nullptr, nullptr},
        {"xmlonly", "ECG.XML,notes.txt", -1, nullptr, nullptr},
        {"climbs", "../x.MWF,ECG.XML", -1, nullptr, nullptr},
        {"folder", "ECG.MWF,sub/ECG.XML", -1, nullptr, nullptr},
        {"absolute", "/tmp/mfer-abs.MWF,ECG.XML", -1, nullptr, nullptr},
        {"backslash", "..\\x.MWF,ECG.XML", -1, nullptr, nullptr},
        {"empty", "raw:", -1, nullptr, nullptr},
        {"damaged", "raw:PK not a zip archive", -1, nullptr, nullptr},
        {"many", "many", -1, nullptr, nullptr},
        {"none", "none", -1, nullptr, nullptr},
    };
    std::vector<std::pair<std::string, std::string>> archives;
    for (const Case& c : cases)
        archives.emplace_back(c.name, c.archive);
    // The DICOM files go to a folder beside the targets, so that a target's listing shows nothing
    // but what the unpacking made.
    MakeInstances(sources, archives);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = scratch / c.name;
        // Files of an earlier run would be counted by Listing, so each case starts from an empty
        // folder.
        fs::remove_all(target);
        fs::create_directories(target);
        auto header = instancetest::ReadDicom(sources / (std::string(c.name) + ".dcm"));
        ASSERT_NE(header, nullptr);
        // The loader only borrows the object, which lives until the end of this pass. Each pass
        // sets the pointer again before its record asks, and it is cleared after the loop.
        loader.header = header.get();
        Record record;
        CString result;
        const CString folder(base::ToWide(target.string() + "/", CP_UTF8).c_str());
        EXPECT_EQ(record.GetNKMferData(folder, result), c.result);
        const std::vector<fs::path> left = Listing(target);
        if (c.result != 2) {
            // The message after << is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(left.empty()) << left.front();
            continue;
        }
        // One new folder with exactly the two members, named in the result.
        ASSERT_EQ(left.size(), 3u);
        // The test does not know the new folder's name, so it finds the folder by its type,
        // wherever it stands in the listing.
        const fs::path made = fs::is_directory(left[0]) ? left[0] : fs::is_directory(left[1]) ? left[1] : left[2];
        // The result holds two full paths joined by two commas, the MWF before the XML:
        // "<folder>/ECG.MWF,,<folder>/ECG.XML".
        const std::string expected = (made / c.mwf).string() + ",," + (made / c.xml).string();
        EXPECT_EQ(std::string(CStringA(result).GetString()), expected);
        EXPECT_EQ(Read(made / c.mwf), std::string("content of ") + c.mwf);
        EXPECT_EQ(Read(made / c.xml), std::string("content of ") + c.xml);
    }
    // The listings cover only the targets, so these two checks look where the names themselves
    // lead. Taken from the target scratch/climbs, "../x.MWF" is scratch/x.MWF.
    EXPECT_FALSE(fs::exists("/tmp/mfer-abs.MWF"));
    EXPECT_FALSE(fs::exists(scratch / "x.MWF"));
    // Without an object nothing is made.
    loader.header = nullptr;
    Record record;
    // The text set beforehand shows that a refusal returns -1 without clearing or changing the
    // caller's string.
    CString result = L"kept";
    EXPECT_EQ(record.GetNKMferData(CString(base::ToWide((scratch / "none").string(), CP_UTF8).c_str()), result), -1);
    EXPECT_EQ(result, CString(L"kept"));
}
