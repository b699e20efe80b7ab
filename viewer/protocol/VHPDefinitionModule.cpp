#include "viewer/protocol/VHPDefinitionModule.h"

#include "viewer/protocol/VHPXmlReader.h"

namespace vhpdefinitionmodule {

constexpr int kStandardSelectors = 12;
// The tags of the standard image set, and those a selector write gives a new selector.
constexpr const wchar_t* kStandardTags[kStandardSelectors] = {
    L"(0008,0060)", L"(0018,0015)", L"(0020,0011)", L"(0000,0000)", L"(0008,103E)", L"(0032,1060)",
    L"(0018,1030)", L"(0000,0000)", L"(0000,0000)", L"(0000,0000)", L"(0000,0000)", L"(0018,0015)"};
constexpr const wchar_t* kWrittenSelectorTags[kStandardSelectors] = {
    L"(0008,0060)", L"(0018,0015)", L"(0020,0011)", L"(0000,0000)", L"(0008,103E)", L"(0032,1060)",
    L"(0018,1030)", L"(0000,0000)", L"(0000,0001)", L"(0018,1030)", L"(0018,1030)", L"(0018,0015)"};

template <class Record>
void CopyEntriesUnderTheirKeys(std::map<int, Record>& target, const std::map<int, Record>& source)
{
    for (const auto& [key, record] : source)
        target[key] = record;
}

} // namespace vhpdefinitionmodule

_HPIMAGESET CVHPDefinitionModule::MakeStandardImageSet()
{
    using namespace vhpdefinitionmodule;
    _HPIMAGESET imageSet;
    for (int key = 0; key < kStandardSelectors; ++key) {
        _HPIMAGESETSELECTOR& selector = imageSet.Selectors[key];
        selector.UsageFlag = 1;
        selector.Selector.Attribute = kStandardTags[key];
        selector.Selector.VR = L"CS";
        selector.Selector.ValueNumber = 1;
    }
    _HPTIMEBASEDIMAGESET& prior = imageSet.TimeBasedSets[0];
    prior.Category = 1;
    prior.RelativeTime[1] = 1;
    prior.AbstractPrior[1] = 1;
    prior.AbstractPriorCodes[0] = _HPSELECTOR();
    return imageSet;
}

int CVHPDefinitionModule::ResetImageSet(int index)
{
    return SetImageSet(index, MakeStandardImageSet());
}

int CVHPDefinitionModule::SetDefinitionItem(int index, const _HPDEFINITION& item)
{
    if (index < 0)
        return -1;
    _HPDEFINITION& target = m_definitions[index];
    target.Modality = item.Modality;
    target.Laterality = item.Laterality;
    vhpdefinitionmodule::CopyEntriesUnderTheirKeys(target.AnatomicRegions, item.AnatomicRegions);
    vhpdefinitionmodule::CopyEntriesUnderTheirKeys(target.ProcedureCodes, item.ProcedureCodes);
    vhpdefinitionmodule::CopyEntriesUnderTheirKeys(target.ReasonCodes, item.ReasonCodes);
    return index;
}

int CVHPDefinitionModule::SetRelatedExamItem(int index, const _HPDEFINITION& item)
{
    if (index < 0)
        return -1;
    m_relatedExams[index] = item;
    return index;
}

int CVHPDefinitionModule::SetImageSet(int index, const _HPIMAGESET& imageSet)
{
    if (index < 0)
        return -1;
    _HPIMAGESET& target = m_imageSets[index];
    target.DedicatedName = imageSet.DedicatedName;
    target.CombineSeries = imageSet.CombineSeries;
    vhpdefinitionmodule::CopyEntriesUnderTheirKeys(target.Selectors, imageSet.Selectors);
    vhpdefinitionmodule::CopyEntriesUnderTheirKeys(target.TimeBasedSets, imageSet.TimeBasedSets);
    return index;
}

int CVHPDefinitionModule::SetUserIdentificationCode(int index, const _HPUSERIDENTIFICATIONCODE& code)
{
    if (index < 0)
        return -1;
    m_userCodes[index] = code;
    return index;
}

int CVHPDefinitionModule::SetSourceHP(int index, const _HPSOURCEHANGINGPROTOCOL& source)
{
    if (index < 0)
        return -1;
    m_sources[index] = source;
    return index;
}

int CVHPDefinitionModule::RemoveAllImageSets()
{
    m_imageSets.clear();
    return 1;
}

int CVHPDefinitionModule::SetImageSetSelectorValue(int imageSet, int key, const CString& value)
{
    using namespace vhpdefinitionmodule;
    if (imageSet < 0 || key < 0 || key >= kStandardSelectors)
        return 0;
    _HPIMAGESET& target = m_imageSets[imageSet];
    const auto found = target.Selectors.find(key);
    if (found != target.Selectors.end()) {
        found->second.Selector.Value = value;
        return 1;
    }
    _HPIMAGESETSELECTOR& selector = target.Selectors[key];
    selector.UsageFlag = 1;
    selector.Selector.Attribute = kWrittenSelectorTags[key];
    selector.Selector.VR = L"CS";
    selector.Selector.Value = value;
    selector.Selector.ValueNumber = 1;
    return 1;
}

CString CVHPDefinitionModule::GetImageSetSelectorValue(int imageSet, int key) const
{
    const _HPIMAGESET* found = GetImageSet(imageSet);
    if (found == nullptr)
        return CString();
    const auto selector = found->Selectors.find(key);
    return selector != found->Selectors.end() ? selector->second.Selector.Value : CString();
}

int CVHPDefinitionModule::SetAbstractPriorValue(int imageSet, const CString& text)
{
    if (imageSet < 0)
        return 0;
    _HPIMAGESET& target = m_imageSets[imageSet];
    const auto found = target.TimeBasedSets.find(0);
    if (found != target.TimeBasedSets.end()) {
        CVHPXmlReader().NumberPair(text, found->second.AbstractPrior);
        return 1;
    }
    _HPTIMEBASEDIMAGESET& prior = target.TimeBasedSets[0];
    prior.ImageSetNumber = imageSet;
    prior.Category = 1;
    prior.RelativeTime[1] = 1;
    CVHPXmlReader().NumberPair(text, prior.AbstractPrior);
    prior.AbstractPriorCodes[0] = _HPSELECTOR();
    return 1;
}

CString CVHPDefinitionModule::GetAbstractPriorValue(int imageSet) const
{
    const _HPIMAGESET* found = GetImageSet(imageSet);
    if (found == nullptr)
        return CString();
    const auto prior = found->TimeBasedSets.find(0);
    if (prior == found->TimeBasedSets.end())
        return CString();
    CString text;
    text.Format(L"%d\\%d", prior->second.AbstractPrior[0], prior->second.AbstractPrior[1]);
    return text;
}

_HPDEFINITION* CVHPDefinitionModule::GetDefinitionItem(int index)
{
    const auto found = m_definitions.find(index);
    return found != m_definitions.end() ? &found->second : nullptr;
}

_HPDEFINITION* CVHPDefinitionModule::GetRelatedExamItem(int index)
{
    const auto found = m_relatedExams.find(index);
    return found != m_relatedExams.end() ? &found->second : nullptr;
}

_HPIMAGESET* CVHPDefinitionModule::GetImageSet(int index)
{
    const auto found = m_imageSets.find(index);
    return found != m_imageSets.end() ? &found->second : nullptr;
}

const _HPIMAGESET* CVHPDefinitionModule::GetImageSet(int index) const
{
    const auto found = m_imageSets.find(index);
    return found != m_imageSets.end() ? &found->second : nullptr;
}
