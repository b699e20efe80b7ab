// The records of a clinical XML document as the element tables lay them out, checked with
// xmllint and an lxml reading of the saved file.
#include "FeyrunTestKit.h"

#include "xmldata/VyxXMLChangeItem.h"
#include "xmldata/VyxXMLFile.h"
#include "xmldata/VyxXMLModification.h"
#include "xmldata/VyxXMLStatement.h"

#include "common/VyxName.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace fs = std::filesystem;
using feyruntest::Narrow;
using feyruntest::Wide;

namespace {

using Field = std::pair<std::string, std::string>;  // path below the root, value

// Sets every field of the four records, each to a text of its own; returns the paths and texts
// the saved document must hold.
std::vector<Field> FillRecords(VyxXMLFile& file)
{
    // Collects what is expected while the fields are being set, so that a value and its path
    // cannot drift apart.
    std::vector<Field> fields;
    // Writes one member and notes its path below the root in the same step. A path may end in an
    // attribute, such as Age/@Unit.
    const auto set = [&fields](_bstr_t& member, const std::string& path, const std::string& value) {
        member = _bstr_t(value.c_str());
        fields.emplace_back(path, value);
    };
    // Each part carries the tag of its record, so a patient name that ends up in the order or the
    // study shows as a wrong text. The full name has a space in it and thus differs from a plain
    // joining of tag and part.
    const auto setName = [&set](VyxXMLName& name, const std::string& path, const std::string& tag) {
        set(name.Full, path + "/Full", tag + " Full");
        set(name.Family, path + "/Family", tag + "Family");
        set(name.Given, path + "/Given", tag + "Given");
        set(name.Middle, path + "/Middle", tag + "Middle");
        set(name.Prefix, path + "/Prefix", tag + "Prefix");
        set(name.Suffix, path + "/Suffix", tag + "Suffix");
    };
    file.m_DocInfo.InstitutionName = _bstr_t(L"North Clinic");
    fields.emplace_back("DocumentInfo/InstitutionName", "North Clinic");
    file.m_DocInfo.MatchingUID = _bstr_t(L"1.2.3.4");
    fields.emplace_back("DocumentInfo/MatchingUID", "1.2.3.4");
    // These three are not set here. They are the values a new document has by itself, and the
    // saved file must hold them too.
    fields.emplace_back("DocumentInfo/ID", "UNKNOWN");
    fields.emplace_back("DocumentInfo/Type", "NA");
    fields.emplace_back("DocumentInfo/Version", "0.0.0.0");

    // The units are attributes of the element that holds the number, so element and attribute are
    // checked as two separate fields.
    VyxXMLPatientInfo& p = file.m_PatientInfo;
    set(p.ID, "PatientInfo/ID", "P-100");
    setName(p.Name, "PatientInfo/Name", "Pat");
    set(p.BirthDate, "PatientInfo/BirthDate", "19700102");
    set(p.Gender, "PatientInfo/Gender", "female");
    fields.emplace_back("PatientInfo/Gender/@code", "F");  // no code given: derived from the text
    set(p.Age, "PatientInfo/Age", "56");
    set(p.AgeUnit, "PatientInfo/Age/@Unit", "Y");
    set(p.Race, "PatientInfo/Race", "Other");
    set(p.Height, "PatientInfo/Height", "170.5");
    set(p.HeightUnit, "PatientInfo/Height/@Unit", "cm");
    set(p.Weight, "PatientInfo/Weight", "61");
    set(p.WeightUnit, "PatientInfo/Weight/@Unit", "kg");
    set(p.BackupID, "PatientInfo/BackupID", "B-7");

    // The comment of this record contains an ampersand and angle brackets, which must be escaped
    // on writing and come back unchanged on reading.
    VyxXMLOrderInfo& o = file.m_OrderInfo;
    set(o.ID, "OrderInfo/ID", "O-5");
    set(o.Date, "OrderInfo/Date", "20261201");
    set(o.Time, "OrderInfo/Time", "081500");
    set(o.Department, "OrderInfo/Department", "Cardiology");
    set(o.RoomNumber, "OrderInfo/RoomNumber", "R12");
    setName(o.AuthorName, "OrderInfo/AuthorName", "Ord");
    set(o.Comment, "OrderInfo/Comment", "fasting & rested <ok>");

    // Department and room each exist as a text and as a code attribute on the same element. Their
    // values differ, so that swapping the two would be noticed.
    VyxXMLStudyInfo& s = file.m_StudyInfo;
    set(s.ID, "StudyInfo/ID", "S-9");
    set(s.Date, "StudyInfo/Date", "20261202");
    set(s.Time, "StudyInfo/Time", "091000");
    set(s.ExamCode, "StudyInfo/ExamCode", "ECG12");
    set(s.DeptCode, "StudyInfo/Department/@code", "CAR");
    set(s.Department, "StudyInfo/Department", "Cardiology Lab");
    set(s.RoomCode, "StudyInfo/RoomNumber/@code", "L2");
    set(s.RoomNumber, "StudyInfo/RoomNumber", "Lab 2");
    setName(s.AuthorName, "StudyInfo/AuthorName", "Stu");
    set(s.DeviceInfo.Vendor, "StudyInfo/DeviceInfo/Vendor", "Acme");
    set(s.DeviceInfo.Model, "StudyInfo/DeviceInfo/Model", "Q-3");
    set(s.DeviceInfo.Modality, "StudyInfo/DeviceInfo/Modality", "ECG");
    set(s.DeviceInfo.Code, "StudyInfo/DeviceInfo/Code", "D1");
    set(s.DeviceInfo.SerialNo, "StudyInfo/DeviceInfo/SerialNo", "SN-42");
    // The order of the calls decides the position: the first question becomes Extra[1], the second
    // Extra[2].
    s.ExtraQuestions.AddQuestion(L"Smoker", L"No");
    s.ExtraQuestions.AddQuestion(L"Pacemaker", L"Yes");
    fields.emplace_back("StudyInfo/ExtraQuestions/Extra[1]/Question", "Smoker");
    fields.emplace_back("StudyInfo/ExtraQuestions/Extra[1]/Answer", "No");
    fields.emplace_back("StudyInfo/ExtraQuestions/Extra[2]/Question", "Pacemaker");
    fields.emplace_back("StudyInfo/ExtraQuestions/Extra[2]/Answer", "Yes");
    set(s.Status, "StudyInfo/Status", "DONE");
    set(s.Comment, "StudyInfo/Comment", "sinus rhythm");
    set(s.StudyInstanceUID, "StudyInfo/StudyInstanceUID", "1.2.840.1");
    return fields;
}

// Turns text into a Python literal in single quotes. Line breaks pass through unchanged, so the
// text has to be a single line.
std::string PyText(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        // A quote would end the literal early and a backslash would start an escape, so both get a
        // backslash in front: a'b becomes 'a\'b'.
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// The lxml oracle: every field at its path, every modification's item fields, each once.
std::string Oracle(const fs::path& file, const std::vector<Field>& fields, VyxXMLFile& doc)
{
    // The function one demands exactly one node for a path, so a missing and a doubled element
    // both count as errors. For an attribute lxml returns a string, for an element a node whose
    // text is None when empty, which is treated as empty text. Mismatches are gathered in bad
    // instead of stopping at the first.
    std::string script = "from lxml import etree\nimport re, sys\n"
                         "root = etree.parse(" + PyText(file.string()) + ").getroot()\n"
                         "bad = []\nassert root.tag == 'TESSARIN_VYX', root.tag\n"
                         "def one(path, want):\n"
                         "    got = root.xpath(path)\n"
                         "    if len(got) != 1: bad.append('%s: %d nodes' % (path, len(got))); return\n"
                         "    g = got[0] if isinstance(got[0], str) else (got[0].text or '')\n"
                         "    if g != want: bad.append('%s: %r != %r' % (path, g, want))\n";
    for (const auto& [path, value] : fields)
        script += "one(" + PyText(path) + ", " + PyText(value) + ")\n";
    // The number of modifications is taken from the object in memory, so the script compares the
    // saved list with what the program believes it holds.
    script += "mods = root.xpath('Modifications/Modification')\n"
              "if len(mods) != " + std::to_string(doc.GetHistoryCount()) + ": bad.append('mods %d' % len(mods))\n";
    for (int m = 0; m < doc.GetHistoryCount(); ++m) {
        const VyxXMLModification* mod = doc.m_History.GetModification(m);
        // XPath counts from one: the modification with index 0 is Modification[1]. The same shift
        // applies to the items below.
        const std::string at = "Modifications/Modification[" + std::to_string(m + 1) + "]";
        script += "one(" + PyText(at + "/UID") + ", " + PyText(Narrow(mod->UID)) + ")\n";
        script += "one(" + PyText(at + "/UserID") + ", " + PyText(Narrow(mod->UserID)) + ")\n";
        script += "one(" + PyText(at + "/UserName") + ", " + PyText(Narrow(mod->UserName)) + ")\n";
        script += "one(" + PyText(at + "/Date") + ", " + PyText(Narrow(mod->Date)) + ")\n";
        script += "one(" + PyText(at + "/Time") + ", " + PyText(Narrow(mod->Time)) + ")\n";
        // The comparison above shows only that file and memory agree. This one also fixes the
        // form, four, two and two digits with hyphens, such as 2026-12-01. The doubled backslashes
        // are for C++, and Python sees \d.
        script += "if not re.fullmatch(r'\\d{4}-\\d{2}-\\d{2}', root.xpath(" + PyText(at + "/Date") +
                  ")[0].text): bad.append('date form')\n";
        script += "if not re.fullmatch(r'\\d{2}:\\d{2}:\\d{2}', root.xpath(" + PyText(at + "/Time") +
                  ")[0].text): bad.append('time form')\n";
        script += "if len(root.xpath(" + PyText(at + "/Changes/Item") + ")) != " + std::to_string(mod->GetCount()) +
                  ": bad.append('items')\n";
        // Indexed by ValueType, so the order must follow the numbers of the type constants, and an
        // item's type must lie between 0 and 2.
        static const char* const words[] = {"STRING", "NAME", "STATEMENT"};
        for (int i = 0; i < mod->GetCount(); ++i) {
            const VyxXMLChangeItem* item = mod->GetChange(i);
            const std::string it = at + "/Changes/Item[" + std::to_string(i + 1) + "]";
            script += "one(" + PyText(it + "/Code") + ", " + PyText(Narrow(item->Code)) + ")\n";
            script += "one(" + PyText(it + "/Node") + ", " + PyText(Narrow(item->Node)) + ")\n";
            script += "one(" + PyText(it + "/Attribute") + ", " + PyText(Narrow(item->Attribute)) + ")\n";
            script += "one(" + PyText(it + "/ValueType") + ", " + PyText(words[item->ValueType]) + ")\n";
            // Old and new values are compared in their encoded form, so a name is one text with
            // carets here.
            script += "one(" + PyText(it + "/OldValue") + ", " + PyText(Narrow(item->OldValue)) + ")\n";
            script += "one(" + PyText(it + "/NewValue") + ", " + PyText(Narrow(item->NewValue)) + ")\n";
        }
    }
    // Prints one line per mismatch or the single word OK, so a failed comparison in the test shows
    // every difference at once.
    script += "print('\\n'.join(bad) if bad else 'OK')\n";
    return feyruntest::Python(file.parent_path(), script);
}

} // namespace

// Saves the filled document, then commits a modification and saves to the same path again. The
// fields are checked in the second file, where they must still have the values from before the
// modification.
TEST(FeyrunRecords, SavedDocumentHoldsEveryFieldAtItsPath)
{
    const fs::path dir = feyruntest::Scratch("records_every_field");
    const fs::path path = dir / "doc.xml";
    VyxXMLFile file;
    ASSERT_TRUE(file.New());
    const std::vector<Field> fields = FillRecords(file);
    ASSERT_TRUE(file.SaveAs(Wide(path)));

    // One modification of each value type, so that the list has every item field.
    ASSERT_TRUE(file.BeginModify(L"MOD-1", L"u17", L"Dr Lee"));
    // The return values run 0, 1, 2 because all three items belong to one modification. They are
    // indexes and have nothing to do with the item codes.
    EXPECT_EQ(file.AddChangeItem(L"PI001", L"PatientInfo/ID", L"", VYXXML_VTYPE_STRING, L"P-200"), 0);
    VyxXMLName name;
    name.Family = L"Berg";
    name.Given = L"Anna";
    EXPECT_EQ(file.AddChangeItemName(L"PI002", L"PatientInfo/Name", name), 1);
    // With an attribute named, the change is aimed at the code of the Gender element and not at
    // its text.
    EXPECT_EQ(file.AddChangeItem(L"PI003", L"PatientInfo/Gender", L"code", VYXXML_VTYPE_STRING, L"M"), 2);
    ASSERT_TRUE(file.CommitModify());
    ASSERT_TRUE(file.SaveAs(Wide(path)));

    std::string lint;
    // The output of xmllint goes into lint, so a failure shows the parser's own message.
    EXPECT_EQ(feyruntest::XmlLint(path, &lint), 0) << lint;
    EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/PatientInfo/Gender/@code)"), "F");
    EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/StudyInfo/DeviceInfo/SerialNo)"), "SN-42");
    EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/OrderInfo/Comment)"), "fasting & rested <ok>");
    // The old name appears with all six parts in encoding order, each with its tag, so a swapped
    // pair would be seen.
    EXPECT_EQ(feyruntest::XPath(path, "string(//Modification[1]/Changes/Item[2]/OldValue)"),
              "Pat Full^PatFamily^PatGiven^PatMiddle^PatPrefix^PatSuffix");
    // The code was never set by the test. The old value is the one derived from the text female.
    EXPECT_EQ(feyruntest::XPath(path, "string(//Modification[1]/Changes/Item[3]/OldValue)"), "F");
    // Covers the changed fields too: PatientInfo/ID must still read P-100, while P-200 stands only
    // as the new value in the list.
    for (const auto& [field, value] : fields)
        EXPECT_EQ(feyruntest::XPath(path, "string(/TESSARIN_VYX/" + field + ")"), value) << field;
    // Repeats the check with a second, independent parser, and adds the items of the history and
    // the rule that each path occurs once.
    EXPECT_EQ(Oracle(path, fields, file), "OK");
}

TEST(FeyrunRecords, GenderCodes)
{
    struct Case {
        const wchar_t* gender;
        const wchar_t* code;
        const wchar_t* derived;
    };
    // A valid one-letter code wins over the text and is put in upper case: female with m gives M.
    // An unknown letter (X) or a longer code (FF) is ignored and the text decides. The text is
    // read without regard to case or leading spaces, and text that is neither male nor female
    // gives U.
    const Case cases[] = {
        {L"female", L"", L"F"}, {L"  Male", L"", L"M"}, {L"other", L"", L"U"}, {L"", L"", L"U"},
        {L"female", L"m", L"M"}, {L"male", L"u", L"U"}, {L"male", L"X", L"M"}, {L"female", L"FF", L"F"},
    };
    for (const Case& c : cases) {
        _bstr_t gender(c.gender);
        _bstr_t code(c.code);
        // The second argument is both input and output: it brings in the given code and takes the
        // result, which is why each case starts from fresh strings.
        VyxXMLPatientInfo::GetGenderCode(gender, code);
        EXPECT_EQ(Narrow(code), Narrow(CString(c.derived))) << Narrow(CString(c.gender)) << "/" << Narrow(CString(c.code));
    }

    // A stored one-letter code is read and written back as it stands, even in lower case.
    const fs::path dir = feyruntest::Scratch("gender_codes");
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<PatientInfo><Gender code=\"m\">male</Gender></PatientInfo>"));
    VyxXMLPatientInfo patient;
    ASSERT_TRUE(patient.ReadFromXML(xml, xml.GetNode2(L"PatientInfo", 0)));
    EXPECT_EQ(Narrow(patient.GenderCode), "m");
    // Writes to the node it was read from. The upper-casing of GetGenderCode must not touch a code
    // that came from a document, or saving alone would alter it.
    ASSERT_TRUE(patient.WriteToXML(xml, xml.GetNode2(L"PatientInfo", 0)));
    ASSERT_TRUE(xml.SaveAs(Wide(dir / "p.xml")));
    EXPECT_EQ(feyruntest::XPath(dir / "p.xml", "string(/PatientInfo/Gender/@code)"), "m");
}

TEST(FeyrunRecords, ComposedNames)
{
    VyxXMLName name;
    // With no part set, the result is empty text, without a stray separator.
    EXPECT_EQ(Narrow(name.GetFullName(VYX_NAME_GIVEN_FIRST, 1)), "");
    name.Given = L"Anna";
    name.Family = L"Berg";
    // The full name is still empty here, so the result is put together from the parts, even though
    // the last argument asks for the full name first.
    EXPECT_EQ(Narrow(name.GetFullName(VYX_NAME_GIVEN_FIRST, 1)), "Anna Berg");
    EXPECT_EQ(Narrow(name.GetFullName(VYX_NAME_FAMILY_FIRST, 1)), "Berg Anna");
    name.Full = L"A. Berg";
    // With 1 as the last argument a stored full name takes precedence over the parts. With 0 the
    // parts are used although a full name exists.
    EXPECT_EQ(Narrow(name.GetFullName(VYX_NAME_GIVEN_FIRST, 1)), "A. Berg");
    EXPECT_EQ(Narrow(name.GetFullName(VYX_NAME_GIVEN_FIRST, 0)), "Anna Berg");
    // A style outside the enumeration composes nothing, so the stored full name is returned.
    EXPECT_EQ(Narrow(name.GetFullName(static_cast<VYX_NAME_STYLE>(7), 0)), "A. Berg");
    VyxXMLName onlyFull;
    onlyFull.Full = L"Kim Full";
    // Without any parts there is nothing to compose, and the full name serves as the fallback in
    // both orders, even with 0.
    EXPECT_EQ(Narrow(onlyFull.GetFullName(VYX_NAME_GIVEN_FIRST, 0)), "Kim Full");
    EXPECT_EQ(Narrow(onlyFull.GetFullName(VYX_NAME_FAMILY_FIRST, 0)), "Kim Full");

    // To and from the common name record.
    VyxName common;
    common.SetName(L"Dr", L"Anna", L"", L"Berg", L"Jr");
    VyxXMLName fromCommon;
    fromCommon = common;
    // Assignment composes a full name in the order prefix, family, given, suffix. The empty part
    // is left out without a double space.
    EXPECT_EQ(Narrow(fromCommon.Full), "Dr Berg Anna Jr");
    EXPECT_EQ(Narrow(fromCommon.Prefix), "Dr");
    EXPECT_EQ(Narrow(fromCommon.Suffix), "Jr");
    VyxName back;
    fromCommon.ToVyxName(back);
    // The common record is read by index: 1 is the given name and 3 the family name. Index 7 gives
    // empty text and no error.
    EXPECT_EQ(Narrow(back.GetName(1)), "Anna");
    EXPECT_EQ(Narrow(back.GetName(3)), "Berg");
    EXPECT_EQ(Narrow(back.GetName(7)), "");
}

TEST(FeyrunRecords, ListsAndValueCodes)
{
    const fs::path dir = feyruntest::Scratch("lists");
    VyxXml xml;
    ASSERT_TRUE(xml.Load2(L"<R><StudyInfo/><Diag/></R>"));
    VyxXMLStatement list;
    // Of the three statements added, two are empty. Just the one with text ends up as an element,
    // as the count of 1 below shows.
    list.AddStatement(L"");
    list.AddStatement(L"Sinus rhythm");
    list.AddStatement(L"");
    ASSERT_TRUE(list.WriteToXML(xml, xml.GetNode2(L"R/Diag", 0)));

    // No DeviceInfo read leaves the device empty; the writer makes the element with its children.
    VyxXMLStudyInfo study;
    // Clears the record before reading, so that an empty vendor afterwards can only mean that
    // nothing was read for it.
    study.Clear();
    ASSERT_TRUE(study.ReadFromXML(xml, xml.GetNode2(L"R/StudyInfo", 0)));
    EXPECT_EQ(Narrow(study.DeviceInfo.Vendor), "");
    // The StudyInfo element was empty when read. Writing adds DeviceInfo with all five children
    // even though none has a value.
    ASSERT_TRUE(study.WriteToXML(xml, xml.GetNode2(L"R/StudyInfo", 0)));
    ASSERT_TRUE(xml.SaveAs(Wide(dir / "l.xml")));
    EXPECT_EQ(feyruntest::XPath(dir / "l.xml", "count(/R/Diag/Statement)"), "1");
    EXPECT_EQ(feyruntest::XPath(dir / "l.xml", "count(/R/StudyInfo/DeviceInfo/*)"), "5");
    // Looks at text directly inside DeviceInfo, not in its children, so the element must be a pure
    // container.
    EXPECT_EQ(feyruntest::XPath(dir / "l.xml", "string(/R/StudyInfo/DeviceInfo/text())"), "");

    // New is not called here: the values are taken from the fields of the object and no document
    // is needed.
    VyxXMLFile file;
    file.m_PatientInfo.Name.Given = L"Anna";
    file.m_PatientInfo.Name.Family = L"Berg";
    // Starts with some text, so that an empty result shows that the call really overwrote it.
    _bstr_t out(L"x");
    // The return value separates two cases that look alike in the text: 1 with empty text is a
    // value that exists but is not filled in, and 0 is a code for which there is no value.
    EXPECT_EQ(file.GetValue(315, out), 1);
    EXPECT_EQ(Narrow(out), "");
    EXPECT_EQ(file.GetValue(300, out), 0);
    EXPECT_EQ(Narrow(out), "");
    // The full name is empty, so this value is composed from the two parts, given name first.
    EXPECT_EQ(file.GetValue(102, out), 1);
    EXPECT_EQ(Narrow(out), "Anna Berg");
    EXPECT_EQ(file.GetValueEx(1, 5, out), 1);
    EXPECT_EQ(Narrow(out), "UNKNOWN");
}
