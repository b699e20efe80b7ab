// The stored form of the definition module: "Definitioninition_Module_Attribute" and below.
// Element names are those that stored protocols carry, odd spellings included.
#include "viewer/protocol/VHPDefinitionModule.h"

#include "viewer/protocol/VHPXmlReader.h"
#include "viewer/protocol/VHPXmlWriter.h"
#include "api/xmlhelpers/XmlHelpers.h"

namespace vhpdefinitionmodulexml {

constexpr const wchar_t* kModule = L"Definitioninition_Module_Attribute";
constexpr const wchar_t* kLevelNames[] = {L"MANUFACTURER", L"SITE", L"USER_GROUP", L"SINGLE_USER"};
constexpr const wchar_t* kLateralityNames[] = {L"R", L"L", L"B", L"U", L"Zero Length"};
constexpr const wchar_t* kUnitNames[] = {L"SECONDS", L"MINUTES", L"HOURS", L"DAYS", L"WEEKS", L"MONTHS", L"YEARS"};

template <size_t N>
CString NameOf(const wchar_t* const (&names)[N], int code, const wchar_t* otherwise)
{
    return code >= 0 && code < static_cast<int>(N) ? names[code] : otherwise;
}

void WriteCodes(CVHPXmlWriter& writer, const IXMLDOMNodePtr& parent, const wchar_t* name,
                const std::map<int, _HPCODEMACRO>& codes)
{
    IXMLDOMNodePtr sequence = writer.Element(parent, name, CString());
    for (const auto& [key, code] : codes) {
        IXMLDOMNodePtr item = writer.Item(sequence, key);
        writer.Element(item, L"Code_Scheme_Designator", code.CodingSchemeDesignator);
        writer.Element(item, L"Code_Scheme_Version", code.CodingSchemeVersion);
        writer.Element(item, L"Code_Meaning", code.CodeMeaning);
        writer.Element(item, L"Code_Value", code.CodeValue);
    }
}

void WriteDefinitionItem(CVHPXmlWriter& writer, const IXMLDOMNodePtr& parent, int key, const _HPDEFINITION& definition)
{
    IXMLDOMNodePtr item = writer.Item(parent, key);
    writer.Element(item, L"Modality", definition.Modality);
    WriteCodes(writer, item, L"Anatomic_Region_Sequence", definition.AnatomicRegions);
    writer.Element(item, L"Laterality", NameOf(kLateralityNames, definition.Laterality >= 0 && definition.Laterality < 4 ? definition.Laterality : 4, L""));
    WriteCodes(writer, item, L"Procedure_Code_Sequence", definition.ProcedureCodes);
    WriteCodes(writer, item, L"Reson_For_Requested_Procedure_Code_Sequence", definition.ReasonCodes);
}

void WriteSelectorChildren(CVHPXmlWriter& writer, const IXMLDOMNodePtr& item, const _HPSELECTOR& selector)
{
    writer.Selector(item, selector.Attribute, selector.VR, selector.Value, selector.ValueNumber);
}

void WriteTimeBasedSet(CVHPXmlWriter& writer, const IXMLDOMNodePtr& parent, int key, const _HPTIMEBASEDIMAGESET& set)
{
    IXMLDOMNodePtr item = writer.Item(parent, key);
    writer.ElementPlusOne(item, L"Image_Set_Number", set.ImageSetNumber);
    writer.Element(item, L"Image_Set_Selector_Category", set.Category == 1 ? L"ABSTRACT_PRIOR" : L"RELATIVE_TIME");
    CString text;
    text.Format(L"S:%d\\:%d", set.RelativeTime[0], set.RelativeTime[1]);
    writer.Element(item, L"Relative_Time", text);
    writer.Element(item, L"Relative_Time_Units", NameOf(kUnitNames, set.RelativeTimeUnits, L""));
    text.Format(L"%d\\%d", set.AbstractPrior[0], set.AbstractPrior[1]);
    writer.Element(item, L"Abstract_Prior_Value", text);
    IXMLDOMNodePtr codes = writer.Element(item, L"Abstract_Prior_Code_Sequence", CString());
    for (const auto& [codeKey, code] : set.AbstractPriorCodes)
        WriteSelectorChildren(writer, writer.Item(codes, codeKey), code);
    writer.Element(item, L"Image_Set_Label", set.Label);
}

void WriteImageSet(CVHPXmlWriter& writer, const IXMLDOMNodePtr& parent, int key, const _HPIMAGESET& imageSet)
{
    IXMLDOMNodePtr item = writer.Item(parent, key);
    writer.Element(item, L"Image_Set_DedicateSOLName", imageSet.DedicatedName);
    writer.Element(item, L"Image_Set_CombineSeries", imageSet.CombineSeries);
    writer.Element(item, L"IMG_LAT", imageSet.ImageLaterality);
    writer.Element(item, L"SRS_MOD", imageSet.SeriesModality);
    IXMLDOMNodePtr selectors = writer.Element(item, L"Image_Set_Selector_Sequence", CString());
    for (const auto& [selectorKey, selector] : imageSet.Selectors) {
        IXMLDOMNodePtr entry = writer.Item(selectors, selectorKey);
        writer.Element(entry, L"Image_Set_Selector_Usage_Flag", selector.UsageFlag == 0 ? L"MATCH" : L"NO_MATCH");
        WriteSelectorChildren(writer, entry, selector.Selector);
    }
    IXMLDOMNodePtr timeBased = writer.Element(item, L"Time_Based_Image_Sets_Sequence", CString());
    for (const auto& [setKey, set] : imageSet.TimeBasedSets)
        WriteTimeBasedSet(writer, timeBased, setKey, set);
}

// Each "Item" child of the sequence read into the entry of its "Index"; an entry without one
// goes under key 0, or is passed over where the stored form requires the index.
template <class Record, class ReadOne>
void ReadItems(CVHPXmlReader& reader, const IXMLDOMNodePtr& sequence, bool indexRequired,
               std::map<int, Record>& target, ReadOne readOne)
{
    for (const IXMLDOMNodePtr& item : CVHPXmlReader::Children(sequence, L"Item")) {
        int key = 0;
        const int found = reader.Index(item, key);
        if (found < 0 || (found == 0 && indexRequired))
            continue;
        target[key] = readOne(item);
    }
}

std::map<int, _HPCODEMACRO> ReadCodes(CVHPXmlReader& reader, const IXMLDOMNodePtr& parent, const wchar_t* name)
{
    std::map<int, _HPCODEMACRO> codes;
    ReadItems(reader, CVHPXmlReader::Child(parent, name), false, codes, [](const IXMLDOMNodePtr& item) {
        _HPCODEMACRO code;
        code.CodingSchemeDesignator = CVHPXmlReader::Text(item, L"Code_Scheme_Designator");
        code.CodingSchemeVersion = CVHPXmlReader::Text(item, L"Code_Scheme_Version");
        code.CodeMeaning = CVHPXmlReader::Text(item, L"Code_Meaning");
        code.CodeValue = CVHPXmlReader::Text(item, L"Code_Value");
        return code;
    });
    return codes;
}

_HPDEFINITION ReadDefinitionItem(CVHPXmlReader& reader, const IXMLDOMNodePtr& item)
{
    _HPDEFINITION definition;
    definition.Modality = CVHPXmlReader::Text(item, L"Modality");
    definition.AnatomicRegions = ReadCodes(reader, item, L"Anatomic_Region_Sequence");
    const int laterality = CVHPXmlReader::Keyword(CVHPXmlReader::Text(item, L"Laterality"), kLateralityNames);
    if (laterality >= 0)
        definition.Laterality = laterality;
    definition.ProcedureCodes = ReadCodes(reader, item, L"Procedure_Code_Sequence");
    definition.ReasonCodes = ReadCodes(reader, item, L"Reson_For_Requested_Procedure_Code_Sequence");
    return definition;
}

// "S:first\:second" as written; a plain "first\second" reads as well.
void ReadRelativeTime(CVHPXmlReader& reader, CString text, int (&values)[2])
{
    text.Trim();
    if (text.Left(2).CompareNoCase(L"S:") == 0)
        text = text.Mid(2);
    const int slash = text.Find(L'\\');
    if (slash >= 0 && text.Mid(slash + 1).Left(1) == L":")
        text.Delete(slash + 1);
    reader.NumberPair(text, values);
}

_HPTIMEBASEDIMAGESET ReadTimeBasedSet(CVHPXmlReader& reader, const IXMLDOMNodePtr& item)
{
    _HPTIMEBASEDIMAGESET set;
    set.ImageSetNumber = reader.NumberMinusOne(item, L"Image_Set_Number");
    set.Category = CVHPXmlReader::Text(item, L"Image_Set_Selector_Category").CompareNoCase(L"ABSTRACT_PRIOR") == 0 ? 1 : 0;
    ReadRelativeTime(reader, CVHPXmlReader::Text(item, L"Relative_Time"), set.RelativeTime);
    const int units = CVHPXmlReader::Keyword(CVHPXmlReader::Text(item, L"Relative_Time_Units"), kUnitNames);
    set.RelativeTimeUnits = units >= 0 ? units : 0;
    reader.NumberPair(CVHPXmlReader::Text(item, L"Abstract_Prior_Value"), set.AbstractPrior);
    ReadItems(reader, CVHPXmlReader::Child(item, L"Abstract_Prior_Code_Sequence"), false, set.AbstractPriorCodes,
              [&reader](const IXMLDOMNodePtr& code) { return reader.Selector(code); });
    set.Label = CVHPXmlReader::Text(item, L"Image_Set_Label");
    return set;
}

_HPIMAGESET ReadImageSet(CVHPXmlReader& reader, const IXMLDOMNodePtr& item)
{
    _HPIMAGESET imageSet;
    imageSet.DedicatedName = CVHPXmlReader::Text(item, L"Image_Set_DedicateSOLName");
    imageSet.CombineSeries = reader.Number(item, L"Image_Set_CombineSeries");
    const CString laterality = CVHPXmlReader::Text(item, L"IMG_LAT");
    if (!laterality.IsEmpty()) {
        const int value = reader.Number(laterality);
        imageSet.ImageLaterality = value >= 0 && value <= 2 ? value : -1;
    }
    const CString modality = CVHPXmlReader::Text(item, L"SRS_MOD");
    if (!modality.IsEmpty())
        imageSet.SeriesModality = modality;
    ReadItems(reader, CVHPXmlReader::Child(item, L"Image_Set_Selector_Sequence"), false, imageSet.Selectors,
              [&reader](const IXMLDOMNodePtr& entry) {
                  _HPIMAGESETSELECTOR selector;
                  const CString usage = CVHPXmlReader::Text(entry, L"Image_Set_Selector_Usage_Flag");
                  selector.UsageFlag = usage.CompareNoCase(L"MATCH") == 0 ? 0 : 1;
                  selector.Selector = reader.Selector(entry);
                  return selector;
              });
    ReadItems(reader, CVHPXmlReader::Child(item, L"Time_Based_Image_Sets_Sequence"), false, imageSet.TimeBasedSets,
              [&reader](const IXMLDOMNodePtr& entry) { return ReadTimeBasedSet(reader, entry); });
    return imageSet;
}

} // namespace vhpdefinitionmodulexml

int CVHPDefinitionModule::WriteXML(IXMLDOMNodePtr parent) const
{
    if (!parent)
        return 0;
    CVHPXmlWriter writer;
    IXMLDOMNodePtr module = writer.Element(parent, vhpdefinitionmodulexml::kModule, CString());
    if (!module)
        return 0;
    WriteHeader(writer, module);
    WriteSequences(writer, module);
    return writer.IsFailed() ? 0 : 1;
}

void CVHPDefinitionModule::WriteHeader(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const
{
    using namespace vhpdefinitionmodulexml;
    writer.Element(module, L"Hanging_Protocol_Name", m_strName);
    writer.Element(module, L"Hanging_Protocol_Description", m_strDescription);
    writer.Element(module, L"Study_Description", m_strStudyDescription);
    writer.Element(module, L"Request_Name", m_strRequestName);
    writer.Element(module, L"S_Alias", m_strAlias);
    writer.Element(module, L"Hanging_Protocol_Level", NameOf(kLevelNames, m_nLevel, L""));
    writer.Element(module, L"Hanging_Protocol_Creator", m_strCreator);
    writer.Element(module, L"Hanging_Protocol_Dedicated_Function_Name", m_strDedicatedFunction);
    writer.Element(module, L"Dedicate_Name", m_strDedicateName);
    writer.Element(module, L"Dedicate_Description", m_strDedicateDescription);
    writer.Element(module, L"Crosslink", m_nCrosslink);
    writer.Element(module, L"Automatic_Loading", m_nAutomaticLoading);
    writer.Element(module, L"SKIP_HP", m_nSkip);
    CString use;
    use.Format(L"%d", m_nRelatedUse);
    IXMLDOMNodePtr related = writer.Element(module, L"Related_Exam_Condition", CString(), L"use", use);
    writer.Element(related, L"Study_Description", m_strRelatedStudyDescription);
    writer.Element(related, L"Request_Name", m_strRelatedRequestName);
    writer.Element(related, L"S_Alias", m_strRelatedAlias);
    for (const auto& [key, item] : m_relatedExams)
        WriteDefinitionItem(writer, related, key, item);
}

void CVHPDefinitionModule::WriteSequences(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const
{
    using namespace vhpdefinitionmodulexml;
    IXMLDOMNodePtr definitions = writer.Element(module, L"Hanging_Protocol_Definition_Sequence", CString());
    for (const auto& [key, item] : m_definitions)
        WriteDefinitionItem(writer, definitions, key, item);
    writer.Element(module, L"Number_Of_Priors_Referenced", m_nPriors);
    IXMLDOMNodePtr imageSets = writer.Element(module, L"Image_Sets_Sequence", CString());
    for (const auto& [key, imageSet] : m_imageSets)
        WriteImageSet(writer, imageSets, key, imageSet);
    IXMLDOMNodePtr users = writer.Element(module, L"Hanging_Protocol_User_Identification_Code_Sequence", CString());
    for (const auto& [key, code] : m_userCodes)
        WriteSelectorChildren(writer, writer.Item(users, key), code);
    writer.Element(module, L"Hanging_Protocol_User_Group_Name", m_strUserGroup);
    IXMLDOMNodePtr sources = writer.Element(module, L"Source_HP_Sequence", CString());
    for (const auto& [key, source] : m_sources) {
        IXMLDOMNodePtr item = writer.Item(sources, key);
        writer.Element(item, L"Reformattingerenced_SOP_Class_UID", source.SOPClassUID);
        writer.Element(item, L"Reformattingerenced_SOP_Instance_UID", source.SOPInstanceUID);
    }
    writer.Element(module, L"Hanging_Protocol_Priority", m_nPriority);
    writer.Element(module, L"Hanging_Protocol_Auto_Loading", m_nAutoLoading);
}

int CVHPDefinitionModule::ReadXML(IXMLDOMNodePtr parent)
{
    IXMLDOMNodePtr module = CVHPXmlReader::Child(parent, vhpdefinitionmodulexml::kModule);
    if (!module)
        return 1;
    CVHPXmlReader reader;
    ReadHeader(reader, module);
    const bool complete = ReadSequences(reader, module);
    return complete && !reader.IsFaulted() ? 1 : 0;
}

void CVHPDefinitionModule::ReadHeader(CVHPXmlReader& reader, const IXMLDOMNodePtr& module)
{
    using namespace vhpdefinitionmodulexml;
    m_strName = CVHPXmlReader::Text(module, L"Hanging_Protocol_Name");
    m_strDescription = CVHPXmlReader::Text(module, L"Hanging_Protocol_Description");
    m_strStudyDescription = CVHPXmlReader::Text(module, L"Study_Description");
    m_strRequestName = CVHPXmlReader::Text(module, L"Request_Name");
    m_strAlias = CVHPXmlReader::Text(module, L"S_Alias");
    const int level = CVHPXmlReader::Keyword(CVHPXmlReader::Text(module, L"Hanging_Protocol_Level"), kLevelNames);
    if (level >= 0)
        m_nLevel = level;
    m_strCreator = CVHPXmlReader::Text(module, L"Hanging_Protocol_Creator");
    m_strDedicatedFunction = CVHPXmlReader::Text(module, L"Hanging_Protocol_Dedicated_Function_Name");
    m_strDedicateName = CVHPXmlReader::Text(module, L"Dedicate_Name");
    m_strDedicateDescription = CVHPXmlReader::Text(module, L"Dedicate_Description");
    m_nCrosslink = reader.Number(module, L"Crosslink");
    m_nAutomaticLoading = reader.Number(module, L"Automatic_Loading");
    m_nSkip = reader.Number(module, L"SKIP_HP");
    IXMLDOMNodePtr related = CVHPXmlReader::Child(module, L"Related_Exam_Condition");
    if (!related)
        return;
    CString use;
    m_nRelatedUse = GetAttribute(related, L"use", use) ? reader.Number(use) : 0;
    m_strRelatedStudyDescription = CVHPXmlReader::Text(related, L"Study_Description");
    m_strRelatedRequestName = CVHPXmlReader::Text(related, L"Request_Name");
    m_strRelatedAlias = CVHPXmlReader::Text(related, L"S_Alias");
    ReadItems(reader, related, true, m_relatedExams,
              [&reader](const IXMLDOMNodePtr& item) { return ReadDefinitionItem(reader, item); });
}

bool CVHPDefinitionModule::ReadSequences(CVHPXmlReader& reader, const IXMLDOMNodePtr& module)
{
    using namespace vhpdefinitionmodulexml;
    IXMLDOMNodePtr definitions = CVHPXmlReader::Child(module, L"Hanging_Protocol_Definition_Sequence");
    if (!definitions)
        return false;
    ReadItems(reader, definitions, true, m_definitions,
              [&reader](const IXMLDOMNodePtr& item) { return ReadDefinitionItem(reader, item); });
    m_nPriors = reader.Number(module, L"Number_Of_Priors_Referenced");
    IXMLDOMNodePtr imageSets = CVHPXmlReader::Child(module, L"Image_Sets_Sequence");
    if (!imageSets)
        return false;
    ReadItems(reader, imageSets, false, m_imageSets,
              [&reader](const IXMLDOMNodePtr& item) { return ReadImageSet(reader, item); });
    IXMLDOMNodePtr users = CVHPXmlReader::Child(module, L"Hanging_Protocol_User_Identification_Code_Sequence");
    if (!users)
        return false;
    ReadItems(reader, users, false, m_userCodes, [&reader](const IXMLDOMNodePtr& item) {
        _HPUSERIDENTIFICATIONCODE code;
        static_cast<_HPSELECTOR&>(code) = reader.Selector(item);
        return code;
    });
    m_strUserGroup = CVHPXmlReader::Text(module, L"Hanging_Protocol_User_Group_Name");
    IXMLDOMNodePtr sources = CVHPXmlReader::Child(module, L"Source_HP_Sequence");
    if (!sources)
        return false;
    ReadItems(reader, sources, false, m_sources, [](const IXMLDOMNodePtr& item) {
        _HPSOURCEHANGINGPROTOCOL source;
        source.SOPClassUID = CVHPXmlReader::Text(item, L"Reformattingerenced_SOP_Class_UID");
        source.SOPInstanceUID = CVHPXmlReader::Text(item, L"Reformattingerenced_SOP_Instance_UID");
        return source;
    });
    m_nPriority = reader.Number(module, L"Hanging_Protocol_Priority");
    m_nAutoLoading = reader.Number(module, L"Hanging_Protocol_Auto_Loading");
    return true;
}
