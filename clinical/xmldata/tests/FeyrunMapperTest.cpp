// The clinical file's item mapper: ids and labels, items applied last to first and removed,
// ids it does not know left for a derived walk, and mapped fields saved and read by xmllint.
#include "FeyrunTestKit.h"

#include "xmldata/VyxXMLFile.h"
#include "xmldata/VyxXMLMapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reaches the walk a derived mapper hands its leftovers to.
class WalkingXmlMapper : public VyxXMLMapper {
public:
    // Works on a copy of the item list. MappingXMLFile takes that copy by reference and removes
    // what it could apply, so the result is the items it had no field for.
    ItemList Walk(VyxXMLFile& file)
    {
        ItemList items = CopyItemList();
        MappingXMLFile(file, items);
        return items;
    }
};

} // namespace

TEST(FeyrunMapper, IdsAndLabels)
{
    const VyxXMLMapper first; // the tables fill on the first construction
    CUIntArray ids;
    CStringArray labels;
    // An entry put in beforehand shows whether GetMapInfo clears the arrays or adds to them.
    ids.Add(7777);
    labels.Add(CString(L"kept"));
    // With 0 as the last argument the 56 known items follow the entry already there, 57 in all.
    // With 1 the arrays are emptied first, so 56 remain.
    EXPECT_EQ(VyxXMLMapper::GetMapInfo(ids, labels, 0), 57);
    EXPECT_EQ(ids[0], 7777u);
    EXPECT_EQ(VyxXMLMapper::GetMapInfo(ids, labels, 1), 56);
    ASSERT_EQ(labels.GetSize(), 56);
    EXPECT_EQ(ids[0], 1u);
    // The ids have gaps: 56 of them run from 1 to 90. A loop over ids must use the array and not
    // count upwards.
    EXPECT_EQ(ids[55], 90u);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        EXPECT_NE(ids[i], 22u);
    // Ids next to a gap or at an end stand beside ordinary ones. The gap 22, 91 just past the last
    // id and the far-off 999 all give an empty label and no error.
    const struct {
        unsigned long id;
        const char* label;
    } cases[] = {{1, "DocInfo/ID"}, {7, "DocInfo/MatchingUID"}, {21, "PatInfo/ID"}, {22, ""},
                 {23, "PatInfo/Name/Full"}, {38, "PatInfo/BackupID"}, {52, "OrdInfo/Date"},
                 {61, "OrdInfo/AuthorName/Suffix"}, {62, "OrdInfo/Comment"}, {74, "StdInfo/DeptCode"},
                 {78, "StdInfo/AuthorName/Full"}, {88, "StdInfo/DeviceInfo/SerialNo"}, {90, "StdInfo/Comment"},
                 {91, ""}, {999, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(feyruntest::Narrow(VyxXMLMapper::GetItemLabel(c.id)), c.label) << c.id;
    // The class must be found by its name at run time, which needs its MFC runtime class
    // information to be registered.
    const CRuntimeClass* made = CRuntimeClass::FromName("VyxXMLMapper");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsDerivedFrom(RUNTIME_CLASS(VyxDataMapper)));
    // CreateObject returns an object that the caller owns, hence the delete below.
    // DYNAMIC_DOWNCAST gives null if it is of another class.
    CObject* created = made->CreateObject();
    EXPECT_NE(DYNAMIC_DOWNCAST(VyxXMLMapper, created), nullptr);
    delete created;
}

TEST(FeyrunMapper, ItemsReachTheirFieldsAndTheSavedFile)
{
    const fs::path dir = feyruntest::Scratch("mapper");
    VyxXMLFile file;
    ASSERT_TRUE(file.New());
    file.m_PatientInfo.ID = L"P-9";
    file.m_StudyInfo.Comment = L"as read";
    WalkingXmlMapper mapper;
    // Items are applied from the last to the first. Id 23 occurs twice, so the later item writes
    // the field first and this one overwrites it.
    mapper.AddItem(23, 0, L"", L"first wins");
    mapper.AddItem(22, 0, L"", L"no field");
    mapper.AddItem(999, 0, L"", L"unknown");
    mapper.AddItem(23, 0, L"", L"applied first, then overwritten");
    mapper.AddItem(5, 0, L"", L"Pelidor");
    mapper.AddItem(32, 0, L"", L"Y");
    mapper.AddItem(61, 0, L"", L"Jr.");
    mapper.AddItem(74, 0, L"", L"RAD");
    mapper.AddItem(86, 0, L"", L"ECG");
    mapper.AddItem(21, 1, L"P-*", L"");   // reads the field into the item
    mapper.AddItem(90, 4, L"", L"");      // so does bit 2
    const WalkingXmlMapper::ItemList left = mapper.Walk(file);
    // What remains keeps the order in which it was added, 22 before 999, although the walk runs
    // backwards.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->nID, 22u);
    EXPECT_EQ(left[1]->nID, 999u);
    EXPECT_EQ(feyruntest::Narrow(file.m_PatientInfo.Name.Full), "first wins");
    EXPECT_EQ(feyruntest::Narrow(file.m_DocInfo.Application), "Pelidor");
    EXPECT_EQ(feyruntest::Narrow(file.m_PatientInfo.AgeUnit), "Y");
    EXPECT_EQ(feyruntest::Narrow(file.m_OrderInfo.AuthorName.Suffix), "Jr.");
    EXPECT_EQ(feyruntest::Narrow(file.m_StudyInfo.DeptCode), "RAD");
    EXPECT_EQ(feyruntest::Narrow(file.m_StudyInfo.DeviceInfo.Modality), "ECG");
    // An item that reads must not write: its own empty value leaves the field alone.
    EXPECT_EQ(feyruntest::Narrow(file.m_PatientInfo.ID), "P-9");
    EXPECT_EQ(feyruntest::Narrow(file.m_StudyInfo.Comment), "as read");
    const auto items = mapper.CopyItemList();
    // Index 9 is the tenth item added, id 21, and index 10 is id 90. The values read during the
    // walk show up in a new copy of the list, so the copies share their items with the mapper.
    EXPECT_EQ(feyruntest::Narrow(items[9]->strValue), "P-9");
    EXPECT_EQ(feyruntest::Narrow(items[10]->strValue), "as read");

    // The public walk does the same on another file; the mapped fields are what is saved.
    VyxXMLFile other;
    ASSERT_TRUE(other.New());
    // The earlier walk removed items from its own copy, so the mapper still has the full list. The
    // two unknown ids do not make the result false.
    EXPECT_TRUE(mapper.Mapping(other));
    ASSERT_TRUE(other.SaveAs(feyruntest::Wide(dir / "mapped.xml")));
    EXPECT_EQ(feyruntest::XmlLint(dir / "mapped.xml"), 0);
    const fs::path saved = dir / "mapped.xml";
    EXPECT_EQ(feyruntest::XPath(saved, "string(/*/PatientInfo/Name/Full)"), "first wins");
    EXPECT_EQ(feyruntest::XPath(saved, "string(/*/StudyInfo/Department/@code)"), "RAD");
    EXPECT_EQ(feyruntest::XPath(saved, "string(/*/StudyInfo/DeviceInfo/Modality)"), "ECG");
}
