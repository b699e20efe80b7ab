// Sequence items (owned and borrowed), structured-report content items and coded entries.
#include "TestSupport.h"

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmSRItem.h"
#include "dicomkit/McSR.h"

#include <gtest/gtest.h>

namespace {

using test::TestObject;

// Tags are written as one number with the group in the upper 16 bits: 0x00082218 is (0008,2218).
constexpr unsigned long kAnatomicRegion = 0x00082218;
constexpr unsigned long kContent = 0x0040A730;
constexpr unsigned long kCodeMeaning = 0x00080104;

class Items : public test::ToolkitTest {};

// Walks the two items of one sequence with a single item object, which each call attaches to the
// next item.
TEST_F(Items, ReadingSequenceItemsTakesTheirOwnCharacterSet)
{
    TestObject object;
    ASSERT_EQ(object.LoadDump("sequence.dump"), DCM_SUCCESS);
    // The argument 1 makes a borrowed item: it refers to an item of the sequence and does not free
    // it.
    CDcmItem item(1);
    ASSERT_EQ(object.GetValue(kAnatomicRegion, &item), DCM_SUCCESS);
    EXPECT_EQ(item.GetType(), DCMOBJECT_ITEM);
    int code = 0;
    item.GetAutoNLS(&code);
    EXPECT_EQ(code, 1);   // none of its own: the data set's
    CString meaning;
    EXPECT_EQ(item.GetValue(kCodeMeaning, meaning), DCM_SUCCESS);
    EXPECT_EQ(meaning, L"Chest");
    ASSERT_EQ(object.GetNextValue(kAnatomicRegion, &item), DCM_SUCCESS);
    item.GetAutoNLS(&code);
    EXPECT_EQ(code, 17);  // its own (0008,0005)
    item.GetValue(kCodeMeaning, meaning);
    EXPECT_EQ(meaning, L"Lunge größer");
    // Going past the last item fails and also detaches the object, so it cannot go on showing the
    // values of the second item.
    EXPECT_EQ(object.GetNextValue(kAnatomicRegion, &item), DCM_FAILURE);
    EXPECT_EQ(item.GetId(), 0);   // attached to no item after the last
    EXPECT_EQ(item.GetType(), DCMOBJECT_NONE);
}

TEST_F(Items, BorrowedItemsStayInTheSequenceOwnedOnesAreFreed)
{
    TestObject object;
    ASSERT_EQ(object.LoadDump("sequence.dump"), DCM_SUCCESS);
    {
        // The inner scope destroys the borrowed object; the count of 2 and the second reading
        // below show that the item itself outlived it.
        CDcmItem borrowed(1);
        ASSERT_EQ(object.GetValue(kAnatomicRegion, &borrowed), DCM_SUCCESS);
    }
    int count = 0;
    object.GetValueCount(kAnatomicRegion, &count);
    EXPECT_EQ(count, 2);
    CDcmItem reread(1);
    ASSERT_EQ(object.GetValue(kAnatomicRegion, &reread), DCM_SUCCESS);
    CString meaning;
    EXPECT_EQ(reread.GetValue(kCodeMeaning, meaning), DCM_SUCCESS);
    // An owned, stand-alone item is freed with its object: its id is refused afterwards.
    int id = 0;
    {
        // Without an argument the object owns the item that Create makes.
        CDcmItem owned;
        ASSERT_EQ(owned.Create(L""), DCM_SUCCESS);
        id = owned.GetId();
        EXPECT_EQ(owned.SetValue(kCodeMeaning, L"alone"), DCM_SUCCESS);
    }
    CDcmItem stale(1);
    // Attaching to the freed id is not where the refusal is tested; the access that follows must
    // report it.
    stale.SetId(id, 0);
    EXPECT_EQ(stale.GetValue(kCodeMeaning, meaning), DCM_FAILURE);
    EXPECT_EQ(stale.GetStatus(), MC_INVALID_MESSAGE_ID);
    // An id of 0 stands for no item: it is refused, and the object is left detached with no type.
    EXPECT_EQ(stale.SetId(0, 0), DCM_FAILURE);
    EXPECT_EQ(stale.GetId(), 0);
    EXPECT_EQ(stale.GetType(), DCMOBJECT_NONE);
}

TEST_F(Items, ItemsBuiltAndSetReadBackByDcmdump)
{
    // Set before the object is made, so that the texts with umlauts can be stored; it is the code
    // that the first test reads for the item with such a text.
    TestObject::SetDefaultNLS(17);
    TestObject object;
    object.CreateMessage();
    CDcmItem code(1);
    // CreateItem makes the item and puts it into the sequence in one step, so the values set
    // through code afterwards go straight into the data set.
    ASSERT_EQ(object.CreateItem(kAnatomicRegion, L"", &code), DCM_SUCCESS);
    EXPECT_EQ(code.SetValue(0x00080100, L"T-D3000"), DCM_SUCCESS);
    EXPECT_EQ(code.SetValue(kCodeMeaning, L"Thorax größer"), DCM_SUCCESS);
    CDcmItem second;
    ASSERT_EQ(second.Create(L""), DCM_SUCCESS);
    EXPECT_EQ(second.SetValue(kCodeMeaning, L"Abdomen"), DCM_SUCCESS);
    // Adds the stand-alone item behind the first one and hands it over to the sequence.
    ASSERT_EQ(object.SetNextValue(kAnatomicRegion, &second), DCM_SUCCESS);
    // The same item cannot be set twice: it belongs to the sequence now.
    EXPECT_EQ(object.SetNextValue(kAnatomicRegion, &second), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_ITEM_IN_USE);
    const std::string file = test::tmpPath("items.dcm");
    ASSERT_TRUE(object.Save(file));
    const std::string listing = test::dcmdump(file, true);
    EXPECT_NE(listing.find("(0008,0104) LO [Thorax größer]"), std::string::npos);
    EXPECT_NE(listing.find("(0008,0104) LO [Abdomen]"), std::string::npos);
    // An item that cannot be set as the value is freed again.
    CDcmItem refused(1);
    // Pixel data is not a sequence and cannot take an item, and the id of 0 shows that the object
    // keeps no hold on the item made for it.
    EXPECT_EQ(object.CreateItem(0x7FE00010, L"", &refused), DCM_FAILURE);
    EXPECT_EQ(refused.GetId(), 0);
    // The cast picks the overload for items; a bare nullptr would not say which kind of pointer is
    // meant.
    EXPECT_EQ(object.GetValue(kAnatomicRegion, static_cast<CDcmItem*>(nullptr)), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_NULL_POINTER_PARM);
}

// Goes through the content tree from its root; the items are borrowed, since they belong to the
// object that was loaded.
TEST_F(Items, StructuredReportTreeFromAFile)
{
    TestObject object;
    ASSERT_EQ(object.LoadDump("sequence.dump"), DCM_SUCCESS);
    int rootId = 0;
    ASSERT_EQ(MC_SR_Get_Root(object.GetId(), &rootId), MC_NORMAL_COMPLETION);
    CDcmSRItem root(1);
    ASSERT_EQ(root.SetId(rootId, 1), DCM_SUCCESS);
    CDcmSRItem child(1);
    // Neither 0 nor 1, so a value of the flag seen in the loop comes from the call.
    int last = -1;
    std::vector<CString> texts;
    for (DCMRESULT r = root.GetFirstChild(&child, &last); r == DCM_SUCCESS; r = root.GetNextChild(&child, &last)) {
        CString type;
        child.GetValue(0x0040A040, type);
        texts.push_back(type);
        if (type == L"CONTAINER") {
            CDcmSRItem nested(1);
            int nestedLast = 0;
            ASSERT_EQ(child.GetFirstChild(&nested, &nestedLast), DCM_SUCCESS);
            // The flag started at 0, so the 1 was set by the call: the nested item is the only
            // child.
            EXPECT_EQ(nestedLast, 1);
            CString location;
            EXPECT_EQ(nested.GetLocation(location), DCM_SUCCESS);
            // A location counts from 1 on each level: the root is 1, the container is its second
            // child, and the text is the first child of that.
            EXPECT_EQ(location, L"1.2.1");
            CString text;
            nested.GetValue(0x0040A160, text);
            EXPECT_EQ(text, L"Nested finding");
        }
        // Leaving here keeps child on the last item. Otherwise the loop's own step would already
        // go past the end, and the check after the loop would start from a detached object.
        if (last)
            break;
    }
    EXPECT_EQ(texts, (std::vector<CString>{L"TEXT", L"CONTAINER"}));
    // Asking for a child after the last fails and detaches the object, as it does for plain
    // sequence items.
    EXPECT_EQ(root.GetNextChild(&child, &last), DCM_FAILURE);
    EXPECT_EQ(child.GetId(), 0);
}

// Builds a root with two text children, deletes the first and looks for the rest in the written
// file.
TEST_F(Items, StructuredReportTreeBuiltAndDeleted)
{
    TestObject object;
    object.CreateMessage();
    int rootId = 0;
    ASSERT_EQ(MC_SR_Add_Root(object.GetId(), &rootId), MC_NORMAL_COMPLETION);
    CDcmSRItem root(1);
    root.SetId(rootId, 0);
    root.SetValue(0x0040A040, L"CONTAINER");
    // Both start as owned, stand-alone items and pass to the tree when they are added.
    CDcmSRItem first, second;
    first.Create(L"");
    second.Create(L"");
    first.SetValue(0x0040A040, L"TEXT");
    first.SetValue(0x0040A160, L"one");
    second.SetValue(0x0040A040, L"TEXT");
    second.SetValue(0x0040A160, L"two");
    ASSERT_EQ(root.AddChild(&first), DCM_SUCCESS);
    ASSERT_EQ(root.AddChild(&second), DCM_SUCCESS);
    EXPECT_EQ(root.AddChild(nullptr), DCM_FAILURE);
    CString location;
    EXPECT_EQ(second.GetLocation(location), DCM_SUCCESS);
    // Second child of the root, until the first is deleted.
    EXPECT_EQ(location, L"1.2");
    EXPECT_EQ(first.Delete(), DCM_SUCCESS);
    EXPECT_EQ(first.GetId(), 0);
    EXPECT_EQ(second.GetLocation(location), DCM_SUCCESS);
    // Locations follow the present order and are not fixed when a child is added: with the first
    // one gone, 1.2 has become 1.1.
    EXPECT_EQ(location, L"1.1");
    const std::string file = test::tmpPath("sr.dcm");
    ASSERT_TRUE(object.Save(file));
    const std::string listing = test::dcmdump(file);
    // The deleted text must be gone from the file as well, not just from the object.
    EXPECT_EQ(listing.find("[one]"), std::string::npos);
    EXPECT_NE(listing.find("(0040,a160) UT [two]"), std::string::npos);
    // The owned item objects go out of scope here: the content stays in the tree.
}

TEST(DcmCodeTest, ComparesSchemeVersionAndValueOnly)
{
    // With three arguments the third is the meaning; with four the version comes before it. So a
    // and b differ in meaning alone, while c has the version 1.1.
    const DcmCode a(L"T-D3000", L"SRT", L"Chest");
    const DcmCode b(L"T-D3000", L"SRT", L"", L"Thorax");
    const DcmCode c(L"T-D3000", L"SRT", L"1.1", L"Chest");
    EXPECT_EQ(a.Compare(b), 0);
    EXPECT_NE(a.Compare(c), 0);
    // The values are equal here, so the scheme decides, and DCM sorts before SRT; in the next line
    // the schemes are equal and the value decides.
    EXPECT_LT(DcmCode(L"A", L"DCM", L"").Compare(DcmCode(L"A", L"SRT", L"")), 0);
    EXPECT_GT(DcmCode(L"B", L"SRT", L"").Compare(L"A", L"SRT", L""), 0);
    EXPECT_EQ(a.Compare(L"T-D3000", L"SRT", L""), 0);
    DcmCode meaningOnly;
    meaningOnly.CodeMeaning = L"Chest";
    // A meaning alone does not make a code, so the entry still counts as empty.
    EXPECT_TRUE(meaningOnly.IsEmpty());
    DcmCode copy(c);
    // Set on the copy, so the assignment below must carry over both this field and the version
    // that came from c.
    copy.MappingResource = L"DCMR";
    DcmCode assigned;
    assigned = copy;
    EXPECT_EQ(assigned.MappingResource, L"DCMR");
    EXPECT_EQ(assigned.CodingSchemeVersion, L"1.1");
    assigned.Clear();
    EXPECT_TRUE(assigned.IsEmpty());
    // Checked one by one, because IsEmpty would be true even with a meaning left behind.
    EXPECT_TRUE(assigned.CodeMeaning.IsEmpty());
    EXPECT_TRUE(assigned.MappingResource.IsEmpty());
}

} // namespace
