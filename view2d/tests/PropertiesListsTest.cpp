// The 2D settings' lists against a live configuration: what the list operations write back is
// read with xmllint, typed names never reach an XPath, and the intensity table and the
// CD-burning file are read as the configuration gives them.
#include "TestHost.h"
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/host/tests/SystemInfoFake.h"
#include "view2d/V2DProperties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The configuration tests' setting manager over one document, asked with xmllint.
class LiveSettings : public configtest::Settings {
public:
    explicit LiveSettings(const wchar_t* xml) { Load(plimsortest::Narrow(xml)); }
    // The document is written to a file for each question and xmllint reads that file, so the
    // answers come from the saved XML and not from the values a CV2DProperties holds in memory.
    std::string Query(const std::string& xpath) { return configtest::XPath(Write("live_viewer_config.xml"), xpath); }
    IXMLDOMNodePtr Section() { return GetSettingNode(L"//viewer_config/_2D"); }
};

class PropertiesLists : public ::testing::Test {
protected:
    // Only a pointer is registered, so the settings must outlive every use of it. The tests
    // declare the settings before their CV2DProperties, which is therefore destroyed first.
    void Use(LiveSettings& settings) { lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings)); }
    static int Count(CV2DProperties& properties, UINT id)
    {
        // Starts at -1 so that an id that writes nothing cannot pass for an empty list, which
        // reads as 0.
        int count = -1;
        properties.GetProperty(id, &count, nullptr);
        return count;
    }
    static _ZOOM_TO Step(const wchar_t* name, float zoom)
    {
        _ZOOM_TO step;
        step.name = name;
        step.zoom = zoom;
        return step;
    }
    ScopedLookups lookups;
};

} // namespace

TEST_F(PropertiesLists, ASectionWithoutPresetsGetsTheDefaultsStored)
{
    LiveSettings settings(L"<viewer_config><_2D><display/></_2D></viewer_config>");
    Use(settings);
    CV2DProperties properties;
    // The section has a display group but no layout_preset_seq. Receiving it is enough to store
    // the defaults, as no SetProperty call comes before the checks.
    properties.ReceivePropertyXML(settings.Section());
    EXPECT_EQ(Count(properties, 10252), 5);
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/layout_preset_seq/layout)"), "5");
    // XPath counts positions from 1 and the index attribute counts from 0, so the fifth layout
    // carries index 4.
    EXPECT_EQ(settings.Query("string(/viewer_config/_2D/layout_preset_seq/layout[5]/@index)"), "4");
    EXPECT_EQ(settings.Query("string(/viewer_config/_2D/layout_preset_seq/layout[4]/@rows)"), "5");
    // The zoom steps' stored list is left with one unnamed element, which reads as no step.
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/custom_zoom_seq/custom_zoom)"), "1");
    EXPECT_EQ(Count(properties, 12110), 0);
    // A record that rewrites its section keeps the lists in it.
    properties.UpdatePropertyXML();
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/layout_preset_seq/layout)"), "5");
}

TEST_F(PropertiesLists, ZoomStepsAreSavedAsTheDialogSavesThem)
{
    LiveSettings settings(L"<viewer_config><_2D/></viewer_config>");
    Use(settings);
    CV2DProperties properties;
    // The saving order is 12114 without arguments, then one 12112 for each step, whose second
    // argument is 0 until the last step passes 1. This record never receives a section, so its
    // steps can reach the document only through the registered setting manager.
    properties.SetProperty(12114, nullptr, nullptr);
    int later = 0;
    int last = 1;
    _ZOOM_TO half = Step(L"Half", 0.5F);
    _ZOOM_TO quoted = Step(L"it's \"big\"", 2.0F);
    properties.SetProperty(12112, &half, &later);
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/custom_zoom_seq/custom_zoom)"), "0") << "written once, at the last";
    properties.SetProperty(12112, &quoted, &last);
    // The zoom is stored as text with two decimals, so 0.5 becomes 0.50. The comparison is on the
    // text, and a change of format fails here even if the number is the same.
    EXPECT_EQ(settings.Query("string(/viewer_config/_2D/custom_zoom_seq/custom_zoom[1]/@zoom)"), "0.50");
    EXPECT_EQ(settings.Query("string(/viewer_config/_2D/custom_zoom_seq/custom_zoom[2]/@zoom)"), "2.00");

    // A second record starts from the document alone, so its two steps show that the stored form
    // can be read back and do not come from the first record's memory.
    CV2DProperties reread;
    reread.ReceivePropertyXML(settings.Section());
    ASSERT_EQ(Count(reread, 12110), 2);
    _ZOOM_TO got;
    int first = 0;
    reread.GetProperty(12111, &got, &first);
    EXPECT_EQ(got.name, CString(L"Half"));
    EXPECT_FLOAT_EQ(got.zoom, 0.5F);

    // A name with quotes is found by its text and removed with its element.
    properties.SetProperty(12113, &quoted, nullptr);
    EXPECT_EQ(Count(properties, 12110), 1);
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/custom_zoom_seq/custom_zoom)"), "1");
    EXPECT_EQ(settings.Query("string(/viewer_config/_2D/custom_zoom_seq/custom_zoom/@name)"), "Half");
    // One step is left, so index 7 lies past the end. The call still returns 2 and leaves the
    // output as it was, which means a caller cannot tell a bad index from the return value.
    int outside = 7;
    _ZOOM_TO untouched = Step(L"kept", 1.0F);
    EXPECT_EQ(properties.GetProperty(12111, &untouched, &outside), 2);
    EXPECT_EQ(untouched.name, CString(L"kept"));
}

TEST_F(PropertiesLists, ARemovalNeedsTheStoredElement)
{
    // The first preset is 2 by 2. The second has a rows text that is no number and an empty cols,
    // and it still counts as a preset.
    LiveSettings settings(L"<viewer_config><_2D><layout_preset_seq><layout rows='2' cols='2'/>"
                          L"<layout rows='x' cols=''/></layout_preset_seq></_2D></viewer_config>");
    Use(settings);
    CV2DProperties properties;
    properties.ReceivePropertyXML(settings.Section());
    ASSERT_EQ(Count(properties, 10252), 2);
    // Filled with -1 so that the 0 read from the malformed preset is seen to be written by the
    // call.
    int pair[2] = {-1, -1};
    int second = 1;
    properties.GetProperty(10253, pair, &second);
    EXPECT_EQ(pair[0], 0) << "a preset without numbers reads as 0 by 0";
    // A flag of 0 appends 4 by 4 to the list in memory only: the record now holds three presets
    // and the document two.
    int append[2] = {4, 4};
    int noWrite = 0;
    properties.SetProperty(10250, append, &noWrite);
    int four[2] = {4, 4};
    // 10251 takes the pair to remove as its second argument. No stored layout matches 4 by 4, so
    // the entry in memory is kept too.
    properties.SetProperty(10251, nullptr, four);
    EXPECT_EQ(Count(properties, 10252), 3) << "in memory only: stays";
    int two[2] = {2, 2};
    // 2 by 2 is both in memory and stored, so both lose it: memory goes from 3 to 2, the document
    // from 2 to 1. The element left is the malformed one.
    properties.SetProperty(10251, nullptr, two);
    EXPECT_EQ(Count(properties, 10252), 2);
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/layout_preset_seq/layout)"), "1");
    int beyond = 99;
    int kept[2] = {8, 8};
    properties.GetProperty(10253, kept, &beyond);
    EXPECT_EQ(kept[0], 8);
    // Clearing removes the remaining stored element as well, although its attributes hold no
    // numbers. The query counts children of any name.
    properties.SetProperty(10254, nullptr, nullptr);
    EXPECT_EQ(Count(properties, 10252), 0);
    EXPECT_EQ(settings.Query("count(/viewer_config/_2D/layout_preset_seq/*)"), "0");
}

TEST_F(PropertiesLists, TheIntensityTableComesWithTheSection)
{
    // Mammo stands beside _2D and not inside it. Key 3 occurs twice with different attributes, key
    // 5 has no intensity element, and key 6 has a function number that gives no name.
    const wchar_t* mammo = L"<Mammo><modality><aetitle key='3' name='MAMMO1'><intensity function='1' curvature='0.25'"
                           L" windowing='2'/></aetitle><aetitle key='3' name='MAMMO2'><intensity function='2'/>"
                           L"</aetitle><aetitle key='5' name='BARE'/><aetitle key='6' name='ODD'><intensity "
                           L"function='9'/></aetitle></modality></Mammo>";
    LiveSettings settings((CString(L"<viewer_config><_2D/>") + mammo + L"</viewer_config>").GetString());
    Use(settings);
    CV2DProperties properties;
    properties.ReceivePropertyXML(settings.Section());
    CString name = L"MAMMO2";
    int key = 0;
    properties.GetProperty(12126, &key, &name);
    EXPECT_EQ(key, 3);
    // The key still holds 3 from the lookup before, so the -1 shows that a failed lookup
    // overwrites the output.
    name = L"mammo2";
    properties.GetProperty(12126, &key, &name);
    EXPECT_EQ(key, -1) << "names compare with case";
    int three = 3;
    CString function;
    properties.GetProperty(12127, &function, &three);
    EXPECT_EQ(function, CString(L"LOGARITHMIC")) << "the last record with the key";
    // MAMMO1 has windowing 2 under the same key, but records with one key are not merged: the last
    // one answers alone, and its missing attribute replaces the old text with an empty one.
    CString windowing = L"before";
    properties.GetProperty(12129, &windowing, &three);
    EXPECT_EQ(windowing, CString()) << "the last record gives no windowing";
    float curvature = 0.0F;
    // The record for key 5 exists without an intensity element, and its curvature reads as -1.
    int five = 5;
    properties.GetProperty(12128, &curvature, &five);
    EXPECT_FLOAT_EQ(curvature, -1.0F);
    int six = 6;
    properties.GetProperty(12127, &function, &six);
    EXPECT_EQ(function, CString());
    // No record has key 42, so the output is left alone. Key 6 differs: its record exists, and the
    // text is overwritten with an empty one.
    int none = 42;
    CString untouched = L"kept";
    properties.GetProperty(12127, &untouched, &none);
    EXPECT_EQ(untouched, CString(L"kept"));

    // The settings with the table are still registered here, so it is the null section that keeps
    // the table from being loaded.
    CV2DProperties defaults;
    defaults.ReceivePropertyXML(IXMLDOMNodePtr());
    name = L"MAMMO1";
    defaults.GetProperty(12126, &key, &name);
    EXPECT_EQ(key, -1) << "no _2D section read: no table";
}

TEST_F(PropertiesLists, TheBurningFileSetsIgnorePaddingWithoutADisplayGroup)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "burn_program";
    fs::create_directories(folder);
    SystemInfoFake info;
    info.texts[corbant::kSystemInfoProgramFolder] = CString(folder.c_str());
    lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    // Only an upper-case F under a ulk_directcd root gives 0, and the property element may lie
    // deeper than directly below the root. A lower-case f, an unclosed document, another root or
    // no file at all leaves 1.
    const struct {
        const char* content;
        int ignore;
    } cases[] = {
        {"<ulk_directcd><x><property><ignore_padding_value>F</ignore_padding_value></property></x></ulk_directcd>", 0},
        {"<ulk_directcd><property><ignore_padding_value>f</ignore_padding_value></property></ulk_directcd>", 1},
        {"<ulk_directcd><property><ignore_padding_value>F</ignore_padding_value>", 1},
        {"<other><property><ignore_padding_value>F</ignore_padding_value></property></other>", 1},
        {nullptr, 1},
    };
    for (const auto& c : cases) {
        // The file of the case before must go, or the case without content would read it. Removing
        // a file that is not there is no error.
        fs::remove(folder / "burn.xml");
        // The stream is a temporary, closed at the end of the statement, so the whole text is on
        // disk before the properties look for it.
        if (c.content != nullptr)
            std::ofstream(folder / "burn.xml") << c.content;
        CV2DProperties properties;
        // An empty _2D section has no display group that could supply the value itself.
        properties.ReceivePropertyXML(CreateXMLDocument(L"_2D", FALSE));
        int ignore = -1;
        properties.GetProperty(10138, &ignore, nullptr);
        EXPECT_EQ(ignore, c.ignore) << (c.content != nullptr ? c.content : "no file");
    }
}
