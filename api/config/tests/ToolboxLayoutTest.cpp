// The toolboxes of the two toolbar types and the per-monitor layout with its three forms:
// the tag stream (decoded and made by Python's struct), the XML of a saved layout and the
// copy from a hanging protocol.
#include "ConfigTestHost.h"

#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace toolboxlayouttest {

// Creates the folder if needed, but not the file, and returns the path. Tests that use the same
// name overwrite each other's file.
std::filesystem::path TmpFile(const std::string& name)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    return std::filesystem::path(PELIDOR_TEST_TMP) / name;
}

// Runs a script and returns the output that RunTool collected. The temporary stream is closed at
// the end of its statement, so the script is complete on disk before the interpreter starts.
std::string Python(const std::string& script)
{
    const auto file = TmpFile("script.py");
    std::ofstream(file) << script;
    std::string out;
    testkit::RunTool("/usr/bin/python3 " + testkit::Quote(file), &out);
    return out;
}

// Reads through istreambuf_iterator, which does not skip whitespace bytes as formatted input
// would. A file that cannot be opened gives an empty vector.
std::vector<BYTE> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

} // namespace toolboxlayouttest

TEST(ToolboxLayout, WritersReplaceTheMonitorsEntryOrAppend)
{
    CVToolboxDataManager manager;
    // The arguments are the type and then the monitor. The list is empty, so the entry is appended
    // and lands at place 0: reading 0 gives 2, while reading 3 finds no entry and gives the
    // default 1.
    manager.SetToolboxType(2, 3);
    EXPECT_EQ(manager.GetToolBoxCount(), 1);
    EXPECT_EQ(manager.GetToolboxType(0), 2);
    EXPECT_EQ(manager.GetToolboxType(3), 1);
    // Nothing has written a visibility yet, so both getters answer with the default 5.
    EXPECT_EQ(manager.GetToolboxVisible(0), 5);
    EXPECT_EQ(manager.GetTNVisible(4), 5);
    EXPECT_EQ(manager.GetToolboxPos(0), 0) << "no monitor manager";
    EXPECT_EQ(manager.IsTNModeImage(1), 0);
    // Place 0 is now taken, so its type 2 is replaced by 1.
    manager.SetToolboxType(1, 0);
    EXPECT_EQ(manager.GetToolboxType(0), 1);
    manager.ResetToolProperty();
    EXPECT_EQ(manager.GetToolBoxCount(), 0);
}

TEST(ToolboxLayout, UpdatesKeepTheirIndexesUntilTheBatchEnds)
{
    CVToolboxDataManager manager;
    // FindToolboxData creates a toolbox when the type has none with that caption, which fills
    // places 0 to 2 of type 1.
    for (const wchar_t* caption : {L"A", L"B", L"C"})
        manager.FindToolboxData(1, caption, -1);
    // A second search for the same caption returns the stored toolbox and does not create another.
    EXPECT_EQ(manager.FindToolboxData(1, L"B", -1), manager.GetToolboxData(1, 1));
    EXPECT_EQ(manager.GetToolboxData(1, 0)->GetColCount(), 2);
    // A is looked up within type 2, so the A of type 1 does not match and a new toolbox is made.
    // Toolboxes created for type 2 get 4 columns, those for type 1 get 2.
    CVToolboxData* advanced = manager.FindToolboxData(2, L"A", -1);
    EXPECT_EQ(advanced->GetColCount(), 4);
    EXPECT_EQ(manager.FindToolboxData(2, L"A", -1), advanced);
    // Type 3 is not one of the two toolbar types, so nothing is created for it.
    EXPECT_EQ(manager.FindToolboxData(3, L"A", -1), nullptr);

    // Passing null empties the place but keeps it, so the index 2 used next still means C.
    // Removing it at once would shift the later toolboxes in the middle of a batch.
    manager.UpdateToolboxData(1, 0, nullptr);
    EXPECT_EQ(manager.GetToolboxDataCount(1), 3);
    EXPECT_EQ(manager.GetToolboxData(1, 0), nullptr);
    CVToolboxData replacement;
    replacement.SetCaption(L"D");
    manager.UpdateToolboxData(1, 2, &replacement);
    // Index 7 lies past the end, so the toolbox is appended and the count becomes 4.
    manager.UpdateToolboxData(1, 7, &replacement);
    EXPECT_EQ(manager.GetToolboxDataCount(1), 4);
    // The places now hold empty, B, D, D. Closing the batch drops the empty one and leaves B, D,
    // D.
    manager.EndUpdateToolboxData(1);
    ASSERT_EQ(manager.GetToolboxDataCount(1), 3);
    EXPECT_EQ(manager.GetToolboxData(1, 0)->GetCaption(), CString(L"B"));
    EXPECT_EQ(manager.GetToolboxData(1, 1)->GetCaption(), CString(L"D"));
    // Without a type the count is 3 too, so the toolbox A of type 2 is not part of it.
    EXPECT_EQ(manager.GetToolboxDataCount(), 3);
}

TEST(ToolboxLayout, StreamBlockIsReadBackByAnIndependentReader)
{
    CVToolboxDataManager manager;
    // The two monitors mostly get different values, so fields written under the wrong tag or in
    // the wrong order show up in the decoded text. Monitor 0 gets 1, 0, 0, 3, 5, 0 and monitor 1
    // gets 2, 1, 5, 2, 5, 1.
    for (int m = 0; m < 2; ++m) {
        manager.SetToolboxType(1 + m, m);
        manager.SetToolboxPos(m, m);
        manager.SetToolboxVisible(5 * m, m);
        manager.SetTNPos(3 - m, m);
        manager.SetTNVisible(5, m);
        manager.SetTNMode(m, m);
    }
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(manager.Save(&agent), 2);
    const auto stream = toolboxlayouttest::TmpFile("layout.bin");
    std::ofstream(stream, std::ios::binary).write(reinterpret_cast<const char*>(file.Data().data()),
                                                  static_cast<std::streamsize>(file.Data().size()));
    // The script knows the format on its own: a 2-byte little-endian tag, then a 4-byte length and
    // the value. Tag 100 stands alone without a length, and the script moves on by the stored
    // length.
    const std::string decoded = toolboxlayouttest::Python(
        "import struct\n"
        "b = open(" + testkit::Quote(stream) + ", 'rb').read()\n"
        "p = 0\nout = []\n"
        "while p < len(b):\n"
        "    (tag,) = struct.unpack_from('<H', b, p); p += 2\n"
        "    if tag == 100:\n        out.append('100'); continue\n"
        "    (n,) = struct.unpack_from('<I', b, p); p += 4\n"
        "    (v,) = struct.unpack_from('<i', b, p); p += n\n"
        "    out.append('%d:%d:%d' % (tag, n, v))\n"
        "print(' '.join(out))\n");
    // Entries are grouped by field and not by monitor: both types under 101, then both positions
    // under 102, and so on. Tag 100 opens and closes the block.
    EXPECT_EQ(decoded, "100 101:4:1 101:4:2 102:4:0 102:4:1 103:4:0 103:4:5 104:4:3 104:4:2 105:4:5 105:4:5 "
                       "106:4:0 106:4:1 100\n");

    CMemFile in(file.Data().data(), static_cast<UINT>(file.Data().size()));
    CVPresentationStateAgent reader;
    reader.SetTarget(&in);
    // The caller takes the opening tag 100 itself; Load starts right after it.
    ASSERT_EQ(reader.GetNextTag(), 100);
    CVToolboxDataManager loaded;
    // After the closing 100, Load fetches the following tag for its caller. There is none here, so
    // it returns -1 although the layout was read completely.
    EXPECT_EQ(loaded.Load(&reader), -1) << "the stream ends after the block";
    EXPECT_EQ(loaded.GetToolboxType(1), 2);
    EXPECT_EQ(loaded.GetToolboxVisible(1), 5);
    EXPECT_EQ(loaded.GetTNPos(0), 3);
    EXPECT_EQ(loaded.IsTNModeImage(1), 1);
}

// Streams made by Python: the block ends at what it does not hold, nothing is overread.
TEST(ToolboxLayout, DamagedStreamsEndTheBlock)
{
    // The python member is an expression that builds the stream. result is what Load must return,
    // and types is the number of toolbar types that must have been read by then.
    struct Case {
        const char* name;
        const char* python; // after "import struct; s = "
        int result;
        int types;
    };
    // Load hands back the tag it stopped at, or -1 when the stream runs out. In "next tag" the
    // type 2 is read, 100 closes the block and 9 is returned. In "length 8" the field 102 is not 4
    // bytes long, so 102 is returned and the type read before it stays. In "cut short" field 102
    // announces 4 bytes but 2 are left, hence -1.
    const Case cases[] = {
        {"empty block", "struct.pack('<HH', 100, 7)", 100, 0},
        {"next tag", "struct.pack('<HIiHH', 101, 4, 2, 100, 9)", 9, 1},
        {"unknown tag", "struct.pack('<HIiHIi', 101, 4, 2, 555, 4, 1)", 555, 1},
        {"length 8", "struct.pack('<HIiHIqHH', 101, 4, 2, 102, 8, 1, 100, 9)", 102, 1},
        {"length 2", "struct.pack('<HIh', 101, 2, 2)", 101, 0},
        {"cut short", "struct.pack('<HIiHIh', 101, 4, 2, 102, 4, 1)", -1, 1},
        {"end of stream", "struct.pack('<HIi', 101, 4, 2)", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = toolboxlayouttest::TmpFile("damaged.bin");
        toolboxlayouttest::Python(std::string("import struct\ns = ") + c.python + "\nopen(" + testkit::Quote(file) +
                                  ", 'wb').write(s)\n");
        const std::vector<BYTE> bytes = toolboxlayouttest::ReadBytes(file);
        // An empty file would mean that the script failed, and the case would then test nothing.
        ASSERT_FALSE(bytes.empty());
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CVPresentationStateAgent reader;
        reader.SetTarget(&in);
        CVToolboxDataManager manager;
        // A type set beforehand shows that Load clears the old layout: the "empty block" case must
        // end with 0 types.
        manager.SetToolboxType(7, 0);
        EXPECT_EQ(manager.Load(&reader), c.result);
        EXPECT_EQ(manager.GetToolBoxCount(), c.types);
        EXPECT_EQ(manager.GetTNCount(), 0);
    }
}

TEST(ToolboxLayout, SavedLayoutXmlRoundTrips)
{
    CVToolboxDataManager manager;
    // Monitor 0 gets type 1 at position 0 and monitor 1 gets type 2 at position 3. Toolbar
    // visibility is not set, so the default 5 is what gets saved.
    manager.SetToolboxType(1, 0);
    manager.SetToolboxType(2, 1);
    manager.SetToolboxPos(0, 0);
    manager.SetToolboxPos(3, 1);
    manager.SetTNPos(1, 0);
    manager.SetTNVisible(0, 0);
    IXMLDOMNodePtr toolbar = CreateXMLDocument(L"Toolbar", TRUE);
    manager.SaveToDemoFolder(toolbar);
    const auto file = toolboxlayouttest::TmpFile("toolbar.xml");
    ASSERT_TRUE(SaveOwnerDocument(toolbar, CString(file.wstring().c_str())));
    ASSERT_TRUE(configtest::WellFormed(file));
    using configtest::XPath;
    // The digits are Index, Type, Position and Visible of the first entry: 0, 1, 0 and 5.
    EXPECT_EQ(XPath(file, "concat(//ToolbarInfo[1]/@Index, //ToolbarInfo[1]/@Type, //ToolbarInfo[1]/@Position, "
                          "//ToolbarInfo[1]/@Visible)"),
              "0105");
    EXPECT_EQ(XPath(file, "concat(//ToolbarInfo[2]/@Index, //ToolbarInfo[2]/@Type, //ToolbarInfo[2]/@Position, "
                          "//ToolbarInfo[2]/@Visible)"),
              "1235");
    // Here the first digit is the number of entries: one thumbnail entry with Index 0, Position 1
    // and Visible 0.
    EXPECT_EQ(XPath(file, "concat(count(//ThumbnailInfo), //ThumbnailInfo/@Index, //ThumbnailInfo/@Position, "
                          "//ThumbnailInfo/@Visible)"),
              "1010");
    EXPECT_EQ(XPath(file, "name(/Toolbar/ToolbarInfo[1]/@*[1])"), "Index");

    CVToolboxDataManager loaded;
    loaded.LoadFromDemoFolder(toolbar);
    EXPECT_EQ(loaded.GetToolBoxCount(), 2);
    EXPECT_EQ(loaded.GetToolboxPos(0), 0);
    EXPECT_EQ(loaded.GetToolboxPos(1), 3);
    EXPECT_EQ(loaded.GetTNVisible(0), 0);
    // The entry claims Index 9 but is the only one, and it is read at place 0. Its type is 0 and
    // not the default 1, which shows that the entry itself was found.
    IXMLDOMNodePtr odd = CreateXMLDocument(L"Toolbar", TRUE);
    AppendChildElement(odd, L"ToolbarInfo", L"", 4, L"Index", L"9", L"Type", L"two");
    loaded.LoadFromDemoFolder(odd);
    EXPECT_EQ(loaded.GetToolboxType(0), 0) << "a non-number reads as 0";
    // The thumbnail entry of the earlier load is gone, so loading replaces the lists even when the
    // new XML has no thumbnail.
    EXPECT_EQ(loaded.GetTNCount(), 0);
    // A null node leaves the layout as it was, with the one entry read before.
    loaded.LoadFromDemoFolder(nullptr);
    EXPECT_EQ(loaded.GetToolBoxCount(), 1);
}

TEST(ToolboxLayout, ProtocolLayoutMergesOverTheCurrentOne)
{
    CVToolboxDataManager protocol;
    // The protocol describes three monitors, while the current layout below has one toolbar entry
    // and no thumbnail entry.
    for (int m = 0; m < 3; ++m) {
        protocol.SetToolboxType(2, m);
        protocol.SetTNPos(m, m);
    }
    protocol.FindToolboxData(1, L"P", -1);
    protocol.SetTBPresetName(1, L"Reading");
    CVToolboxDataManager current;
    current.SetToolboxType(1, 0);
    current.FindToolboxData(1, L"Old", -1);
    EXPECT_EQ(current.CopyFromHP(protocol), 1);
    // The existing toolbar entry takes the protocol's type 2, but the entries for monitors 1 and 2
    // are not added.
    EXPECT_EQ(current.GetToolBoxCount(), 1);
    EXPECT_EQ(current.GetToolboxType(0), 2);
    // The thumbnail list was empty before and takes all three entries, unlike the toolbar list.
    EXPECT_EQ(current.GetTNCount(), 3);
    EXPECT_EQ(current.GetTNPos(2), 2);
    // P stands at place 0, where Old was, so the toolboxes are replaced and not appended.
    EXPECT_EQ(current.GetToolboxData(1, 0)->GetCaption(), CString(L"P"));
    EXPECT_EQ(current.GetTBPresetName(1), CString(L"Reading"));
}
