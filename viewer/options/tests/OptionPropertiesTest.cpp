// The "OPTION" set: values by option id, its defaults, the OPTION element it reads from the
// viewer configuration (with GUI_Option's fonts and message time) and the element it writes,
// checked with xmllint.
#include "viewer/options/VOptionProperties.h"

#include "api/annotation/AnnotateRecords.h"
#include "api/config/DemographicFontInfo.h"
#include "api/host/ObjectIds.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace optionpropertiestest {

using namespace viewertesthost;

// Each character becomes one char, which is enough for the ASCII texts compared here.
std::string Narrow(const CString& text)
{
    return std::string(text.GetString(), text.GetString() + text.GetLength());
}

// A host with a study list and a viewer configuration holding the given OPTION and GUI_Option.
struct Host {
    explicit Host(const std::wstring& option, const std::wstring& gui = L"")
    {
        // OPTION stands directly under the root, while GUI_Option belongs inside General; the set
        // reads from both places.
        const std::wstring text = L"<viewer_config>" + option + L"<General>" + gui + L"</General></viewer_config>";
        EXPECT_TRUE(settings.Load(text.c_str()));
        // Both objects are registered before a test calls Init, which reads the settings and
        // reports the message time to the study list.
        host.Global(corbant::kGlobalSettingManager, &settings);
        host.Global(corbant::kGlobalStudyListModule, &studyList);
    }
    // Keeps only the message time messages, in the order they were sent, so tests can check both
    // their number and their values.
    std::vector<int> Durations() const
    {
        std::vector<int> values;
        for (const auto& message : studyList.messages)
            if (message.id == CVOptionProperties::kMsgMessageDuration)
                values.push_back(message.value);
        return values;
    }
    ScopedHost host;
    StudyListFake studyList;
    SettingManagerFake settings{Scratch("option-settings.xml")};
};

_ANNOTATE_PROPERTY_LINE Line(CVOptionProperties& set, UINT id)
{
    _ANNOTATE_PROPERTY_LINE line;
    // None of the expected results is -7, so a field that GetProperty leaves unset fails the
    // comparison.
    line.colour = line.width = line.style = -7;
    // The set answers 2 for an id it handled and 0 for one it did not. The value passes through an
    // untyped pointer, so the variable's type has to match the id.
    EXPECT_EQ(set.GetProperty(id, &line, nullptr), 2) << id;
    return line;
}

// The set written into a new OPTION element, as a document for xmllint.
IXMLDOMDocumentPtr Written(CVOptionProperties& set)
{
    IXMLDOMNodePtr option = CreateXMLDocument(L"OPTION", FALSE);
    EXPECT_EQ(set.WritePropertyXML(option), 2);
    // Returns the whole document and not just the element, so the XPath expressions can start at
    // //OPTION.
    return GetOwnerDocument(option);
}

TEST(OptionPropertiesTest, DefaultsAreAnsweredAndWrittenInTheStoredForms)
{
    ScopedHost host;
    CVOptionProperties set;
    // Needs no settings and no study list: the defaults come from the set alone.
    EXPECT_EQ(set.InitDefaultProperties(), 2);
    _ANNOTATE_PROPERTY_FONT font;
    ASSERT_EQ(set.GetProperty(12007, &font, nullptr), 2);
    EXPECT_EQ(Narrow(font.faceName), "Tahoma");
    EXPECT_EQ(font.size, 20);
    EXPECT_EQ(font.colour, 0xFFFFFF);
    ASSERT_EQ(set.GetProperty(12123, &font, nullptr), 2);
    EXPECT_EQ(Narrow(font.faceName), "Tahoma Bold");
    EXPECT_EQ(font.size, 24);
    EXPECT_EQ(font.colour, 0);
    _DEMOGRAPHIC_FONTINFO prior;
    ASSERT_EQ(set.GetProperty(12121, &prior, nullptr), 2);
    EXPECT_EQ(prior.Colour, 0x808080);
    EXPECT_EQ(prior.Italic, 1);
    double zoom = 0;
    ASSERT_EQ(set.GetProperty(12028, &zoom, nullptr), 2);
    EXPECT_EQ(zoom, 2.0);

    IXMLDOMDocumentPtr document = Written(set);
    EXPECT_TRUE(WellFormed(document));
    // Colours are written in decimal: 0xFFFFFF becomes 16777215, and 0x50FFFF becomes 5308415. A
    // font is written as colour, size, face, bold and italic, separated by slashes. The "l" after
    // the zoom offset is part of the stored form and has to stay.
    const struct {
        const char* xpath;
        const char* text;
    } cases[] = {
        {"string(//OPTION/Annotation/@Text)", "16777215/20/Tahoma/0/0"},
        {"string(//OPTION/Annotation/@Point)", "16777215/1/0"},
        {"string(//OPTION/Annotation/@Line2D)", "5308415/1/0"},
        {"string(//OPTION/Annotation/@Fill)", "8421504/1"},
        {"string(//OPTION/Annotation/@Box)", "16711935/65535/0/1"},
        {"string(//OPTION/Screen/@Crop)", "1149677"},
        {"string(//OPTION/Screen/@VOI)", "16737380"},
        {"string(//OPTION/Screen/@Demographic)", "4227200"},
        {"string(//OPTION/Screen/@AutoCine)", "1"},
        {"string(//OPTION/MagicGlass/@GlassSize)", "200"},
        {"string(//OPTION/MagicGlass/@ZoomOffset)", "2.000000l"},
        {"string(//OPTION/FilePath/@MeasureCVS)", "*.csv"},
        {"string(//OPTION/DefaultTool/@Tool)", "0"},
        {"count(//OPTION/SaveOption/@*)", "2"},
        {"count(//OPTION/*)", "20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XPath(document, c.xpath), c.text) << c.xpath;
}

TEST(OptionPropertiesTest, TheConfigurationIsReadAndWrittenBackUnchanged)
{
    const std::wstring longFace(300, L'F');
    Host host(L"<OPTION><Annotation Point='255/3/2' Text='255/12/Arial/1/0' Arrow2D='255/3/12/5' Line2D='abc'"
              L" Line3D='1/2' Arrow3D=''/>"
              L"<Measurement Text='1/2/" + longFace + L"/1/1' Point=' -5/x/1'/>"
              L"<MagicGlass GlassSize='300' ZoomOffset='1.500000l'/><DefaultTool Tool='2'/>"
              L"<Screen VOI='12abc' AutoCine='0'/><FilePath MeasureCVS='/tmp/a b.csv'/></OPTION>",
              L"<GUI_Option><Message_Display_Duration>0.5 sec</Message_Display_Duration>"
              L"<Demographic_Font_Face>Arial</Demographic_Font_Face><Demographic_Font_Size>20</Demographic_Font_Size>"
              L"<Demographic_Prior_Font_Italic></Demographic_Prior_Font_Italic>"
              L"<Opened_Exam_Font_Size></Opened_Exam_Font_Size></GUI_Option>");
    CVOptionProperties set;
    EXPECT_EQ(set.Init(), 2);
    // Init sends the time once, converted from "0.5 sec" to 500 milliseconds.
    EXPECT_EQ(host.Durations(), (std::vector<int>{500}));

    // A field that is present but has no digits is 0, while a field that is missing gets its
    // default. So 'abc' gives colour 0 but width 1, and the "x" in ' -5/x/1' gives width 0. In
    // '255/3/12/5' the last field is "12/5", whose number ends at the slash: 12.
    const struct {
        UINT id;
        int colour, width, style;
    } lines[] = {
        {12001, 255, 3, 2},
        {12003, 255, 3, 12},       // the last field is the rest of the text
        {12005, 0, 1, 0},          // no digits: 0, the missing fields their defaults
        {12006, 1, 2, 0},          // too few fields: the default style
        {12004, 0xFFFF00, 1, 0},   // empty text: as missing
        {12002, -5, 0, 1},         // white space and a sign before the digits
        {12008, 0x50FFFF, 1, 0},   // missing attribute
    };
    for (const auto& c : lines) {
        const _ANNOTATE_PROPERTY_LINE line = Line(set, c.id);
        EXPECT_EQ(line.colour, c.colour) << c.id;
        EXPECT_EQ(line.width, c.width) << c.id;
        EXPECT_EQ(line.style, c.style) << c.id;
    }
    _ANNOTATE_PROPERTY_FONT font;
    ASSERT_EQ(set.GetProperty(12007, &font, nullptr), 2);
    EXPECT_EQ(font.colour, 255);
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(Narrow(font.faceName), "Arial");
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(font.italic, 0);
    ASSERT_EQ(set.GetProperty(12016, &font, nullptr), 2);
    EXPECT_EQ(font.faceName.GetLength(), 300);
    ASSERT_EQ(set.GetProperty(12123, &font, nullptr), 2);
    EXPECT_EQ(font.size, 0);  // an empty size is 0
    _DEMOGRAPHIC_FONTINFO demographic;
    ASSERT_EQ(set.GetProperty(12120, &demographic, nullptr), 2);
    EXPECT_EQ(Narrow(demographic.Face), "Arial");
    EXPECT_EQ(demographic.Size, 20);
    // GUI_Option gives no colour for this font, so the default stays while face and size are
    // replaced.
    EXPECT_EQ(demographic.Colour, 0xC0C0C0);
    ASSERT_EQ(set.GetProperty(12121, &demographic, nullptr), 2);
    EXPECT_EQ(demographic.Italic, 1);  // an empty italic flag keeps the prior font's default

    int value = 0;
    int tool = 0;
    EXPECT_EQ(set.GetProperty(12027, &value, nullptr), 2);
    EXPECT_EQ(value, 300);
    // This id fills two outputs: the stored value 2 and the tool id it stands for, 10139.
    EXPECT_EQ(set.GetProperty(12132, &value, &tool), 2);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(tool, 10139);
    EXPECT_EQ(set.GetProperty(12090, &value, nullptr), 2);
    // '12abc' is read up to the first character that is not a digit.
    EXPECT_EQ(value, 12);
    EXPECT_EQ(set.GetProperty(12030, &value, nullptr), 2);
    EXPECT_EQ(value, 0);
    double zoom = 0;
    EXPECT_EQ(set.GetProperty(12028, &zoom, nullptr), 2);
    EXPECT_EQ(zoom, 1.5);
    // The message time is a float in seconds, whereas the zoom offset above is a double.
    float seconds = 0;
    EXPECT_EQ(set.GetProperty(12038, &seconds, nullptr), 2);
    EXPECT_EQ(seconds, 0.5f);
    CString path;
    EXPECT_EQ(set.GetProperty(12124, &path, nullptr), 2);
    EXPECT_EQ(Narrow(path), "/tmp/a b.csv");

    IXMLDOMDocumentPtr document = Written(set);
    EXPECT_TRUE(WellFormed(document));
    EXPECT_EQ(XPath(document, "string(//OPTION/Annotation/@Point)"), "255/3/2");
    EXPECT_EQ(XPath(document, "string(//OPTION/MagicGlass/@ZoomOffset)"), "1.500000l");
    EXPECT_EQ(XPath(document, "string(//OPTION/DefaultTool/@Tool)"), "2");

    // What was written reads back to the same values, and so writes the same text again.
    CVOptionProperties again;
    // Reads the element directly, without Init, so everything the second set knows comes from the
    // written document.
    EXPECT_EQ(again.ReceivePropertyXML(document->GetdocumentElement()), 2);
    // Compares the first writing with the second, not with the input: damaged fields such as 'abc'
    // have been put into complete form by then, and from there on the text must no longer change.
    EXPECT_EQ(Narrow(Written(again)->Getxml()), Narrow(document->Getxml()));
}

TEST(OptionPropertiesTest, ASecondReadReplacesTheFirst)
{
    Host host(L"");
    CVOptionProperties set;
    EXPECT_EQ(set.Init(), 2);  // no OPTION: defaults, no message to the study list
    EXPECT_TRUE(host.Durations().empty());
    EXPECT_EQ(Line(set, 12001).colour, 0xFFFFFF);
    // The second element leaves out DefaultTool, so reading it shows whether the 1 from the first
    // read would linger.
    IXMLDOMDocumentPtr first = Parse(L"<OPTION><Annotation Point='255/3/2'/><DefaultTool Tool='1'/></OPTION>");
    IXMLDOMDocumentPtr second = Parse(L"<OPTION><Annotation Point='1/1/1'/></OPTION>");
    set.ReceivePropertyXML(first->GetdocumentElement());
    EXPECT_EQ(Line(set, 12001).colour, 255);
    set.ReceivePropertyXML(second->GetdocumentElement());
    EXPECT_EQ(Line(set, 12001).colour, 1);
    // Starts at -1, so the expected 0 can only have been written by GetProperty.
    int value = -1;
    int tool = 0;
    set.GetProperty(12132, &value, &tool);
    // Back at the default: each read starts afresh, and an attribute that is absent does not keep
    // its former value.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tool, 10101);
    // Without GUI_Option the study list still hears the message time kept.
    EXPECT_EQ(host.Durations(), (std::vector<int>{1000, 1000}));
}

TEST(OptionPropertiesTest, ValuesAreTakenAndGivenByOptionId)
{
    Host host(L"");
    CVOptionProperties set;
    // The default tool's value maps to a tool id.
    const int tools[][2] = {{0, 10101}, {1, 10103}, {2, 10139}, {5, 10101}, {-1, 10101}};
    for (const auto& c : tools) {
        // Values without a tool of their own, 5 and -1, are kept as given but answer 10101, the
        // same tool id as 0.
        int tool = c[0];
        EXPECT_EQ(set.SetProperty(12132, &tool, nullptr), 2);
        int value = 0;
        int id = 0;
        // Without a second pointer only the value is given; the tool id is optional.
        EXPECT_EQ(set.GetProperty(12132, &value, nullptr), 2);
        EXPECT_EQ(value, c[0]);
        EXPECT_EQ(set.GetProperty(12132, &value, &id), 2);
        EXPECT_EQ(id, c[1]) << c[0];
    }
    // The message time reaches the study list in whole milliseconds.
    for (float seconds : {0.5f, 2.9999f, 0.0f})
        EXPECT_EQ(set.SetProperty(12038, &seconds, nullptr), 2);
    // The fraction is cut off, not rounded: 2.9999 seconds is 2999.9 milliseconds and is sent as
    // 2999.
    EXPECT_EQ(host.Durations(), (std::vector<int>{500, 2999, 0}));

    // Ids the set does not know leave the output alone.
    for (UINT id : {12021u, 12036u, 12037u, 0u, 99999u}) {
        // The same 42 goes through both calls, so an unknown id must neither write an output nor
        // take a value.
        int value = 42;
        EXPECT_EQ(set.GetProperty(id, &value, nullptr), 0) << id;
        EXPECT_EQ(set.SetProperty(id, &value, nullptr), 0) << id;
        EXPECT_EQ(value, 42);
    }
    // Before any records exist a record id answers 0 untouched; a value set is kept.
    _ANNOTATE_PROPERTY_TEXTBOX box;
    box.borderColour = 77;
    EXPECT_EQ(set.GetProperty(12019, &box, nullptr), 0);
    EXPECT_EQ(box.borderColour, 77);
    // Cleared, so that the values set below do not mix with the 77 used for the untouched check.
    box = _ANNOTATE_PROPERTY_TEXTBOX{};
    box.boxShown = 1;
    box.noFill = 0;
    box.borderColour = 11;
    box.backgroundColour = 22;
    EXPECT_EQ(set.SetProperty(12019, &box, nullptr), 2);
    _ANNOTATE_PROPERTY_TEXTBOX back;
    EXPECT_EQ(set.GetProperty(12019, &back, nullptr), 2);
    EXPECT_EQ(back.boxShown, 1);
    EXPECT_EQ(back.noFill, 0);
    EXPECT_EQ(back.borderColour, 11);
    EXPECT_EQ(back.backgroundColour, 22);
    // Setting one record id does not bring its neighbour into being: 12020 still answers 0.
    EXPECT_EQ(set.GetProperty(12020, &back, nullptr), 0);
    // Null pointers are refused rather than followed.
    EXPECT_EQ(set.SetProperty(12027, nullptr, nullptr), 0);
    EXPECT_EQ(set.GetProperty(12027, nullptr, nullptr), 0);
}

TEST(OptionPropertiesTest, MessageTimeTextsOutsideTheChoicesAreOneSecond)
{
    // The text has to match a choice exactly, including upper and lower case. "2 SEC" therefore
    // gives 1000 and not 2000, and "5 sec" is not among the choices although it reads as a time.
    const struct {
        const wchar_t* text;
        int milliseconds;
    } cases[] = {{L"None", 0}, {L"0.5 sec", 500}, {L"3 sec", 3000}, {L"5 sec", 1000}, {L"2 SEC", 1000}, {L"", 1000}};
    for (const auto& c : cases) {
        // The empty OPTION element matters: without an OPTION, Init keeps the defaults and sends
        // the study list nothing.
        Host host(L"<OPTION/>",
                  std::wstring(L"<GUI_Option><Message_Display_Duration>") + c.text + L"</Message_Display_Duration></GUI_Option>");
        CVOptionProperties set;
        set.Init();
        // Comparing the whole list also checks that exactly one message was sent.
        EXPECT_EQ(host.Durations(), (std::vector<int>{c.milliseconds})) << Narrow(c.text);
    }
}

} // namespace optionpropertiestest
