// The predefined marks read from and written to the viewer configuration, the written file
// read back by xmllint.
#include "Fendrix/VMarkingList.h"
#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace markinglisttest {

// The configuration as one document; nodes are handed out as copies, stored back by group
// and name, and written to a file on save.
class Settings : public IXSettingManager {
public:
    // A null text leaves the document empty. The file is only named here and first written by
    // SaveSetting.
    explicit Settings(const wchar_t* xml) : file(std::filesystem::temp_directory_path() / "fendrix_marks.xml")
    {
        document = CreateEmptyXMLDocument(TRUE);
        if (xml != nullptr)
            document->loadXML(xml);
    }
    // A test that never saved has no file, and remove then simply returns false.
    ~Settings() override { std::filesystem::remove(file); }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }
    // The node comes from a new copy, so changes to it stay out of the stored document until
    // SetSettingNode brings them back.
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!SelectSingleNode(document, xpath))
            return nullptr;
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
        copy->loadXML(document->Getxml());
        return SelectSingleNode(copy, xpath);
    }
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        IXMLDOMNodePtr groupNode = SelectSingleNode(document, L"//" + group);
        // Without the group there is nowhere to put the child, so 0 is returned and the document
        // stays as it was.
        if (!groupNode)
            return 0;
        if (IXMLDOMNodePtr old = SelectSingleNode(groupNode, child))
            RemoveNode(old);
        // A null node means delete: the old child is already gone and nothing takes its place. Any
        // other node is imported first, as it may belong to another document.
        if (node)
            groupNode->appendChild(document->importNode(node, VARIANT_TRUE));
        return 1;
    }
    int SaveSetting() override
    {
        // Counts the attempt before the file is written, so a failed write shows in the result and
        // not in the count.
        ++saves;
        return SaveXMLFile(document, CString(file.wstring().c_str())) ? 1 : 0;
    }
    // Asks an outside XML reader about the saved file, so the check does not depend on the helpers
    // that wrote it. The expression stands in single quotes on the command line and must hold none
    // itself. Error output is dropped, so a failed query shows up as missing text, and a result
    // ends with a line break.
    std::string XPath(const char* expression) const
    {
        const std::string command = "xmllint --xpath '" + std::string(expression) + "' '" + file.string() + "' 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            // A line longer than the buffer arrives in pieces, which are joined here.
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                out += buffer;
            ::pclose(pipe);
        }
        return out;
    }
    IXMLDOMDocumentPtr document;
    std::filesystem::path file;
    int saves = 0;
};

TEST(MarkingList, SaveWritesMarking2AsTypedAndDropsTheOlderForm)
{
    Settings settings(L"<viewer_config><Marking List=\"L/R/\"/><Marking2 List=\"X#%$!@Y\"/></viewer_config>");
    CVMarkingList list;
    // The older list wins over Marking2, and the slash at its end does not make a third, empty
    // mark.
    ASSERT_EQ(list.Load(&settings), 2);
    EXPECT_EQ(list.Marks()[0], CString(L"L"));
    EXPECT_EQ(list.Marks()[1], CString(L"R"));
    EXPECT_EQ(list.Add(L"a/b \\ |c"), CVMarkingList::kAdded);
    ASSERT_EQ(list.Save(&settings), 1);
    EXPECT_EQ(settings.saves, 1);
    // The typed slash, spaces, backslash and bar arrive in the file unchanged; only the long
    // separator stands between marks.
    EXPECT_EQ(settings.XPath("string(//viewer_config/Marking2/@List)"), "L#%$!@R#%$!@a/b \\ |c\n");
    // The older element must be gone, because Load prefers it and would otherwise bring back L and
    // R without the added mark.
    EXPECT_EQ(settings.XPath("count(//viewer_config/Marking)"), "0\n");
    CVMarkingList again;
    ASSERT_EQ(again.Load(&settings), 3);
    EXPECT_EQ(again.Marks()[2], CString(L"a/b \\ |c"));
}

TEST(MarkingList, AddRefusesEmptySeparatorAndANineteenthMark)
{
    CVMarkingList list;
    EXPECT_EQ(list.Add(L""), CVMarkingList::kEmpty);
    // Such a mark would come back from the configuration as two marks, a and b, so it is refused
    // when added.
    EXPECT_EQ(list.Add(L"a#%$!@b"), CVMarkingList::kHoldsSeparator);
    for (int i = 0; i < CVMarkingList::kMaxMarks; ++i) {
        CString mark;
        mark.Format(L"M%d", i);
        ASSERT_EQ(list.Add(mark), CVMarkingList::kAdded);
    }
    // The loop above filled the list to kMaxMarks with every Add accepted, so the limit itself is
    // still allowed and only the next mark is refused.
    EXPECT_EQ(list.Add(L"extra"), CVMarkingList::kFull);
    EXPECT_EQ(static_cast<int>(list.Marks().size()), CVMarkingList::kMaxMarks);
    list.RemoveAt(0);
    // An index past the end is ignored. Only the first call removes something, which leaves M1 in
    // front.
    list.RemoveAt(40);
    EXPECT_EQ(list.Marks().front(), CString(L"M1"));
}

TEST(MarkingList, NoConfigurationMeansNoMarksAndNoSave)
{
    Settings settings(L"<other/>");
    CVMarkingList list;
    EXPECT_EQ(list.Load(&settings), 0);
    // The mark is added so that Save has something to write; it must still return 0 and never get
    // to SaveSetting.
    list.Add(L"a");
    EXPECT_EQ(list.Save(&settings), 0);
    EXPECT_EQ(settings.saves, 0);
    // A null manager is treated like a missing configuration, for reading as well as for saving.
    EXPECT_EQ(list.Load(nullptr), 0);
    EXPECT_EQ(list.Save(nullptr), 0);
    // Empty pieces are dropped wherever they occur: in front, between two separators and at the
    // end.
    EXPECT_EQ(CVMarkingList::Split(L"//a//b/", L"/"), (std::vector<CString>{L"a", L"b"}));
}

} // namespace markinglisttest
