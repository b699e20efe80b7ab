// The report modifier: change codes, paths, attributes and values of every field's edit,
// refusals outside a modification, and committed edits in the saved history (xmllint).
#include "DraskenTestKit.h"

#include "ecg/VyxREFile.h"
#include "ecg/VyxREHistory.h"
#include "ecg/VyxREModifier.h"

#include "testkit/TestKit.h"
#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLModification.h"
#include "xmldata/VyxXMLStatement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using draskentest::Narrow;

namespace {

// One change as the history should hold it. An empty attribute means the change is to the node's
// own text, otherwise to the named attribute of that node. The table test compares these fields
// with a committed modification held in memory; the second test follows edits through saving,
// reopening and applying the history.
struct ExpectedItem {
    const char* code;
    const char* node;
    const char* attribute;
    const char* value;
};

// One edit and the changes it must record, in order. An empty items list stands for an edit that
// succeeds but records nothing, which also changes what is expected of it outside a modification.
struct ModifierCase {
    const char* name;
    std::function<int(VyxREModifier&)> edit;
    std::vector<ExpectedItem> items;
};

} // namespace

TEST(VyxREModifier, EditsAsATable)
{
    // The table's lambdas capture name and confirmed by reference, so both must be filled in
    // before the loop runs and live as long as the table.
    VyxXMLName name;
    name.Family = L"Lind";
    name.Given = L"Ada";
    VyxXMLStatement confirmed;
    confirmed.AddStatement(L"Sinus rhythm");
    confirmed.AddStatement(L"Normal ECG");
    // Some edits record more than one change or fewer than expected. Gender 2 with a null text
    // records the default "Female" and then the code "F", while an empty text is taken as given
    // and records no code. Gender 7 records nothing and still returns 1. An age unit is recorded
    // only if it isn't null or blank. Names and diagnosis lists are joined with "^", with empty
    // name parts kept as empty places.
    const std::vector<ModifierCase> cases = {
        {"ID", [](VyxREModifier& m) { return m.Modify_PatientInfo_ID(L"P-77"); }, {{"PI001", "PatientInfo/ID", "", "P-77"}}},
        {"name", [&](VyxREModifier& m) { return m.Modify_PatientInfo_Name(name); },
         {{"PI002", "PatientInfo/Name", "", "^Lind^Ada^^^"}}},
        {"gender 2 by default", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(2, nullptr); },
         {{"PI003", "PatientInfo/Gender", "", "Female"}, {"PI003A1", "PatientInfo/Gender", "code", "F"}}},
        {"gender 1 with a text", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(1, L"man"); },
         {{"PI003", "PatientInfo/Gender", "", "man"}, {"PI003A1", "PatientInfo/Gender", "code", "M"}}},
        {"gender 3", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(3, nullptr); },
         {{"PI003", "PatientInfo/Gender", "", "Unknown"}, {"PI003A1", "PatientInfo/Gender", "code", "U"}}},
        {"gender 0 records an empty code", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(L"other"); },
         {{"PI003A1", "PatientInfo/Gender", "code", ""}}},
        {"gender 1 with an empty text", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(1, L""); },
         {{"PI003", "PatientInfo/Gender", "", ""}}},
        {"gender 7 adds nothing", [](VyxREModifier& m) { return m.Modify_PatientInfo_Gender(7, L"x"); }, {}},
        {"age with a unit", [](VyxREModifier& m) { return m.Modify_PatientInfo_Age(L"61", L"Y"); },
         {{"PI004", "PatientInfo/Age", "", "61"}, {"PI004A1", "PatientInfo/Age", "Unit", "Y"}}},
        {"age with a blank unit", [](VyxREModifier& m) { return m.Modify_PatientInfo_Age(45u, L"  "); },
         {{"PI004", "PatientInfo/Age", "", "45"}}},
        {"age with no unit", [](VyxREModifier& m) { return m.Modify_PatientInfo_Age(L"3", nullptr); },
         {{"PI004", "PatientInfo/Age", "", "3"}}},
        {"birth date", [](VyxREModifier& m) { return m.Modify_PatientInfo_BirthDate(L"1960-02-29"); },
         {{"PI005", "PatientInfo/BirthDate", "", "1960-02-29"}}},
        {"status", [](VyxREModifier& m) { return m.Modify_StudyInfo_Status(L"Read"); }, {{"SI001", "StudyInfo/Status", "", "Read"}}},
        {"heart rate", [](VyxREModifier& m) { return m.Modify_Examination_HeartRate(72); },
         {{"EX001", "Examination/HeartRate", "", "72"}}},
        {"PR", [](VyxREModifier& m) { return m.Modify_Examination_PRInterval(160); }, {{"EX002", "Examination/PRInterval", "", "160"}}},
        {"QRS", [](VyxREModifier& m) { return m.Modify_Examination_QRSDuration(96); }, {{"EX003", "Examination/QRSDuration", "", "96"}}},
        {"QT", [](VyxREModifier& m) { return m.Modify_Examination_QTInterval(400); }, {{"EX004", "Examination/QTInterval", "", "400"}}},
        {"QTc", [](VyxREModifier& m) { return m.Modify_Examination_QTCorrected(438); },
         {{"EX005", "Examination/QTCorrected", "", "438"}}},
        {"P axis", [](VyxREModifier& m) { return m.Modify_Examination_PAxis(-30); }, {{"EX006", "Examination/PAxis", "", "-30"}}},
        {"R axis", [](VyxREModifier& m) { return m.Modify_Examination_RAxis(60); }, {{"EX007", "Examination/RAxis", "", "60"}}},
        {"T axis", [](VyxREModifier& m) { return m.Modify_Examination_TAxis(45); }, {{"EX008", "Examination/TAxis", "", "45"}}},
        {"confirmed diagnoses", [&](VyxREModifier& m) { return m.Modify_Examination_ConfirmedDiagnosis(confirmed); },
         {{"EX009", "Examination/ConfirmedDiagnosis", "", "Sinus rhythm^Normal ECG"}}},
        {"severity", [](VyxREModifier& m) { return m.Modify_Examination_Severity(L"Abnormal"); },
         {{"EX010", "Examination/Severity", "", "Abnormal"}}},
    };
    for (const ModifierCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each row keeps the history to this row's modification, so index 0 below
        // is the right one. The modifier holds a pointer to the file, so the file is declared
        // first and outlives it.
        VyxREFile file;
        ASSERT_TRUE(file.New());
        VyxREModifier modifier(&file);
        // Outside a modification every edit that adds an item is refused.
        EXPECT_EQ(c.edit(modifier), c.items.empty() ? 1 : 0);
        ASSERT_TRUE(modifier.BeginModify(L"UID-1", L"u1", L"Dr. Moe"));
        EXPECT_EQ(c.edit(modifier), 1);
        ASSERT_TRUE(modifier.CommitModify());
        const int count = file.GetHistoryCount();
        if (c.items.empty()) {
            // Either outcome is accepted for a commit without changes: no modification in the
            // history, or one with no items. The count is tested first so that GetModification is
            // never asked for index -1.
            EXPECT_TRUE(count == 0 || file.m_History.GetModification(count - 1)->GetChange(0) == nullptr);
            continue;
        }
        ASSERT_EQ(count, 1);
        const VyxXMLModification* made = file.m_History.GetModification(0);
        // Compares by position, so the order of the changes matters too: the text of a node comes
        // before its attribute.
        for (size_t i = 0; i < c.items.size(); ++i) {
            const VyxXMLChangeItem* item = made->GetChange(static_cast<int>(i));
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(Narrow(item->Code), c.items[i].code);
            EXPECT_EQ(Narrow(item->Node), c.items[i].node);
            EXPECT_EQ(Narrow(item->Attribute), c.items[i].attribute);
            EXPECT_EQ(Narrow(item->NewValue), c.items[i].value);
        }
        // GetChange returns null past the last item, which shows that no further change was
        // recorded.
        EXPECT_EQ(made->GetChange(static_cast<int>(c.items.size())), nullptr);
    }
    // A modifier without a file can't begin a modification, and its edits return 0 as they do
    // outside one.
    VyxREModifier unbound;
    EXPECT_EQ(unbound.BeginModify(L"u", L"i", L"n"), 0);
    EXPECT_EQ(unbound.Modify_Examination_HeartRate(60), 0);
    VyxREHistory history;
    // Clearing a history that is already empty must work and leave it empty.
    history.RemoveAll();
    EXPECT_TRUE(history.m_arrHistory.empty());
}

TEST(VyxREModifier, CommittedEditsAreSavedInTheHistory)
{
    const fs::path dir = draskentest::Scratch("re_modifier");
    const fs::path saved = dir / "edited.xml";
    VyxREFile file;
    ASSERT_TRUE(file.New());
    // Set directly and before the modification begins, so it is not a recorded change itself but
    // becomes the old value, 420, of the edit below.
    file.m_Examination.QTCorrected = L"420";
    VyxREModifier modifier(&file);
    ASSERT_TRUE(modifier.BeginModify(L"UID-9", L"u9", L"Dr. Moe"));
    EXPECT_TRUE(modifier.Modify_Examination_QTCorrected(438));
    // Records two changes, the text and the code attribute. With the QTc edit before it the
    // modification has three items, and the code is the third.
    EXPECT_TRUE(modifier.Modify_PatientInfo_Gender(2, nullptr));
    ASSERT_TRUE(modifier.CommitModify());
    // A cancelled modification leaves no trace.
    ASSERT_TRUE(modifier.BeginModify(L"UID-10", L"u9", L"Dr. Moe"));
    // The edit is accepted while the modification is open, so it is the cancel that has to discard
    // it.
    EXPECT_TRUE(modifier.Modify_StudyInfo_Status(L"never"));
    modifier.CancelModify();
    // Cancelling closes the modification, so a later edit is refused like one made before any
    // BeginModify.
    EXPECT_EQ(modifier.Modify_StudyInfo_Status(L"late"), 0);
    // Saved after the cancel, so the count of one modification below also proves that the
    // cancelled one did not reach the file.
    ASSERT_TRUE(file.SaveAs(draskentest::Wide(saved)));
    std::string lint;
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(saved) + " 2>&1", &lint), 0) << lint;
    EXPECT_EQ(draskentest::XPath(saved, "count(//Modifications/Modification)"), "1");
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/UID)"), "UID-9");
    EXPECT_EQ(draskentest::XPath(saved, "count(//Modification[1]/Changes/Item)"), "3");
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/Changes/Item[1]/Code)"), "EX005");
    // The old value is taken from the file's field at the time of the edit, so the history shows
    // what was replaced as well as what replaced it.
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/Changes/Item[1]/OldValue)"), "420");
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/Changes/Item[1]/NewValue)"), "438");
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/Changes/Item[3]/Attribute)"), "code");
    EXPECT_EQ(draskentest::XPath(saved, "string(//Modification[1]/Changes/Item[3]/NewValue)"), "F");

    // A second file object reads the report from disk, so the values below can't come from the
    // memory of the first.
    VyxREFile back;
    ASSERT_TRUE(back.Open(draskentest::Wide(saved)));
    ASSERT_EQ(back.GetHistoryCount(), 1);
    // Moves the report to its last modification before the fields are read. They must then show
    // the edited values, 438 in place of 420 and the gender text.
    ASSERT_TRUE(back.SetHistoryToLast());
    EXPECT_EQ(Narrow(back.m_Examination.QTCorrected), "438");
    EXPECT_EQ(Narrow(back.m_PatientInfo.Gender), "Female");
}
