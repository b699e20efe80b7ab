// Protocol files that are empty, cut short, not XML, incomplete or full of values no writer
// makes: the read answers 0, keeps what it read before the fault, and neither crashes nor
// allocates without bound.
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPXmlReader.h"

#include "ui/Rect.h"

#include <gtest/gtest.h>

namespace hpbadinputtest {

using namespace protocoltest;

// A small protocol as its writer stores it: a name, an image set, a screen, two display sets.
std::string StoredText()
{
    // The literals that the tests below search for must match what this protocol stores, so a
    // change here needs a look at each of them. The display set numbers are stored counting from
    // 1: set 1 appears as Index "1" with Display_Set_Number 2.
    CVHP protocol;
    protocol.SetHPKey(5);
    CString name(L"Kept name");
    protocol.SetValue(1001, &name, nullptr);
    protocol.GetDefinitionModule()->ResetImageSet(0);
    _HPSCREENDEFINITION screen;
    screen.SpatialPosition = RECT{0, 0, 100, 100};
    protocol.GetEnvironmentModule()->SetScreenDefinition(0, screen);
    protocol.GetEnvironmentModule()->SetNumberOfScreens(1);
    for (int d = 0; d < 2; ++d) {
        _HPDISPLAYSET set;
        set.DisplaySetNumber = d;
        set.ImageBoxes[0].Right = 50 * (d + 1);
        set.ImageBoxes[0].Bottom = 100;
        protocol.GetDisplayModule()->SetDisplaySet(d, set);
    }
    const auto file = Scratch("stored.xml");
    EXPECT_TRUE(WriteFile(protocol, file));
    return FileBytes(file);
}

// Every occurrence replaced, so that a renamed element keeps its end tag in step.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // A pattern that no longer occurs would leave the text unspoilt and the case would test
    // nothing, so this fails with the pattern named.
    EXPECT_NE(text.find(from), std::string::npos) << from;
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(HPBadInputTest, FilesThatAreNoProtocolReadAsNothing)
{
    const std::string stored = StoredText();
    // The explicit length 4 is needed because the bytes start with a zero, at which a plain C
    // string would end and repeat the empty case. The half file lacks its closing tags. The last
    // text is well-formed but has another root, and its UID of 3 would show in the key if it were
    // taken.
    const std::string cases[] = {"", stored.substr(0, stored.size() / 2), "not xml at all", std::string("\x00\xff\xfe<", 4),
                                 "<?xml version='1.0'?><Other_Root UID='3'/>"};
    for (const std::string& bytes : cases) {
        const auto file = Scratch("nothing.xml");
        WriteBytes(file, bytes);
        CVHP protocol;
        EXPECT_EQ(ReadFile(protocol, file), 0) << bytes.size();
        EXPECT_EQ(protocol.GetHPKey(), -1) << "untouched";
        EXPECT_EQ(protocol.GetDefinitionModule()->GetImageSetCount(), 0);
    }
}

TEST(HPBadInputTest, FaultsAnswerNoughtAndKeepWhatCameBefore)
{
    const std::string stored = StoredText();
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        // A plain function pointer, so the checks assigned to it must be lambdas without a
        // capture.
        bool (*kept)(CVHP&);
    };
    const auto nameKept = [](CVHP& p) { return p.GetDefinitionModule()->GetName() == L"Kept name"; };
    const auto imageSetKept = [](CVHP& p) { return p.GetDefinitionModule()->GetImageSetCount() == 1; };
    const auto firstSetKept = [](CVHP& p) { return p.GetDisplayModule()->GetDisplaySet(0) != nullptr; };
    const auto secondSetKept = [](CVHP& p) { return p.GetDisplayModule()->GetDisplaySet(1) != nullptr; };
    // Patterns that begin with the element name and end in ">" hit the start tag and the end tag
    // alike, so the file stays well-formed. Where an index is spoilt, the check looks at the other
    // display set: with "zero" in the first entry the second must still be there, so a bad entry
    // does not end the sequence. 4294967296 is 2^32, which would read as 0 if the upper bits were
    // just cut off.
    const Case cases[] = {
        {"no display module", "Display_Module_Attributes>", "Other_Module>", nameKept},
        {"no environment module", "Environment_Module_Attributes>", "Other_Module>", firstSetKept},
        {"no display sets", "Display_Sets_Sequence>", "Other_Sequence>", nameKept},
        {"no definition sequence", "<Hanging_Protocol_Definition_Sequence/>", "", nameKept},
        {"no source sequence", "<Source_HP_Sequence/>", "", imageSetKept},
        {"no image boxes", "Image_Boxes_Sequence>", "Other_Boxes>", nameKept},
        {"negative index", "<Item Index=\"1\"><Display_Set_Number>2", "<Item Index=\"-1\"><Display_Set_Number>2", firstSetKept},
        {"huge index", "<Item Index=\"1\"><Display_Set_Number>2", "<Item Index=\"99999999999\"><Display_Set_Number>2",
         firstSetKept},
        {"index not a number", "<Item Index=\"0\"><Display_Set_Number>1", "<Item Index=\"zero\"><Display_Set_Number>1",
         secondSetKept},
        {"number past 32 bits", "<Number_Of_Screens>1<", "<Number_Of_Screens>4294967296<", firstSetKept},
        {"key past 32 bits", "UID=\"5\"", "UID=\"-99999999999\"", nameKept},
        {"short rectangle", "(0.00,1.00),(1.00,0.00)</Display", "(0.5</Display", firstSetKept},
        {"long rectangle", "(0.00,1.00),(1.00,0.00)</Display", "(0.00,1.00),(1.00,0.00),(2,2)</Display", firstSetKept},
        {"negative rectangle", "(0.00,1.00),(1.00,0.00)</Display", "(-0.50,1.00),(1.00,-3.00)</Display", firstSetKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Scratch("fault.xml");
        WriteBytes(file, Replaced(stored, c.from, c.to));
        CVHP protocol;
        EXPECT_EQ(ReadFile(protocol, file), 0);
        EXPECT_TRUE(c.kept(protocol));
    }
    // The control: StoredText left this file behind, and its answer of 1 shows that the zeros
    // above come from the replacements alone.
    CVHP protocol;
    ASSERT_EQ(ReadFile(protocol, Scratch("stored.xml")), 1) << "the unspoilt file reads";
}

TEST(HPBadInputTest, MendedValuesAreTheStoredFormsDefaults)
{
    // Reads nothing itself. The check at the end shows that a fault stays with the reader that met
    // it.
    CVHPXmlReader reader;
    struct Case {
        const wchar_t* text;
        CRect rect;
        bool faulted;
    };
    // The first text gives left 0, top 100 - 100 = 0, right 50, bottom 100 - 0 = 100. In the
    // second, 0.505 is rounded up to 51. In the fifth, left -50 is held to 0 and bottom 400 to
    // 100. An empty text gives the same rectangle as a malformed one, and only the fault tells
    // them apart.
    for (const Case& c : {Case{L"(0.00,1.00),(0.50,0.00)", {0, 0, 50, 100}, false},
                          Case{L" ( 0.1 , 0.9 ) , ( 0.505 , 0 ) ", {10, 10, 51, 100}, false},
                          Case{L"", {0, 100, 0, 100}, false}, Case{L"(0.5", {0, 100, 0, 100}, true},
                          Case{L"(-0.50,1.00),(1.00,-3.00)", {0, 0, 100, 100}, true},
                          Case{L"(9999999999999999.0,1),(1,1)", {100, 0, 100, 0}, true},
                          Case{L"(a,b),(c,d)", {0, 100, 0, 100}, true}}) {
        // A new reader for each text, as the fault flag stays set once raised and would spoil the
        // later cases.
        CVHPXmlReader one;
        EXPECT_EQ(CRect(one.Rect(c.text)), c.rect) << Narrow(c.text);
        EXPECT_EQ(one.IsFaulted(), c.faulted) << Narrow(c.text);
    }
    struct Number {
        const wchar_t* text;
        int value;
        bool faulted;
    };
    // The lowest int still fits, while 2147483648 is one past the highest and reads 0, not the
    // nearest int. The text of 23 digits is too long even for 64 bits, so the range check must not
    // itself overflow.
    for (const Number& n : {Number{L" 42abc", 42, false}, Number{L"-2147483648", INT32_MIN, false},
                            Number{L"2147483648", 0, true}, Number{L"99999999999999999999999", 0, true},
                            Number{L"", 0, false}, Number{L"+7", 7, false}}) {
        CVHPXmlReader one;
        EXPECT_EQ(one.Number(n.text), n.value) << Narrow(n.text);
        EXPECT_EQ(one.IsFaulted(), n.faulted) << Narrow(n.text);
    }
    EXPECT_FALSE(reader.IsFaulted());
}

TEST(HPBadInputTest, AHugeScreenCountMakesNoHugeLayout)
{
    const auto file = Scratch("screens.xml");
    // This count fits in 32 bits, so it reads as a valid number and is kept as it stands; what
    // must stay small is the layout derived from it.
    WriteBytes(file, Replaced(StoredText(), "<Number_Of_Screens>1<", "<Number_Of_Screens>2000000000<"));
    CVHP protocol;
    ReadFile(protocol, file);
    EXPECT_EQ(protocol.GetEnvironmentModule()->GetNumberOfScreens(), 2000000000);
    EXPECT_LE(protocol.GetEnvironmentModule()->GetScreenLayout().GetLength(), 1);
    int box = 0;
    // Starts at a value other than the expected 0, so that the check shows GetValue has filled it
    // in.
    int screen = -1;
    protocol.GetValue(1213, &box, &screen);
    EXPECT_EQ(screen, 0);
}

} // namespace hpbadinputtest
