// Windowing presets kept in step with the viewer configuration: the built-in set written into
// a configuration without them (checked by xmllint), presets read whatever their element name
// and attribute case, and the edits and modality lists by parameter id.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/WindowingPresetIds.h"
#include "base/PtrArray.h"
#include "base/StringArray.h"

#include <gtest/gtest.h>

namespace paramwindowingpresettest {

using configtest::XPath;

std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(L"", id);
}

// Must be built before the presets under test, because their constructor already looks up the
// settings. The lookups hold a plain pointer to settings; as settings is declared first, it is
// destroyed last and the pointer stays valid.
struct Host {
    explicit Host(const std::string& config)
    {
        EXPECT_TRUE(settings.Load(config));
        lookups.Set(corbant::kGlobalSettingManager, &settings);
    }
    configtest::Settings settings;
    configtest::Lookups lookups;
};

// GetParam fills the list with CString pointers. The names are copied out as narrow strings, and
// nothing is deleted here.
std::vector<std::string> Modalities(CVParamWindowingPreset& presets)
{
    CPtrArray list;
    EXPECT_EQ(presets.GetParam(Id(corbant::kPresetModalities), &list, nullptr), 2);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.push_back(configtest::Narrow(*static_cast<CString*>(list.GetAt(i))));
    return names;
}

// The record is both input and output: the modality to search goes in through strModality and the
// zero-based index through n. Look at the answer first, 2 for a hit and 0 for no such preset,
// since the record is returned either way.
_WINDOWING_PRESET_INFO Preset(CVParamWindowingPreset& presets, const wchar_t* modality, int n, int* answer)
{
    _WINDOWING_PRESET_INFO record;
    record.strModality = modality;
    *answer = presets.GetParam(Id(corbant::kPresetAtIndex), &record, &n);
    return record;
}

} // namespace paramwindowingpresettest

TEST(ParamWindowingPresetTest, MissingSectionGainsTheBuiltInSet)
{
    using namespace paramwindowingpresettest;
    Host host("<viewer_config><GUI_Option/></viewer_config>");
    // Construction alone fills the configuration; no save is requested before the file is written.
    CVParamWindowingPreset presets;
    const auto file = host.settings.Write("presets_builtin.xml");
    ASSERT_TRUE(configtest::WellFormed(file));
    // string() joins all text below the section, so "1" also shows that no other text was written
    // inside it.
    EXPECT_EQ(XPath(file, "string(/viewer_config/WindowingPresets)"), "1");
    EXPECT_EQ(XPath(file, "count(/viewer_config/WindowingPresets/*)"), "11");
    std::string order;
    // XPath positions start at 1, hence 1 to 11 instead of 0 to 10.
    for (int i = 1; i <= 11; ++i)
        order += XPath(file, "name(/viewer_config/WindowingPresets/*[" + std::to_string(i) + "])") + " ";
    EXPECT_EQ(order, "OT MR CT CR XA US ES DS CD NM IO ");
    EXPECT_EQ(XPath(file, "count(//OT/Preset)"), "1");
    EXPECT_EQ(XPath(file, "count(//CT/Preset)"), "6");
    // Only OT and CT come with presets, so 11 - 2 = 9 modality elements are empty.
    EXPECT_EQ(XPath(file, "count(//WindowingPresets/*[not(*)])"), "9");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[6]/@Title)"), "Lung");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[6]/@Level)"), "-750");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[2]/@Width)"), "250");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[1]/@Filter)"), "0");
    EXPECT_GE(host.settings.saves, 1);

    int answer = 0;
    // Index 5 here is Preset[6] in the file, because GetParam counts from 0. With six CT presets,
    // 6 is the first index past the end and answers 0, as -1 does.
    EXPECT_EQ(configtest::Narrow(Preset(presets, L"CT", 5, &answer).strTitle), "Lung");
    EXPECT_EQ(answer, 2);
    Preset(presets, L"CT", 6, &answer);
    EXPECT_EQ(answer, 0);
    Preset(presets, L"CT", -1, &answer);
    EXPECT_EQ(answer, 0);
    CPtrArray list;
    CString lower = L"ct";
    // This lookup minds the case: "ct" finds nothing although CT has presets.
    EXPECT_EQ(presets.GetParam(Id(corbant::kPresetCopiesOfModality), &list, &lower), 0);
}

TEST(ParamWindowingPresetTest, PresetsReadWhateverTheirNameAndAttributeCase)
{
    using namespace paramwindowingpresettest;
    // The section mixes in what a reader could trip over: its own text "1", comments between
    // elements, presets named "preset" and "Any", lower-case attributes and a filter that is no
    // number.
    Host host("<viewer_config><WindowingPresets>1<!-- site presets --><CT><!-- liver first -->"
              "<preset title='Liver' level='60' width='160' filter='x'/><Any Title='Bone' Level='500' Width='2000' "
              "Filter='2' FilterValue='3'/></CT><MR/></WindowingPresets></viewer_config>");
    CVParamWindowingPreset presets;
    // Neither the text nor the comment counts as a modality, and MR is listed although it has no
    // presets.
    EXPECT_EQ(Modalities(presets), (std::vector<std::string>{"CT", "MR"}));
    int answer = 0;
    const _WINDOWING_PRESET_INFO liver = Preset(presets, L"CT", 0, &answer);
    ASSERT_EQ(answer, 2);
    EXPECT_EQ(configtest::Narrow(liver.strTitle), "Liver");
    EXPECT_EQ(configtest::Narrow(liver.strLevel), "60");
    EXPECT_EQ(configtest::Narrow(liver.strWidth), "160");
    // The text "x" cannot be read as a number and gives filter 0; the preset itself is kept.
    EXPECT_EQ(liver.nFilter, 0);
    const _WINDOWING_PRESET_INFO bone = Preset(presets, L"CT", 1, &answer);
    EXPECT_EQ(bone.nFilter, 2);
    EXPECT_EQ(bone.nFilterValue, 3);
    // Two presets give indexes 0 and 1. Had the comment inside CT been counted, index 2 would
    // exist.
    Preset(presets, L"CT", 2, &answer);
    EXPECT_EQ(answer, 0);
    // Nothing was written: the section was there.
    EXPECT_EQ(host.settings.saves, 0);
}

TEST(ParamWindowingPresetTest, EditsReachTheConfigurationOnSave)
{
    using namespace paramwindowingpresettest;
    // An empty configuration first gains the built-in set, so the edits below start from six CT
    // presets at indexes 0 to 5.
    Host host("<viewer_config/>");
    CVParamWindowingPreset presets;
    CString mr = L"MR";
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetRemoveModality), &mr, nullptr), 2);
    _WINDOWING_PRESET_INFO record;
    record.strModality = L"CT";
    record.strTitle = L"Liver";
    record.strLevel = L"60";
    record.strWidth = L"160";
    record.nFilter = 1;
    record.nFilterValue = 4;
    // Adding appends, so Liver becomes index 6 of CT.
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetAdd), &record, nullptr), 2);
    int first = 0;
    // The record is reused with a new title only; Head therefore carries Liver's level, width and
    // filter.
    record.strTitle = L"Head";
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetReplace), &record, &first), 2);
    CString ct = L"CT";
    int bone = 4;
    // Removing index 4 moves Lung from 5 to 4 and Liver from 6 to 5, which the file shows as
    // Preset[5] and Preset[6]. Six presets remain.
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetRemove), &ct, &bone), 2);
    // A modality that is no XPath: "*" must not take over another modality's element.
    CString star = L"*";
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetAddModality), &star, nullptr), 2);
    // Indexes outside the list also answer 2, but change nothing: the count and titles read from
    // the file below would otherwise differ.
    for (int bad : {-1, 99}) {
        EXPECT_EQ(presets.SetParam(Id(corbant::kPresetRemove), &ct, &bad), 2);
        EXPECT_EQ(presets.SetParam(Id(corbant::kPresetReplace), &record, &bad), 2);
    }
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetSave), nullptr, nullptr), 2);
    const auto file = host.settings.Write("presets_edited.xml");
    ASSERT_TRUE(configtest::WellFormed(file));
    // The removed MR stays in the configuration: saving leaves elements it does not hold.
    EXPECT_EQ(XPath(file, "count(//WindowingPresets/MR)"), "1");
    EXPECT_EQ(XPath(file, "count(//CT/Preset)"), "6");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[1]/@Title)"), "Head");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[6]/@Title)"), "Liver");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[6]/@Filter)"), "1");
    EXPECT_EQ(XPath(file, "string(//CT/Preset[5]/@Title)"), "Lung");
    // Used as an XPath, "*" would match OT, the first element of the section. Its one preset shows
    // that it was left alone.
    EXPECT_EQ(XPath(file, "count(//OT/Preset)"), "1");

    // Removing MR kept CT's presets paired with CT.
    int answer = 0;
    EXPECT_EQ(configtest::Narrow(Preset(presets, L"CT", 0, &answer).strTitle), "Head");
}

TEST(ParamWindowingPresetTest, ModalityListComparesWithoutCase)
{
    using namespace paramwindowingpresettest;
    Host host("<viewer_config/>");
    CVParamWindowingPreset presets;
    CStringArray wanted;
    wanted.Add(L"ct");
    wanted.Add(L"PT");
    // The whole list is replaced, not extended. "ct" matches the existing CT, which keeps its
    // spelling and six presets; PT is new and empty; the other built-in modalities go. Setting
    // takes a CStringArray, while reading fills a CPtrArray.
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetModalities), &wanted, nullptr), 2);
    // No save id is sent here: setting the list updates the configuration by itself, and drops
    // elements that a plain save would leave.
    const auto file = host.settings.Write("presets_list.xml");
    EXPECT_EQ(XPath(file, "count(//WindowingPresets/*)"), "2");
    EXPECT_EQ(XPath(file, "count(//CT/Preset)"), "6");
    EXPECT_EQ(XPath(file, "count(//WindowingPresets/PT)"), "1");
    EXPECT_EQ(Modalities(presets), (std::vector<std::string>{"CT", "PT"}));
    // 10759 reads the configuration again.
    host.settings.Load("<viewer_config><WindowingPresets><US><P Title='Soft'/></US></WindowingPresets></viewer_config>");
    // Loading new settings does not touch the presets until this id is sent; then US replaces CT
    // and PT instead of joining them.
    ASSERT_EQ(presets.SetParam(Id(corbant::kPresetInitialize), nullptr, nullptr), 2);
    EXPECT_EQ(Modalities(presets), (std::vector<std::string>{"US"}));
    // The caller owns what Duplicate returns. It is not a preset parameter, so code needing the
    // presets cannot work from a duplicate.
    std::unique_ptr<IVParameter> copy(presets.Duplicate());
    EXPECT_EQ(dynamic_cast<CVParamWindowingPreset*>(copy.get()), nullptr);
}

TEST(ParamWindowingPresetTest, NoConfigurationLeavesTheListsEmpty)
{
    using namespace paramwindowingpresettest;
    // The lookups exist but no setting manager is registered in them, so the constructor finds no
    // configuration to read or fill.
    configtest::Lookups lookups;
    CVParamWindowingPreset presets;
    EXPECT_EQ(presets.GetModalityCount(), 0);
    // Saving answers 2 even with nowhere to save to, so the answer does not tell whether anything
    // was stored.
    EXPECT_EQ(presets.SetParam(Id(corbant::kPresetSave), nullptr, nullptr), 2);
    EXPECT_EQ(presets.GetParam(Id(corbant::kPresetModalities), nullptr, nullptr), 0);
    EXPECT_EQ(presets.SetParam(Id(corbant::kPresetAddModality), nullptr, nullptr), 0);
    // An unknown id answers 0 here, the same as a known id with a null value.
    EXPECT_EQ(presets.GetParam(Id(10799), nullptr, nullptr), 0);
}
