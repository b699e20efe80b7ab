// Committed modifications: the saved initial state plus changes, undo and redo between
// positions, the encodings of names and statement lists, and the temporary clone.
#include "FeyrunTestKit.h"

#include "xmldata/FeyrunLibrary.h"
#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLFile.h"
#include "xmldata/VyxXMLModification.h"
#include "xmldata/VyxXMLStatement.h"

#include "common/VyxGF.h"

#include "base/Exception.h"
#include "base/NewFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using feyruntest::Narrow;
using feyruntest::Wide;

namespace {

// TMPDIR pointed at a folder of the test's own while it lives.
class TempDirScope {
public:
    // Points TMPDIR at dir for as long as the object lives. The caller needs dir to exist already,
    // since nothing here creates it.
    explicit TempDirScope(const fs::path& dir)
    {
        // getenv returns a pointer into the environment, which the setenv below may invalidate, so
        // the text is copied into m_old first.
        const char* old = std::getenv("TMPDIR");
        // An unset variable and one set to empty text are different states. This flag tells the
        // destructor which of the two to bring back.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    // Restores the caller's environment on every way out of the scope, including the early return
    // of a failed ASSERT, so later tests in the process see the old folder.
    ~TempDirScope()
    {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // A copy would restore TMPDIR a second time, and at the wrong moment, so copying is ruled out.
    TempDirScope(const TempDirScope&) = delete;
    TempDirScope& operator=(const TempDirScope&) = delete;

private:
    bool m_had = false;
    // Meaningful only while m_had is true.
    std::string m_old;
};

std::string IdText(int n) { return "ID" + std::to_string(n); }

// A document whose patient ID went ID0 -> ID1 -> ... -> ID5 in five commits.
void MakeFiveCommits(VyxXMLFile& file)
{
    // An ASSERT in a helper returns from the helper alone, which must therefore be void. The
    // calling test goes on, so it checks the history count itself before relying on the five
    // commits.
    ASSERT_TRUE(file.New());
    file.m_PatientInfo.ID = L"ID0";
    // Brings the field into the document before the first commit, so ID0 is the state that the
    // first modification finds and the one an undo of everything returns to.
    file.Update();
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(file.BeginModify(_bstr_t(("UID" + std::to_string(i)).c_str()), L"u1", L"User One"));
        // The result is the index of the new item within its modification. Each round opens a new
        // modification, so it is 0 every time.
        ASSERT_EQ(file.AddChangeItem(L"PI001", L"PatientInfo/ID", L"", VYXXML_VTYPE_STRING, _bstr_t(IdText(i).c_str())),
                  0);
        ASSERT_TRUE(file.CommitModify());
        // Moves on to the commit just made, so the next round starts from the ID this one wrote.
        // Round 3 finds ID2 and records ID2 as old and ID3 as new.
        ASSERT_TRUE(file.SetHistoryToLast());
    }
}

// Counts the direct entries of dir, with subfolders and links counting as one each and nothing
// below them looked at. A folder that cannot be read throws.
size_t FilesIn(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}

// Gives a test a way to close the main document in the middle of a modification, which makes the
// following commit fail on demand.
class ClosingFile : public VyxXMLFile {
public:
    void CloseMainDocument() { m_xmlOrg.Close(); }
};

} // namespace

// Positions count from zero and name the last modification in effect: position 2 means that
// modifications 0, 1 and 2 are applied, which gives ID3. The test checks that saving at such a
// middle position loses neither the later changes nor the current position.
TEST(FeyrunHistory, FiveCommitsSavedAtPositionTwo)
{
    const fs::path dir = feyruntest::Scratch("five_commits");
    const fs::path path = dir / "doc.xml";
    VyxXMLFile file;
    MakeFiveCommits(file);
    ASSERT_EQ(file.GetHistoryCount(), 5);
    // The old value of modification i is the ID before it, so index 0 holds ID0 and index 4 holds
    // ID4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Narrow(file.m_History.GetModification(i)->GetChange(0)->OldValue), IdText(i));
    EXPECT_EQ(Narrow(file.m_PatientInfo.ID), "ID5");

    // Going from 4 to 2 undoes modification 4 (ID5 to ID4) and then 3 (ID4 to ID3).
    ASSERT_TRUE(file.SetHistory(2));
    EXPECT_EQ(Narrow(file.m_PatientInfo.ID), "ID3");
    ASSERT_TRUE(file.SaveAs(Wide(path)));
    // Saving writes the initial state, yet the object in memory must stay at position 2 with its
    // fields as they were.
    EXPECT_EQ(file.GetHistoryPosition(), 2);
    EXPECT_EQ(Narrow(file.m_PatientInfo.ID), "ID3");
    // The file holds the ID from before all changes, not the ID3 now in memory. The changes stand
    // beside it in the list.
    EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/PatientInfo/ID)"), "ID0");
    EXPECT_EQ(feyruntest::XPath(path, "count(/TESSARIN_VYX/Modifications/Modification)"), "5");
    // XPath counts from one, so Modification[5] is the modification with index 4 in memory.
    EXPECT_EQ(feyruntest::XPath(path, "string(//Modification[5]/Changes/Item/NewValue)"), "ID5");
    EXPECT_EQ(feyruntest::XPath(path, "string(//Modification[3]/UID)"), "UID3");

    VyxXMLFile reopened;
    ASSERT_TRUE(reopened.Open(Wide(path)));
    EXPECT_EQ(reopened.GetHistoryCount(), 5);
    // Opening replays the whole list. The position at the time of saving is not kept: the file was
    // saved at 2 and comes back at 4.
    EXPECT_EQ(reopened.GetHistoryPosition(), 4);
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.ID), "ID5");

    // 3 to 1 undoes 3, then 2: the ID is the one before modification 2.
    ASSERT_TRUE(reopened.SetHistory(3));
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.ID), "ID4");
    ASSERT_TRUE(reopened.SetHistory(1));
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.ID), "ID2");
    // Also undoes modification 0, a state that lies before every position from 0 to 4.
    ASSERT_TRUE(reopened.SetHistoryToOriginal());
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.ID), "ID0");
    // Redo from the original applies modifications 0 and 1 in turn, ID0 to ID1 to ID2.
    ASSERT_TRUE(reopened.SetHistory(1));
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.ID), "ID2");

    // With five modifications the last valid position is 4, so 5 is one too far, and -2 is refused
    // at the other end.
    EXPECT_FALSE(reopened.SetHistory(-2));
    EXPECT_FALSE(reopened.SetHistory(5));
    // Asking for the position already held is a success, not an error.
    EXPECT_TRUE(reopened.SetHistory(1));
    EXPECT_EQ(reopened.GetHistoryPosition(), 1);
}

TEST(FeyrunHistory, NamesAndStatementsRoundTrip)
{
    VyxXMLName name;
    name.Full = L"Anna Berg";
    name.Family = L"Berg";
    name.Given = L"Anna";
    _bstr_t encoded;
    VyxXMLChangeItem::EncodeXMLName(name, encoded);
    // Six parts in the fixed order full, family, given, middle, prefix, suffix, joined by five
    // carets. Empty parts keep their caret, or the decoder could not tell which part is which.
    EXPECT_EQ(Narrow(encoded), "Anna Berg^Berg^Anna^^^");

    // Parts of any length come back whole, the suffix included.
    const std::string longPart(1000, 'x');
    VyxXMLName decoded;
    VyxXMLChangeItem::DecodeXMLName(_bstr_t(("F^" + longPart + "^G^M^P^Suffix").c_str()), decoded);
    EXPECT_EQ(Narrow(decoded.Family), longPart);
    EXPECT_EQ(Narrow(decoded.Suffix), "Suffix");
    // Decodes into the object that still holds the parts from above. The empty suffix below shows
    // that old content is overwritten and not merged.
    VyxXMLChangeItem::DecodeXMLName(encoded, decoded);
    EXPECT_EQ(Narrow(decoded.Full), "Anna Berg");
    EXPECT_EQ(Narrow(decoded.Given), "Anna");
    EXPECT_EQ(Narrow(decoded.Suffix), "");

    VyxXMLStatement list;
    const std::string longStatement(2000, 's');
    list.AddStatement(L"Sinus rhythm");
    list.AddStatement(_bstr_t(longStatement.c_str()));
    list.AddStatement(L"Normal ECG");
    VyxXMLChangeItem::EncodeXMLStatement(list, encoded);
    VyxXMLStatement back;
    VyxXMLChangeItem::DecodeXMLStatement(encoded, back);
    ASSERT_EQ(back.GetCount(), 3);
    _bstr_t text;
    back.GetStatement(1, text);
    // Index 1 is the long statement in the middle, so its full length and its place between its
    // neighbours are both checked.
    EXPECT_EQ(Narrow(text), longStatement);
    // The empty piece between the two carets is dropped, which leaves two statements. The list
    // held three before, so a count of 2 also shows that decoding replaces the content instead of
    // appending to it.
    VyxXMLChangeItem::DecodeXMLStatement(L"a^^b", back);
    EXPECT_EQ(back.GetCount(), 2);

    // Through a document: redo writes the name and the list, undo brings the old ones back.
    const fs::path dir = feyruntest::Scratch("names_statements");
    VyxXMLFile file;
    ASSERT_TRUE(file.New());
    file.m_PatientInfo.Name.Family = L"Old";
    file.Update();
    ASSERT_TRUE(file.BeginModify(L"M1", L"u", L"U"));
    EXPECT_EQ(file.AddChangeItemName(L"PI002", L"PatientInfo/Name", name), 0);
    // Second item of the same modification, hence index 1.
    EXPECT_EQ(file.AddChangeItemStatement(L"ST001", L"StudyInfo/Diagnosis", list), 1);
    ASSERT_TRUE(file.CommitModify());
    // The full name was empty and the family name set, so the encoding starts with a caret and
    // still has five in total.
    EXPECT_EQ(Narrow(file.m_History.GetModification(0)->GetChange(0)->OldValue), "^Old^^^^");
    ASSERT_TRUE(file.SetHistoryToLast());
    EXPECT_EQ(Narrow(file.m_PatientInfo.Name.Given), "Anna");
    ASSERT_TRUE(file.SaveAs(Wide(dir / "d.xml")));
    VyxXMLFile reopened;
    ASSERT_TRUE(reopened.Open(Wide(dir / "d.xml")));
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.Name.Full), "Anna Berg");
    // Undo writes back all the parts of the old name, so the parts that were empty before the
    // change become empty again.
    ASSERT_TRUE(reopened.SetHistoryToOriginal());
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.Name.Family), "Old");
    EXPECT_EQ(Narrow(reopened.m_PatientInfo.Name.Given), "");
    // The saved body is the state before the change, so the three statements exist only as an
    // encoded value inside the modification.
    EXPECT_EQ(feyruntest::XPath(dir / "d.xml", "count(/TESSARIN_VYX/StudyInfo/Diagnosis/Statement)"), "0");
    // The index applies among the items of one parent. There is just one modification here, so
    // this is its second change.
    EXPECT_EQ(feyruntest::XPath(dir / "d.xml", "string(//Item[2]/ValueType)"), "STATEMENT");
}

TEST(FeyrunHistory, ChangeItemsAndTheirLimits)
{
    VyxXMLFile file;
    ASSERT_TRUE(file.New());
    // Without a modification in progress nothing is made and nothing survives.
    EXPECT_EQ(file.AddChangeItem(L"PI001", L"PatientInfo/ID", L"", VYXXML_VTYPE_STRING, L"X"), -1);
    // A refused call returns -1 and leaves the reason in the file's log data, where the caller has
    // to fetch it.
    EXPECT_EQ(file.GetLogType(), Vyx_LOG_CRITICAL);
    EXPECT_EQ(Narrow(file.GetLogData().strLog), "CloneXML is not opened");
    EXPECT_EQ(file.AddChangeItem(nullptr), -1);

    // A change of an element the document lacks: empty old value; undo makes it empty.
    ASSERT_TRUE(file.BeginModify(L"M1", L"u", L"U"));
    EXPECT_EQ(file.AddChangeItem(L"X1", L"Extra/Note", L"", VYXXML_VTYPE_STRING, L"hello"), 0);
    ASSERT_TRUE(file.CommitModify());
    EXPECT_EQ(Narrow(file.m_History.GetModification(0)->GetChange(0)->OldValue), "");
    ASSERT_TRUE(file.SetHistoryToLast());
    const fs::path dir = feyruntest::Scratch("change_items");
    ASSERT_TRUE(file.SaveAs(Wide(dir / "d.xml")));
    // The element is present in the saved body but empty, because that body is the state with the
    // change undone. The new text stands in the modification alone.
    EXPECT_EQ(feyruntest::XPath(dir / "d.xml", "count(/TESSARIN_VYX/Extra/Note)"), "1");
    EXPECT_EQ(feyruntest::XPath(dir / "d.xml", "string(/TESSARIN_VYX/Extra/Note)"), "");
    // One modification exists, so index 1 is the first one past the end, and it throws instead of
    // returning null.
    EXPECT_THROW(file.m_History.GetModification(1), CInvalidArgException);

    // A value type word in lower case still names the type.
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<Item><Code>C</Code><Node>PatientInfo/Name</Node><ValueType>name</ValueType>"
                          L"<NewValue>a^b</NewValue></Item>"));
    VyxXMLChangeItem item;
    // The element has no OldValue child. Reading still succeeds and gives an empty old value.
    ASSERT_TRUE(item.ReadFromXML(xml, xml.GetNode2(L"Item", 0)));
    EXPECT_EQ(item.ValueType, VYXXML_VTYPE_NAME);
    EXPECT_EQ(Narrow(item.OldValue), "");
    // No type has this number, so there is no word to write for it and the item is refused.
    item.ValueType = 9;
    EXPECT_FALSE(item.WriteToXML(xml, xml.GetNode2(L"Item", 0)));
}

// A commit that fails partway must leave the history as it was and the modification open, so that
// the caller decides whether to cancel.
TEST(FeyrunHistory, FailedCommitAppendsNothing)
{
    ClosingFile file;
    ASSERT_TRUE(file.New());
    ASSERT_TRUE(file.BeginModify(L"M1", L"u", L"U"));
    EXPECT_EQ(file.AddChangeItem(L"PI001", L"PatientInfo/ID", L"", VYXXML_VTYPE_STRING, L"X"), 0);
    // Closed after the item was added, so that the failure falls in the commit and not in an
    // earlier step.
    file.CloseMainDocument();
    EXPECT_FALSE(file.CommitModify());
    EXPECT_EQ(file.GetHistoryCount(), 0);
    // Failure does not end the modification. CancelModify has to be called before the file counts
    // as idle again.
    EXPECT_TRUE(file.IsModifying());
    file.CancelModify();
    EXPECT_FALSE(file.IsModifying());
    // With no modification open, a commit is refused.
    EXPECT_FALSE(file.CommitModify());
}

TEST(FeyrunHistory, TemporaryCloneLeavesNothingBehind)
{
    const fs::path temp = feyruntest::Scratch("temporary_clone");
    // Declared before the file object and so destroyed after it: whatever the file does in its
    // destructor still sees this TMPDIR.
    const TempDirScope scope(temp);
    VyxXMLFile file;
    ASSERT_TRUE(file.New());
    file.m_PatientInfo.ID = L"secret-id";
    ASSERT_TRUE(file.BeginModify(L"M1", L"u", L"U"));
    // Checked while the modification is still open: the clone's file is gone as soon as
    // BeginModify returns, not just after the commit.
    EXPECT_EQ(FilesIn(temp), 0u);
    EXPECT_EQ(file.AddChangeItem(L"PI001", L"PatientInfo/ID", L"", VYXXML_VTYPE_STRING, L"X"), 0);
    ASSERT_TRUE(file.CommitModify());
    // The ID was set in the field without a call to Update, and the modification still finds it as
    // the old value.
    EXPECT_EQ(Narrow(file.m_History.GetModification(0)->GetChange(0)->OldValue), "secret-id");
    // The document keeps its own path while its clone went through the temporary folder.
    const fs::path saved = temp / "kept" / "doc.xml";
    // The folder sits inside the temporary one, so it is the single entry counted there below, and
    // the document is the single entry inside it.
    fs::create_directories(saved.parent_path());
    ASSERT_TRUE(file.SaveAs(Wide(saved)));
    ASSERT_TRUE(file.BeginModify(L"M2", L"u", L"U"));
    EXPECT_EQ(Narrow(file.GetFilePath()), saved.string());
    EXPECT_EQ(FilesIn(temp), 1u);
    EXPECT_EQ(FilesIn(temp / "kept"), 1u);

    // No existing name or link is written through; what is made is the owner's only.
    const fs::path victim = temp / "victim.txt";
    feyruntest::WriteFile(victim, "keep");
    const fs::path link = temp / "VyxRE_planted.xml";
    fs::create_symlink(victim, link);
    // The name exists as a link to another file. Creation has to fail instead of following the
    // link and overwriting its target.
    EXPECT_FALSE(WriteNewFile(Wide(link), "x", 1, 0600));
    EXPECT_FALSE(WriteNewFile(Wide(victim), "x", 1, 0600));
    EXPECT_EQ(feyruntest::ReadFile(victim), "keep");
    const fs::path fresh = temp / "fresh.xml";
    ASSERT_TRUE(WriteNewFile(Wide(fresh), "abc", 3, 0600));
    // The keyword struct is needed because stat is also the name of a function.
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mask strips the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(feyruntest::ReadFile(fresh), "abc");
}

TEST(FeyrunHistory, BeginModifyWithoutATemporaryFolder)
{
    const fs::path temp = feyruntest::Scratch("no_temporary_folder");
    ASSERT_NE(FeyrunLibrary::GetModule(), nullptr);
    // The same text is expected in the log below, so a missing string resource shows up here
    // first, as a cause of its own.
    EXPECT_EQ(Narrow(VyxGF::GetStringEx(FeyrunLibrary::GetModule(), IDS_FEYRUN_TEMP_FAILED)),
              "Fail to create the temporary file");

    VyxXMLFile file;
    // The document is made before TMPDIR is switched, so that only BeginModify meets the folder it
    // cannot write to.
    ASSERT_TRUE(file.New());
    {
        const TempDirScope scope(temp);
        // Without the write bit no file can be created in the folder, though it can still be
        // listed.
        ASSERT_EQ(::chmod(temp.c_str(), 0555), 0);
        const uid_t user = ::geteuid();
        // Root is not held back by permission bits, so the call would succeed. The test therefore
        // gives up root for the one call. Only the effective user changes, which is what allows
        // the switch back afterwards.
        if (user == 0) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        // The result is kept and checked after the user and the folder mode are restored, so that
        // a failed check cannot leave either of them changed for later tests.
        const int begun = file.BeginModify(L"M1", L"u", L"U");
        if (user == 0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        ::chmod(temp.c_str(), 0755);
        EXPECT_FALSE(begun);
    }
    EXPECT_EQ(file.GetLogData().nCode, -203);
    EXPECT_EQ(Narrow(file.GetLogData().strLog), "Fail to create the temporary file");
    // rfind with start 0 can match only at the beginning, so this is a starts-with test. The
    // comment text names the file that could not be created.
    EXPECT_EQ(Narrow(file.GetLogData().strComment).rfind(temp.string() + "/VyxRE_", 0), 0u);
    EXPECT_FALSE(file.IsModifying());
    EXPECT_EQ(FilesIn(temp), 0u);
}
