// The demographic corner definitions of the 2D set: the default table against pydicom's
// dictionary, the stored records per xmllint and a parser of the record form in Python, the
// address fall-backs, and hand-edited sections that hold too many or broken records.
#include "api/config/Layout4Demographic.h"
#include "api/host/XmlHelpers.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "view2d/V2DProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace overlaydefinitionstest {

namespace fs = std::filesystem;

// Converts through the ANSI code page, which is enough for the ASCII texts used here and lets
// gtest and the shell tools take the result.
std::string NarrowText(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

// Reads one corner into a list already sized to the slot count. A null address is passed on as
// null, not as an empty key, since that asks for the default layout. The result 2 means that the
// id was handled, not that an address was found.
CDcmFieldInfoArray Corner(CVProperties& set, UINT id, const wchar_t* address)
{
    CDcmFieldInfoArray corner(corbant::kDemographicSlots);
    CString key = address != nullptr ? CString(address) : CString();
    EXPECT_EQ(set.GetProperty(id, &corner, address != nullptr ? &key : nullptr), 2);
    return corner;
}

// Writes the set under a root element with its section name, which is why the XPath queries start
// at /_2D. The stream is a temporary and closes at the end of its statement, so the file is
// complete before a tool reads it.
fs::path WriteSection(CVProperties& set, const std::string& name)
{
    IXMLDOMNodePtr section = CreateXMLDocument(set.GetSectionName(), FALSE);
    EXPECT_EQ(set.WritePropertyXML(section), 2);
    const fs::path file = fs::path(PELIDOR_TEST_TMP) / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << NarrowText(section->Getxml());
    return file;
}

IXMLDOMNodePtr ParseSection(const std::string& xml)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(CString(xml.c_str()));
    return document->GetdocumentElement();
}

TEST(OverlayDefinitions, SlotRecordsSerialiseAndParseInTheirFixedOrder)
{
    // A record has nine fields parted by ";" and closed by "/". A free slot has tag 0 and empty
    // texts, but its separators are still written, as the position alone tells the fields apart.
    SDcmFieldInfo free;
    EXPECT_EQ(NarrowText(free.GetDataString()), "0;;;;;;;0;0/");
    SDcmFieldInfo fov;
    // This tag is written as a signed number: 0xFFFEFFFE becomes -65538. Reading the record back
    // has to give the same unsigned tag.
    fov.m_tag = corbant::kTagFieldOfView;
    fov.m_format = L"%.1f";
    fov.m_default = L"-";
    fov.m_prefix = L"FoV ";
    fov.m_suffix = L" mm";
    fov.m_fontSize = L"12";
    fov.m_fontFace = L"Tahoma";
    fov.m_alwaysShow = 1;
    EXPECT_EQ(NarrowText(fov.GetDataString()), "-65538;%.1f;-;FoV ; mm;12;Tahoma;1;0/");
    SDcmFieldInfo back;
    CString record = fov.GetDataString();
    // The parser expects a record without its closing "/", so the last character is cut off first.
    back.SetDataAfterParse(record.Left(record.GetLength() - 1));
    EXPECT_EQ(back.m_tag, corbant::kTagFieldOfView);
    EXPECT_EQ(back.m_prefix, L"FoV ");
    EXPECT_EQ(back.m_default, L"-");
    EXPECT_EQ(back.m_alwaysShow, 1);
    // Fields that the record lacks are cleared, not left as they were, so an object used before
    // does not keep its old prefix. 1048592 is 0x00100010.
    SDcmFieldInfo shortRecord;
    shortRecord.m_prefix = L"kept?";
    shortRecord.SetDataAfterParse(L"1048592;");
    EXPECT_EQ(shortRecord.m_tag, 0x00100010u);
    EXPECT_TRUE(shortRecord.m_prefix.IsEmpty());
    EXPECT_EQ(shortRecord.m_headerValue, 0);
    SDcmInfo info;
    info.SetTag(0x00100010);
    EXPECT_EQ(info.GetTagString(), L"(0010,0010)");
    EXPECT_EQ(info.GetElementCodeString(), L"0010");
    // A layout copy owns its own entries, the bottom-right corner included.
    SLayout4Demographic layout(L"A");
    // Index 26 is the last of the 27 slots, so a copy that stopped short would show here.
    layout.m_bottomRight[26].m_tag = 7;
    SLayout4Demographic copy;
    ASSERT_EQ(copy.CopyFrom(&layout), 1);
    // Changing the source after the copy proves that the two do not share their entries.
    layout.m_bottomRight[26].m_tag = 8;
    EXPECT_EQ(copy.m_bottomRight[26].m_tag, 7u);
    EXPECT_EQ(copy.m_name, L"A");
    SModality4Demographic modality(L"MR");
    // Removing an unknown layout returns 0 and is no error.
    EXPECT_EQ(modality.RemoveLayout4Demographic(L"none"), 0);
}

TEST(OverlayDefinitions, TheTwoDimensionalDefaultsHoldSixModalitiesOfDictionaryTags)
{
    CV2DProperties set;
    set.Init();
    ASSERT_EQ(set.GetCountOfModality4Demographic(), 6);
    const wchar_t* names[] = {L"DEFAULT", L"MR", L"CT", L"CR", L"DX", L"US"};
    // A set, so a tag used in several modalities or corners is looked up once.
    std::set<unsigned int> tags;
    for (int i = 0; i < 6; ++i) {
        SModality4Demographic* modality = set.GetModality4Demographic(i);
        ASSERT_NE(modality, nullptr);
        EXPECT_EQ(modality->m_name, names[i]);
        ASSERT_NE(modality->GetLayout4Demographic(L"DEFAULT"), nullptr);
        // Reading by address falls back silently, which is why the DEFAULT layout of each modality
        // is checked before its corners are read.
        for (UINT id : {corbant::kPropDicomDisplayLT, corbant::kPropDicomDisplayRT, corbant::kPropDicomDisplayLB})
            for (const SDcmFieldInfo& slot : Corner(set, id, (CString(names[i]) + L"/DEFAULT").GetString()))
                if (slot.m_tag != 0 && slot.m_tag != corbant::kTagFieldOfView)
                    tags.insert(slot.m_tag);
    }
    EXPECT_EQ(Corner(set, corbant::kPropDicomDisplayLT, L"CT/DEFAULT")[15].m_format, L"%.2f");
    EXPECT_EQ(Corner(set, corbant::kPropDicomDisplayLB, L"MR/DEFAULT")[4].m_tag, corbant::kTagFieldOfView);
    std::string list;
    // The leading blank also parts the first tag from the quoted script in the command line. The
    // field of view tag was left out above, as it is not a dictionary entry.
    for (unsigned int tag : tags)
        list += " " + std::to_string(tag);
    std::string output;
    // Python prints just the tags its dictionary does not know, so a clean run gives an empty line
    // and a failure lists the offending numbers.
    ASSERT_EQ(testkit::RunPython("-c 'import sys, pydicom.datadict as d; "
                                 "print(\" \".join(a for a in sys.argv[1:] if not d.dictionary_has_tag(int(a))))'" +
                                     list,
                                 &output),
              0);
    EXPECT_EQ(output, "\n") << "not in the dictionary: " << output;
    // Any other set starts with one plain layout.
    CVProperties option(L"OPTION");
    option.Init();
    ASSERT_EQ(option.GetCountOfModality4Demographic(), 1);
    // Without an address the default layout is read. The tag is the patient's name.
    EXPECT_EQ(Corner(option, corbant::kPropDicomDisplayRT, nullptr)[5].m_tag, 0x00100010u);
}

TEST(OverlayDefinitions, AddressesFallBackToTheDefaultLayouts)
{
    CV2DProperties set;
    set.Init();
    // With CT gone, its address has to go all the way to DEFAULT/DEFAULT.
    set.RemoveModality4Demographic(L"CT");
    SModality4Demographic* mr = set.GetModality4Demographic(CString(L"MR"));
    // The new layout has one filled slot, so its modality tag in slot 0 marks it, while slot 24
    // stays 0.
    mr->m_layouts.push_back(std::make_unique<SLayout4Demographic>(L"Compare"));
    mr->m_layouts.back()->m_topLeft[0].m_tag = 0x00080060;
    // An address is tried as given, then as the modality's own DEFAULT layout, then as
    // DEFAULT/DEFAULT. Slot 24 is 0x00181310 for MR, 0x00185100 for US and 0 for DEFAULT, so it
    // shows which step answered.
    struct Case {
        const wchar_t* address;
        unsigned int slot24; // top-left slot 24 tells the layouts apart
        unsigned int slot0;
    };
    const Case cases[] = {
        {L"CT/DEFAULT", 0, 0x00100010},          // no CT: DEFAULT/DEFAULT
        {L"MR/Compare", 0, 0x00080060},          // MR's own layout
        {L"MR/Other", 0x00181310, 0x00100010},   // MR's DEFAULT layout
        {L"US/DEFAULT", 0x00185100, 0x00100010},
    };
    for (const Case& c : cases) {
        const CDcmFieldInfoArray corner = Corner(set, corbant::kPropDicomDisplayLT, c.address);
        EXPECT_EQ(corner[24].m_tag, c.slot24) << NarrowText(c.address);
        EXPECT_EQ(corner[0].m_tag, c.slot0) << NarrowText(c.address);
    }
    // MR still has "Compare", but an unnamed sibling is not used: the search goes on to
    // DEFAULT/DEFAULT, whose slot 24 is 0.
    mr->RemoveLayout4Demographic(L"DEFAULT");
    EXPECT_EQ(Corner(set, corbant::kPropDicomDisplayLT, L"MR/Other")[24].m_tag, 0u);
    // No "/" leaves the caller's list; changes find no fall-back; 10003 is no overlay id.
    CDcmFieldInfoArray untouched(27);
    // 99 is a mark that no default layout holds, so it shows whether the list was written to.
    untouched[0].m_tag = 99;
    CString bare = L"MR";
    EXPECT_EQ(set.GetProperty(corbant::kPropDicomDisplayLT, &untouched, &bare), 2);
    EXPECT_EQ(untouched[0].m_tag, 99u);
    CString xa = L"XA/DEFAULT";
    // The change returns 2 but creates no XA entry. Reading it back finds the patient's name of
    // the default layout and not 99, so the fall-back target was not overwritten either.
    EXPECT_EQ(set.SetProperty(corbant::kPropDicomDisplayLT, &untouched, &xa), 2);
    EXPECT_EQ(Corner(set, corbant::kPropDicomDisplayLT, L"XA/DEFAULT")[0].m_tag, 0x00100010u);
    CVProperties plain(L"OPTION");
    EXPECT_EQ(plain.GetProperty(10003, &untouched, nullptr), 0);
    EXPECT_EQ(plain.SetProperty(10003, &untouched, nullptr), 0);
}

TEST(OverlayDefinitions, WrittenRecordsReadBackPerXmllintAndAPythonParser)
{
    CV2DProperties set;
    set.Init();
    // Corner returns a copy, so the edits reach the set only through SetProperty below.
    CDcmFieldInfoArray corner = Corner(set, corbant::kPropDicomDisplayRT, L"CT/DEFAULT");
    corner[1].m_prefix = L"Inst: ";
    corner[1].m_tag = 0x00080081;
    corner[1].m_alwaysShow = 1;
    CString ct = L"CT/DEFAULT";
    set.SetProperty(corbant::kPropDicomDisplayRT, &corner, &ct);
    set.AddModality4Demographic(new SModality4Demographic(L"XA")); // no layout: not written
    const fs::path file = WriteSection(set, "overlay_definitions.xml");
    std::string count;
    testkit::RunTool("xmllint --xpath 'count(/_2D/dicom_display_v1/*)' " + testkit::Quote(file), &count);
    // Seven modalities are in the set, but XA has no layout and so leaves no element.
    EXPECT_EQ(count, "6\n");
    std::string text;
    testkit::RunTool("xmllint --xpath 'string(/_2D/dicom_display_v1/CT/DEFAULT/dicom_rt)' " + testkit::Quote(file),
                     &text);
    std::string parsed;
    // The text ends with "/", so the piece after the last one is dropped. Fields 0, 3 and 7 are
    // tag, prefix and the always-show mark.
    const std::string script =
        "import sys\n"
        "records = sys.stdin.read().strip().split('/')[:-1]\n"
        "r = records[1].split(';')\n"
        "print(len(records), r[0], repr(r[3]), r[7])\n";
    std::ofstream(fs::path(PELIDOR_TEST_TMP) / "records.py") << script;
    // The text is an argument to printf and not its format, so percent signs in slot formats such
    // as %.2f pass through unchanged.
    testkit::RunTool("printf '%s' " + testkit::Quote(text) + " | /usr/bin/python3 " +
                         testkit::Quote(fs::path(PELIDOR_TEST_TMP) / "records.py"),
                     &parsed);
    // 0x00080081 is written in decimal as 524417. The quotes from repr show that the blank at the
    // end of the prefix survives.
    EXPECT_EQ(parsed, std::to_string(27) + " " + std::to_string(0x00080081) + " 'Inst: ' 1\n");

    CV2DProperties back;
    std::ifstream in(file);
    std::stringstream xml;
    xml << in.rdbuf();
    back.ReceivePropertyXML(ParseSection(xml.str()));
    // The count is checked first because a lost modality would otherwise be read through the
    // fall-back.
    ASSERT_EQ(back.GetCountOfModality4Demographic(), 6);
    for (int i = 0; i < 6; ++i) {
        const CString address = set.GetModality4Demographic(i)->m_name + L"/DEFAULT";
        for (UINT id : {corbant::kPropDicomDisplayLT, corbant::kPropDicomDisplayRT, corbant::kPropDicomDisplayLB}) {
            const CDcmFieldInfoArray want = Corner(set, id, address.GetString());
            const CDcmFieldInfoArray got = Corner(back, id, address.GetString());
            // Comparing whole records covers all nine fields of a slot at once.
            for (size_t k = 0; k < want.size(); ++k)
                EXPECT_EQ(NarrowText(got[k].GetDataString()), NarrowText(want[k].GetDataString()))
                    << NarrowText(address) << " " << id << " " << k;
        }
    }
}

TEST(OverlayDefinitions, HandEditedSectionsKeepWhatTheyCanAndNeverFail)
{
    // 28 records in one corner: the 28th is ignored, the rest and the next modality still read.
    std::string many;
    // The first 27 tags run from 0x00100010 to 0x0010002A. The 28th is 0x00100020, so if it
    // overwrote the last slot, the check of slot 26 would fail.
    for (int i = 0; i < 28; ++i)
        many += std::to_string(i == 27 ? 0x00100020 : 0x00100010 + i) + ";;;;;;;0;0/";
    const std::string xml = "<_2D><dicom_display_v1><MR><DEFAULT><dicom_lt>" + many +
                            "</dicom_lt></DEFAULT></MR><CT><DEFAULT><dicom_rt>abc;;x;/1048592</dicom_rt>"
                            "</DEFAULT></CT></dicom_display_v1></_2D>";
    CV2DProperties set;
    // Init is not called: a section with definitions supplies all the modalities, so the count is
    // 2 and no defaults are mixed in.
    set.ReceivePropertyXML(ParseSection(xml));
    ASSERT_EQ(set.GetCountOfModality4Demographic(), 2);
    const CDcmFieldInfoArray mr = Corner(set, corbant::kPropDicomDisplayLT, L"MR/DEFAULT");
    EXPECT_EQ(mr[26].m_tag, 0x00100010u + 26);
    // A non-numeric tag reads as a free slot; text after the last "/" is no record; a missing
    // corner stays empty.
    const CDcmFieldInfoArray ct = Corner(set, corbant::kPropDicomDisplayRT, L"CT/DEFAULT");
    EXPECT_EQ(ct[0].m_tag, 0u);
    EXPECT_EQ(ct[0].m_default, L"x");
    EXPECT_EQ(ct[1].m_tag, 0u);
    // CT has its own DEFAULT layout, so the fall-back does not apply and an absent corner reads as
    // free slots, not as that of DEFAULT/DEFAULT.
    EXPECT_EQ(Corner(set, corbant::kPropDicomDisplayLT, L"CT/DEFAULT")[0].m_tag, 0u);
    // A section without definitions takes the defaults.
    CV2DProperties plain;
    plain.ReceivePropertyXML(ParseSection("<_2D><display/></_2D>"));
    EXPECT_EQ(plain.GetCountOfModality4Demographic(), 6);
}

} // namespace overlaydefinitionstest
