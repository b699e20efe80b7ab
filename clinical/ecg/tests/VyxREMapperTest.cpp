// The report file's item mapper: labels over the base's, texts composed from the examination,
// rates that give no interval, and examination items mapped, saved and read by xmllint.
#include "DraskenTestKit.h"

#include "ecg/VyxREFile.h"
#include "ecg/VyxREMapper.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using draskentest::Narrow;

namespace {

// Gives the tests a way to run the mapper's report walk alone and see which items it leaves over.
// The file checks the label table first, then the texts composed from a filled examination, and
// last the way back, from items into a report that is saved and read with XPath.
class WalkingReMapper : public VyxREMapper {
public:
    // The walk takes the items it handles out of the list it is given. It gets a copy, so the
    // mapper keeps its own list for the later Mapping call, and the returned list holds what was
    // not handled.
    ItemList WalkReport(VyxREFile& file)
    {
        ItemList items = CopyItemList();
        MappingREFile(file, items);
        return items;
    }
};

} // namespace

TEST(VyxREMapper, LabelsAndCreation)
{
    const VyxREMapper first;
    CUIntArray ids;
    CStringArray labels;
    // The base's entries come first, at indexes 0 to 55, followed by the ten examination items
    // from 1001 at 56 to the pacemaker at 65.
    EXPECT_EQ(VyxREMapper::GetMapInfo(ids, labels, 1), 66);
    EXPECT_EQ(ids[55], 90u);
    EXPECT_EQ(ids[56], 1001u);
    EXPECT_EQ(Narrow(labels[65]), "ExamInfo/Pacemaker");
    EXPECT_EQ(Narrow(VyxREMapper::GetItemLabel(1005)), "ExamInfo/QTCorrected");
    EXPECT_EQ(Narrow(VyxREMapper::GetItemLabel(52)), "OrdInfo/Date");
    // 1011 is a computed text with no node of its own in the file, so it has no label, though
    // GetMapFromXml answers for it.
    EXPECT_EQ(Narrow(VyxREMapper::GetItemLabel(1011)), "");
    // FromName finds the class by its name at run time and returns null if it isn't registered.
    // CreateObject then makes it on the heap, and the caller has to delete it.
    const CRuntimeClass* made = CRuntimeClass::FromName("VyxREMapper");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsDerivedFrom(RUNTIME_CLASS(VyxXMLMapper)));
    CObject* created = made->CreateObject();
    EXPECT_NE(DYNAMIC_DOWNCAST(VyxREMapper, created), nullptr);
    delete created;
}

TEST(VyxREMapper, TextsOfItems)
{
    VyxREMapper mapper;
    VyxREFile file;
    file.m_PatientInfo.ID = L"P12";
    file.m_PatientInfo.Name.Given = L"Ada";
    file.m_PatientInfo.Name.Family = L"Lind";
    file.m_StudyInfo.Date = L"2009-12-31";
    file.m_StudyInfo.DeptCode = L"CAR";
    file.m_StudyInfo.AuthorName.Family = L"Moe";
    file.m_DocInfo.Version = L"2.1";
    VyxREExamination& exam = file.m_Examination;
    exam.QRSDuration = L"96";
    exam.QTInterval = L"400";
    exam.RV5 = L"1.2";
    exam.SV1 = L"0.8";
    exam.RS = L"2.0";
    exam.Severity = L"Normal";
    VyxREFilterInfo& filter = file.m_WaveInfo.FilterInfo;
    // Captures the file by reference, so a field changed between two calls shows in the next text.
    const auto text = [&](unsigned long id) { return Narrow(mapper.GetMapFromXml(file, id)); };

    // 1011 is the beat interval in milliseconds, 60000 / 75 = 800. 1020 gives the stored RR
    // interval as it stands if there is one, otherwise 60 / 75 = 0.800 in seconds. A unit after
    // the number is ignored; zero, negative, empty or non-numeric rates give an empty text, which
    // also keeps the division away from zero.
    const struct {
        const char* heartRate;
        const char* rr;
        const char* expect1011;
        const char* expect1020;
    } rates[] = {{"75", "", "800", "0.800"},     {"75", "812", "800", "812"}, {"60 bpm", "", "1000", "1.000"},
                 {"0", "", "", ""},               {"fast", "", "", ""},         {"", "", "", ""},
                 {"-70", "", "", ""},              {"0", "640", "", "640"}};
    for (const auto& r : rates) {
        exam.HeartRate = r.heartRate;
        exam.RRInterval = r.rr;
        EXPECT_EQ(text(1011), r.expect1011) << r.heartRate;
        EXPECT_EQ(text(1020), r.expect1020) << r.heartRate << " rr " << r.rr;
    }

    const struct {
        unsigned long id;
        const char* expected;
    } cases[] = {{3, "2.1"}, {21, "P12"}, {22, "Ada Lind"}, {71, ""}, {74, "CAR"}, {79, "Moe"},
                 {91, "[ PID : P12 / Date : 2009-12-31 ]"}, {1003, "96"}, {1009, "Normal"},
                 {1012, "400/*"}, {1013, "* * *"}, {1014, "1.2/0.8"}, {1015, "2.0"}, {1016, ""},
                 {1017, "0.096"}, {1018, "0.400"}, {2001, "F "}, {2002, "F "}, {2003, ""}, {40, ""},
                 {999, ""}, {5000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(text(c.id), c.expected) << c.id;

    file.m_StudyInfo.ID = L"1.2.3";
    EXPECT_EQ(text(71), "[ UID : 1.2.3 ]");
    filter.HighPass = L"0.05";
    filter.LowPass = L"150";
    filter.AC = L"60";
    EXPECT_EQ(text(2001), "F 60~ 0.05-150 Hz W");
    EXPECT_EQ(text(2002), "F 0.05 - 150 Hz, AC 60 Hz");
    EXPECT_EQ(text(2003), "0.05 - 150 Hz, AC 60 Hz");
    // Without the high-pass value the dash goes too, so the text shows the low-pass limit alone.
    filter.HighPass = L"";
    EXPECT_EQ(text(2001), "F 60~ 150 Hz W");
}

TEST(VyxREMapper, ExaminationItemsMappedAndSaved)
{
    const fs::path dir = draskentest::Scratch("re_mapper");
    VyxREFile file;
    ASSERT_TRUE(file.New());
    WalkingReMapper mapper;
    mapper.AddItem(1003, 0, L"", L"88");
    mapper.AddItem(1001, 0, L"", L"72");
    // A second item with the same id: the value added first must win, and the duplicate must still
    // be taken off the list.
    mapper.AddItem(1001, 0, L"", L"overwritten by the first");
    mapper.AddItem(23, 0, L"", L"Ada Lind");
    mapper.AddItem(1010, 0, L"", L"None");
    const VyxREMapper::ItemList left = mapper.WalkReport(file);
    ASSERT_EQ(left.size(), 1u) << "only the base's id stays for its walk";
    EXPECT_EQ(left[0]->nID, 23u);
    EXPECT_EQ(Narrow(file.m_Examination.QRSDuration), "88");
    EXPECT_EQ(Narrow(file.m_Examination.HeartRate), "72");
    // Item 23 belongs to the base's walk, which has not run here, so the full name is still empty.
    EXPECT_EQ(Narrow(file.m_PatientInfo.Name.Full), "");

    VyxREFile other;
    ASSERT_TRUE(other.New());
    // Mapping runs both walks on a new file, so this time the base's item 23 arrives as well, as
    // the saved full name shows.
    EXPECT_TRUE(mapper.Mapping(other));
    const fs::path saved = dir / "mapped.xml";
    ASSERT_TRUE(other.SaveAs(draskentest::Wide(saved)));
    std::string lint;
    // xmllint with --noout prints nothing for well-formed XML; its errors are sent to lint so that
    // a failure shows them.
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(saved) + " 2>&1", &lint), 0) << lint;
    EXPECT_EQ(draskentest::XPath(saved, "string(/*/Examination/HeartRate)"), "72");
    EXPECT_EQ(draskentest::XPath(saved, "string(/*/Examination/QRSDuration)"), "88");
    EXPECT_EQ(draskentest::XPath(saved, "string(/*/Examination/Pacemaker)"), "None");
    EXPECT_EQ(draskentest::XPath(saved, "string(/*/PatientInfo/Name/Full)"), "Ada Lind");
}
