// The header dialog on files made here: its listing against dcmdump, its tree against pydicom's
// walk, the summary against sizes read from the files, the search and bad input.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/dialogs/VDlgDCMSelector.h"
#include "api/dialogs/VDlgDicomHeader.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/ObjectIds.h"
#include "testkit/TestKit.h"
#include "ui/CommonControls.h"
#include "ui/ListViewConst.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dicomheadertest {

namespace fs = std::filesystem;

// Function-local static shared by the message box hook and the tests. It outlives a single test,
// so a test that checks the boxes clears it first; the entries then stand in the order the boxes
// came up.
std::vector<CString>& Shown()
{
    static std::vector<CString> shown;
    return shown;
}

// Stands in for the real message box, so a box raised while the steps run does not wait for a
// user. It answers IDOK and records "caption|text", for example "Info|..." or "Open|...". Wrapping
// the caption in a CString makes the plus signs join strings; two raw pointers could not be added.
int RememberBox(LPCWSTR text, LPCWSTR caption, UINT, void*)
{
    Shown().push_back(CString(caption) + L"|" + text);
    return IDOK;
}

// Runs the dialog modally; the steps act on it once it is up, then Close ends it.
void RunHeaderDialog(CVDlgDicomHeader& dialog, const std::function<void(CVDlgDicomHeader&)>& steps)
{
    // The previous window system is kept and put back at the end, since the setting is global and
    // would otherwise carry over into later tests.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    SetMessageBoxHook(&RememberBox, nullptr);
    // Scheduled before DOMODAL, which does not return until the dialog ends; the modal loop is
    // what runs this callback. Capturing by reference works because this function's frame stays
    // alive during that loop.
    RunOnUiThreadAfter(50, [&] {
        // A failed ASSERT inside the steps returns from the steps alone, so the Cancel after it is
        // still sent and the modal loop still ends.
        steps(dialog);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    // Once this returns the steps have run, so callers may check what the steps recorded right
    // after RunHeaderDialog.
    DOMODAL(&dialog);
    SetMessageBoxHook(nullptr, nullptr);
    corbant::SetWindowSystem(previous);
}

// The initializer runs on the first call only and creates the folder, so callers can write into it
// straight away. The tests share it, and a second MakeFixtures overwrites the files of the first.
fs::path Folder()
{
    static const fs::path folder = [] {
        const fs::path f = fs::path(PELIDOR_TEST_TMP) / "dicom-header";
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// A CT image with a multi-valued attribute and a sequence of two items, an enhanced object of
// three frames with a window per frame, and pydicom's walk of the image (without pixel data).
const char* const kMakeFixtures = R"PY(
import sys, numpy as np
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian
folder = sys.argv[1]
def base(sop):
    m = FileMetaDataset()
    m.MediaStorageSOPClassUID = sop
    m.MediaStorageSOPInstanceUID = '1.2.826.0.1.3680043.8.1.1'
    m.TransferSyntaxUID = ExplicitVRLittleEndian
    d = FileDataset(None, {}, file_meta=m, preamble=b'\0' * 128)
    d.is_little_endian = True; d.is_implicit_VR = False
    d.SOPClassUID = sop; d.SOPInstanceUID = m.MediaStorageSOPInstanceUID
    d.StudyInstanceUID = '1.2.3.4'; d.SeriesInstanceUID = '1.2.3.4.5'
    d.Modality = 'CT'; d.PatientName = 'Doe^Jane'; d.PatientID = 'P1'
    d.SamplesPerPixel = 1; d.PhotometricInterpretation = 'MONOCHROME2'
    d.Rows = 64; d.Columns = 64; d.BitsAllocated = 16; d.BitsStored = 12; d.HighBit = 11
    d.PixelRepresentation = 0
    return d
d = base('1.2.840.10008.5.1.4.1.1.2')
d.ImageType = ['ORIGINAL', 'PRIMARY', 'AXIAL']
d.WindowCenter = '40'; d.WindowWidth = '400'; d.ImageComments = 'header test'
refs = []
for uid in ('1.2.3.7', '1.2.3.8'):
    r = Dataset(); r.ReferencedSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'; r.ReferencedSOPInstanceUID = uid
    refs.append(r)
d.ReferencedImageSequence = Sequence(refs)
d.PixelData = (np.arange(64 * 64, dtype=np.uint16) % 4096).tobytes()
d.save_as(folder + '/ct.dcm', write_like_original=False)
with open(folder + '/walk.txt', 'w') as out:
    def walk(ds, depth):
        for e in ds:
            if e.tag == 0x7FE00010:
                continue
            if e.VR == 'SQ':
                out.write('%d|(%04X,%04X)|SQ\n' % (depth, e.tag.group, e.tag.element))
                for item in e.value:
                    out.write('%d|ITEM\n' % (depth + 1))
                    walk(item, depth + 2)
            else:
                v = e.value
                text = '\\'.join(str(x) for x in v) if e.VM > 1 else str(v)
                out.write('%d|(%04X,%04X)|%s|%d|%s\n' % (depth, e.tag.group, e.tag.element, e.VR, e.VM, text))
    walk(d, 0)
e = base('1.2.840.10008.5.1.4.1.1.4.1')
e.NumberOfFrames = 3
frames = []
for i in range(3):
    f = Dataset(); v = Dataset(); v.WindowCenter = str(100 * (i + 1)); v.WindowWidth = str(1000 + i)
    f.FrameVOILUTSequence = Sequence([v]); frames.append(f)
e.PerFrameFunctionalGroupsSequence = Sequence(frames)
e.SharedFunctionalGroupsSequence = Sequence([Dataset()])
e.PixelData = np.zeros(3 * 64 * 64, dtype=np.uint16).tobytes()
e.save_as(folder + '/enhanced.dcm', write_like_original=False)
# Bad input: sequences nested 200 deep, a value of 1 MB, an item whose length runs past the end.
n = base('1.2.840.10008.5.1.4.1.1.2')
inner = Dataset(); inner.PatientComments = 'deepest'
for _ in range(200):
    outer = Dataset(); outer.ReferencedImageSequence = Sequence([inner]); inner = outer
n.ReferencedImageSequence = inner.ReferencedImageSequence
n.PixelData = bytes(64 * 64 * 2)
n.save_as(folder + '/nested.dcm', write_like_original=False)
b = base('1.2.840.10008.5.1.4.1.1.2')
b.PatientComments = 'x' * (1 << 20)
b.PixelData = bytes(64 * 64 * 2)
b.save_as(folder + '/big.dcm', write_like_original=False)
raw = bytearray(open(folder + '/ct.dcm', 'rb').read())
item = raw.find(b'\xfe\xff\x00\xe0')
raw[item + 4:item + 8] = (0x00FFFFF0).to_bytes(4, 'little')
open(folder + '/pastend.dcm', 'wb').write(bytes(raw))
)PY";

// Writes the script out and runs it with the folder as its first argument; true only when Python
// exits with 0, so a missing module makes the calling test stop at its ASSERT.
bool MakeFixtures()
{
    const fs::path py = Folder() / "make.py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(py) << kMakeFixtures;
    return testkit::RunTool("/usr/bin/python3 " + testkit::Quote(py) + " " + testkit::Quote(Folder())) == 0;
}

// "(gggg,eeee) VR" of every line that starts with a tag, in order, pixel data left out.
std::vector<std::string> TagLines(const std::string& text)
{
    // Leading blanks are allowed, so elements nested in sequences count too. The parentheses are
    // dropped from the result: "  (0008,1155) UI ..." becomes "0008,1155 UI". Only order, tag and
    // VR are compared, which leaves the two listings free to format values differently.
    std::vector<std::string> lines;
    const std::regex line(R"(^\s*\(([0-9a-fA-F]{4},[0-9a-fA-F]{4})\) ([A-Za-z?]{2}))");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // rfind with position 0 is a prefix test, so the whole group 7fe0 is skipped. The hex
        // digits keep their case, so both texts must write tags alike to compare equal.
        if (std::regex_search(l, m, line) && m[1].str().rfind("7fe0", 0) != 0)
            lines.push_back(m[1].str() + " " + m[2].str());
    }
    return lines;
}

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// The tree in pydicom's walk form, meta information and pixel data left out as the walk leaves them.
void TreeRows(CTreeListCtrl& tree, HTREEITEM item, int depth, std::vector<std::string>& rows)
{
    using D = CVDlgDicomHeader;
    // Siblings are handled by the loop and children by recursion. A null item, as for a leaf's
    // missing child or an empty tree, adds nothing and ends the recursion.
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        const std::string tag = Narrow(tree.GetItemText(item));
        const std::string vr = Narrow(tree.GetItemText(item, D::kColVR));
        if (tag.rfind("(0002,", 0) == 0 || tag == "(7FE0,0010)")
            continue;
        // Rows must match the walk character for character. The image's row count gives
        // "0|(0028,0010)|US|1|64", a sequence stops after its VR as in "0|(0008,1140)|SQ", and an
        // item is just "1|ITEM".
        std::string row = std::to_string(depth) + "|" + tag;
        if (tag != "ITEM")
            row += "|" + vr;
        if (tag != "ITEM" && vr != "SQ")
            row += "|" + Narrow(tree.GetItemText(item, D::kColVM)) + "|" + Narrow(tree.GetItemText(item, D::kColValue));
        rows.push_back(row);
        // The parent's row is added before its children, the same order as the Python walk. An
        // item sits one level below its sequence and its elements one further, so the elements of
        // a top-level sequence's items have depth 2.
        TreeRows(tree, tree.GetChildItem(item), depth + 1, rows);
    }
}

// "tag length" of dcmdump's top-level text elements ("(0008,0018) UI [..] #  26, 1 ...").
std::vector<std::string> DumpLengths(const std::string& dump)
{
    // The caret without leading blanks keeps out nested elements, which dcmdump indents. The
    // greedy part before the hash runs to the last hash followed by a number and a comma, so a
    // hash inside a value does not end the match early.
    const std::regex line(R"(^\(([0-9a-fA-F]{4},[0-9a-fA-F]{4})\) (AE|AS|CS|DA|DS|DT|IS|LO|LT|PN|SH|ST|TM|UC|UI|UR|UT) .*#\s*(\d+),)");
    std::vector<std::string> lengths;
    std::istringstream in(dump);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line) && m[1].str().rfind("0002", 0) != 0) {
            std::string tag = m[1].str();
            // dcmdump writes hex digits in lower case and the tree in upper case, so the tag is
            // raised before the two are compared. The cast to unsigned char is needed because
            // toupper is undefined for negative values.
            for (char& c : tag)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The length counts the padding to an even size: the comment "header test" has 11
            // characters but takes 12 bytes, giving "(0020,4000) 12".
            lengths.push_back("(" + tag + ") " + m[3].str());
        }
    }
    return lengths;
}

// The same of the tree's first level.
std::vector<std::string> TreeLengths(CTreeListCtrl& tree)
{
    using D = CVDlgDicomHeader;
    // The same VRs as in the pattern of DumpLengths. A VR added to one and not the other makes the
    // lists differ as soon as a file uses it.
    static const std::set<std::string> text = {"AE", "AS", "CS", "DA", "DS", "DT", "IS", "LO", "LT",
                                                "PN", "SH", "ST", "TM", "UC", "UI", "UR", "UT"};
    std::vector<std::string> lengths;
    // Walks the siblings of the root without descending, to match the unindented lines taken from
    // the dump.
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        const std::string tag = Narrow(tree.GetItemText(item));
        if (tag.rfind("(0002,", 0) != 0 && text.count(Narrow(tree.GetItemText(item, D::kColVR))) != 0)
            lengths.push_back(tag + " " + Narrow(tree.GetItemText(item, D::kColLength)));
    }
    return lengths;
}

// A newline at the end of the text adds no empty last entry, so the walk file gives exactly one
// entry per row written. Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

CString Wide(const fs::path& path)
{
    return CString(path.wstring().c_str());
}

} // namespace dicomheadertest

// Checks one dialog on one image against three independent sources: dcmdump for the listing and
// lengths, pydicom for the tree, and the file system for the size. The object is opened and read
// by the test and only handed to the dialog, so it must stay open until the modal run is over.
TEST(DicomHeader, ListingTreeAndSummaryOfAnImage)
{
    using namespace dicomheadertest;
    DcmTestSession session(L"HEADER_TEST");
    ASSERT_TRUE(session.Started());
    CVAPIMLSupport::LoadStringTable();
    ASSERT_TRUE(MakeFixtures());
    const fs::path ct = Folder() / "ct.dcm";
    std::string dump;
    // The dump is taken before the dialog opens; with the walk file it is the reference that the
    // steps below compare with.
    ASSERT_EQ(testkit::RunTool("dcmdump " + testkit::Quote(ct), &dump), 0);
    const std::vector<std::string> walk = Lines(testkit::ReadFileBytes(Folder() / "walk.txt"));

    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    CDcmObject object;
    ASSERT_EQ(object.Open(Wide(ct)), DCM_SUCCESS);
    ASSERT_EQ(object.ReadFile(*app), DCM_SUCCESS);
    const auto size = static_cast<unsigned long>(fs::file_size(ct));
    CVDlgDicomHeader dialog(0, nullptr);
    dialog.SetDcmObject(&object, size, Wide(ct), 0);
    Shown().clear();
    RunHeaderDialog(dialog, [&](CVDlgDicomHeader& d) {
        EXPECT_EQ(TagLines(Narrow(d.ListingText())), TagLines(dump));
        std::vector<std::string> rows;
        TreeRows(d.Tree(), d.Tree().GetRootItem(), 0, rows);
        EXPECT_EQ(rows, walk);
        // Each text element's Length is its length in the file, as dcmdump gives it.
        EXPECT_EQ(TreeLengths(d.Tree()), DumpLengths(dump));
        // The values come straight from the fixture script: 64 by 64, center 40, width 400 and 12
        // bits stored.
        EXPECT_EQ(d.ImageSummary(), L"Width=64  Height=64  W/Level=40  W/Width=400  BitsStored=12");
        EXPECT_EQ(d.CompressionLine(), L" No compression");
        EXPECT_EQ(d.FileSizeText(), CVDlgDicomHeader::ToCommaSeparatedInteger(size) + L" bytes");
        EXPECT_EQ(d.ImageComments(), L"header test");

        // Expand works in tree view and turns into collapse.
        d.SetViewStyle(1);
        d.OnClickedExpand();
        EXPECT_EQ(d.ExpandCaption(), CVAPIMLSupport::GetString(89));
        d.OnClickedExpand();
        EXPECT_EQ(d.ExpandCaption(), CVAPIMLSupport::GetString(47));
        // The search starts at the root item and must reach the sequence of referenced images; the
        // tag that no element has gives a null item instead.
        const HTREEITEM found = d.FindTreeItem(L"(0008,1140)", 1, d.Tree().GetRootItem());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(d.Tree().GetItemText(found, CVDlgDicomHeader::kColVR), L"SQ");
        EXPECT_EQ(d.FindTreeItem(L"(abcd,", 1, nullptr), nullptr);
        d.SetViewStyle(0);

        // One occurrence: found, then the end message, then found again from the top.
        ::SetWindowTextW(::GetDlgItem(d.m_hWnd, CVDlgDicomHeader::kSearchText), L"(0008,0008)");
        // The selection is read back from the text view as character offsets and applied to
        // ListingText, so the check also holds the two to the same offsets. After the second
        // search, the one that ends in a message, the selection is not looked at.
        DWORD start = 0, end = 0;
        for (int i = 0; i < 3; ++i) {
            d.OnClickedSearch();
            if (i != 1) {
                ::SendMessageW(::GetDlgItem(d.m_hWnd, CVDlgDicomHeader::kTextView), EM_GETSEL,
                               reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(d.ListingText().Mid(static_cast<int>(start), static_cast<int>(end - start)), L"(0008,0008)");
            }
        }
        ::SetWindowTextW(::GetDlgItem(d.m_hWnd, CVDlgDicomHeader::kSearchText), L"no such text");
        // Text with no occurrence at all takes another path than running past the last one: string
        // 21 under "Caution" instead of string 20 under "Info".
        d.OnClickedSearch();
    });
    // The whole list is compared, so a further box from showing the dialog, expanding the tree or
    // a successful search would fail here.
    EXPECT_EQ(Shown(), (std::vector<CString>{L"Info|" + CVAPIMLSupport::GetString(20),
                                             L"Caution|" + CVAPIMLSupport::GetString(21)}));
    CString named;
    ASSERT_EQ(object.GetFilename(named), DCM_SUCCESS);
    EXPECT_EQ(named, Wide(ct)) << "the caller's object keeps naming its own file";
    object.Close();
}

// Loads many files in turn into the same dialog, so each load must replace what the one before
// left. Good files come first and bad ones after, which is what lets the check on the first two
// message boxes work.
TEST(DicomHeader, CompressionLinesPerFrameWindowsAndBadFiles)
{
    using namespace dicomheadertest;
    DcmTestSession session(L"HEADER_TEST");
    ASSERT_TRUE(session.Started());
    CVAPIMLSupport::LoadStringTable();
    ASSERT_TRUE(MakeFixtures());
    const fs::path ct = Folder() / "ct.dcm";
    // The command gets the plain image and the output name appended, and the line is the text
    // expected before any ratio.
    const struct {
        const char* name;
        std::string command;
        const wchar_t* line;
    } cases[] = {
        {"jpeg.dcm", "dcmcjpeg", L" DICOM JPEG lossless compression."},
        {"extended.dcm", "dcmcjpeg +ee", L" DICOM JPEG lossy compression."},
        {"rle.dcm", "dcmcrle", L" DICOM RLE lossless compression."},
        {"jpls.dcm", "dcmcjpls", L" No compression"},
        {"j2k.dcm", "gdcmconv --j2k", L" DICOM JPEG2000 lossless compression."},
    };
    for (const auto& c : cases)
        ASSERT_EQ(testkit::RunTool(c.command + " " + testkit::Quote(ct) + " " + testkit::Quote(Folder() / c.name)), 0)
            << c.command;
    const fs::path zero = Folder() / "zero.dcm", text = Folder() / "text.dcm", cut = Folder() / "cut.dcm";
    // Opening and closing the stream without writing leaves a file of zero bytes.
    std::ofstream(zero).close();
    std::ofstream(text) << "not a DICOM file\n";
    {
        // 300 bytes cover the 128-byte preamble and the 4-byte DICM mark, then 168 bytes of
        // elements, so the file starts validly and breaks off in the middle.
        const std::string bytes = testkit::ReadFileBytes(ct);
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 300);
    }
    // The listing files go to a folder of this test's own, to be seen.
    const fs::path listings = Folder() / "listings";
    fs::create_directories(listings);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv. An
    // empty string stands for a variable that was not set, and the restore below relies on that.
    const std::string oldTemp = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", listings.c_str(), 1);
    // Built without an object; its content comes from the LoadDICOMFile calls in the steps.
    CVDlgDicomHeader dialog(1, nullptr);
    Shown().clear();
    RunHeaderDialog(dialog, [&](CVDlgDicomHeader& d) {
        for (const auto& c : cases) {
            const fs::path file = Folder() / c.name;
            ASSERT_EQ(d.LoadDICOMFile(Wide(file)), 1) << c.name;
            CString expected = c.line;
            // A line saying there is no compression carries no ratio, so the ratio is appended for
            // the other cases only.
            if (expected != L" No compression") {
                CString ratio;
                // 8192 is the raw pixel size, 64 * 64 pixels of 2 bytes. It is divided by the size
                // of the whole file, header included, so a file of 4096 bytes would read 2.00:1.
                ratio.Format(L" The compression ratio is %3.2f:1", 8192.0 / static_cast<double>(fs::file_size(file)));
                expected += ratio;
            }
            EXPECT_EQ(d.CompressionLine(), expected) << c.name;
        }
        // Frame 1's own window: no shared one is given.
        ASSERT_EQ(d.LoadDICOMFile(Wide(Folder() / "enhanced.dcm")), 1);
        // Frames count from 0 here: index 1 has center 100 * (1 + 1) = 200 and width 1000 + 1 =
        // 1001. The shared group in the fixture holds an empty item, so it offers no window.
        EXPECT_EQ(d.ImageSummary(), L"Width=64  Height=64  W/Level=200  W/Width=1001  BitsStored=12");
        // A missing path, an empty file and plain text are refused with 0, and the dialog stays
        // usable for the loads that follow.
        EXPECT_EQ(d.LoadDICOMFile(Wide(Folder() / "missing.dcm")), 0);
        EXPECT_EQ(d.LoadDICOMFile(Wide(zero)), 0);
        EXPECT_EQ(d.LoadDICOMFile(Wide(text)), 0);
        // The result is not checked, here or for the overrunning item below: the file may be
        // listed in part or refused, and the test asks only that the call returns.
        d.LoadDICOMFile(Wide(cut));
        // Deep, large and overrunning inputs are listed or refused, never read out of bounds.
        EXPECT_EQ(d.LoadDICOMFile(Wide(Folder() / "nested.dcm")), 1);
        EXPECT_EQ(d.LoadDICOMFile(Wide(Folder() / "big.dcm")), 1);
        d.LoadDICOMFile(Wide(Folder() / "pastend.dcm"));
    });
    const CString unreadable = L"Open|" + CVAPIMLSupport::GetString(22);
    // Later bad files may add boxes of their own, so only a minimum is asked. It has to be an
    // ASSERT because the two entries are indexed next. A different box from one of the good files
    // would push itself to the front and fail the comparison.
    ASSERT_GE(Shown().size(), 2U);
    EXPECT_EQ(Shown()[0], unreadable);
    EXPECT_EQ(Shown()[1], unreadable);
    // Setting the variable to an empty string is not the same as removing it, so the two cases are
    // restored separately.
    if (oldTemp.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", oldTemp.c_str(), 1);
    // The dialog object still exists at this point, so the listing files must be gone once the
    // dialog has closed, not just when it is destroyed. Leftover folders are accepted; regular
    // files at any depth are not.
    for (const auto& entry : fs::recursive_directory_iterator(listings))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path() << ": no listing file is left behind";
}

// Calls static helpers directly, so it needs neither a session nor a window.
TEST(DicomHeader, CommaSeparatedSizesAndVRNames)
{
    // 999 is the last value without a comma and 1000 the first with one. 1002003 shows that zeros
    // inside a group are kept, as "002" and not "2", and 4000000000 lies beyond a signed 32-bit
    // integer.
    const struct {
        unsigned long value;
        const wchar_t* text;
    } sizes[] = {{0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {1234567, L"1,234,567"}, {1002003, L"1,002,003"},
                 {4000000000UL, L"4,000,000,000"}};
    for (const auto& s : sizes)
        EXPECT_EQ(CVDlgDicomHeader::ToCommaSeparatedInteger(s.value), s.text) << s.value;
    EXPECT_EQ(CVDlgDicomHeader::VRName(SQ), L"SQ");
    EXPECT_EQ(CVDlgDicomHeader::VRName(UNKNOWN_VR), L"UNKNOWN_VR");
    // With 5.0 and true the ratio is appended with two decimals; the call below with 0 and false
    // gets the bare description.
    EXPECT_EQ(CVDlgDicomHeader::CompressionText(L"1.2.840.10008.1.2.4.50", 5.0, true),
              L" DICOM JPEG lossy compression. The compression ratio is 5.00:1");
    EXPECT_EQ(CVDlgDicomHeader::CompressionText(L"1.2.840.10008.1.2.4.91", 0, false), L" DICOM JPEG2000 lossy compression.");
}

// Runs the selector three times: ended with OK, by a double click, and with Cancel. The name is
// read from the selector after its window has closed.
TEST(DicomSelector, ListsSortedSelectsTheCurrentNameAndGivesTheChosenOne)
{
    using namespace dicomheadertest;
    // Deliberately out of tag order, so the sorted rows differ from the input: Study Date becomes
    // row 0, Patient Name row 1 and Patient ID row 2.
    const DcmSelectorEntry entries[] = {{L"(0010,0010)", L"Patient Name", 1},
                                        {L"(0008,0020)", L"Study Date", 2},
                                        {L"(0010,0020)", L"Patient ID", 3}};
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    // Makes a fresh selector per run and returns the dialog result with the name it ends on. An
    // end of 0 sends no button, so the steps must close the dialog themselves or the modal loop
    // goes on.
    const auto run = [&](const CString& current, const std::function<void(CVDlgDCMSelector&)>& steps, int end) {
        CVDlgDCMSelector selector(nullptr);
        selector.SetEntries(3, entries);
        selector.SetCurName(current);
        RunOnUiThreadAfter(50, [&] {
            steps(selector);
            if (end != 0)
                ::SendMessageW(selector.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
        });
        const INT_PTR result = DOMODAL(&selector);
        return std::make_pair(result, selector.GetCurName());
    };
    std::vector<CString> tags;
    // GetNextItem gives -1 when nothing is selected, so starting at -2 tells steps that never ran
    // from an empty selection.
    int selected = -2;
    // The name is passed in lower case and must still select "Patient ID", so the match ignores
    // case; the name given back has the spelling of the entry.
    auto answer = run(L"patient id", [&](CVDlgDCMSelector& s) {
        for (int i = 0; i < s.List().GetItemCount(); ++i)
            tags.push_back(s.List().GetItemText(i, 0));
        selected = s.List().GetNextItem(-1, LVNI_SELECTED);
    }, IDOK);
    EXPECT_EQ(tags, (std::vector<CString>{L"(0008,0020)", L"(0010,0010)", L"(0010,0020)"}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(answer, std::make_pair(INT_PTR{IDOK}, CString(L"Patient ID")));

    // A name not listed selects the first row; a double click on another row ends as OK.
    answer = run(L"Unknown", [&](CVDlgDCMSelector& s) {
        selected = s.List().GetNextItem(-1, LVNI_SELECTED);
        // Row 1 is selected before the notification is sent, since a plain NMHDR carries no row
        // number; the dialog has to take the row from the selection.
        s.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        NMHDR click{s.List().GetSafeHwnd(), CVDlgDCMSelector::kList, NM_DBLCLK};
        ::SendMessageW(s.m_hWnd, WM_NOTIFY, CVDlgDCMSelector::kList, reinterpret_cast<LPARAM>(&click));
    }, 0);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(answer, std::make_pair(INT_PTR{IDOK}, CString(L"Patient Name")));
    // Cancel must leave the name as it was set before the run.
    answer = run(L"Study Date", [](CVDlgDCMSelector&) {}, IDCANCEL);
    EXPECT_EQ(answer.first, IDCANCEL);
    EXPECT_EQ(answer.second, L"Study Date");
    corbant::SetWindowSystem(previous);
}
