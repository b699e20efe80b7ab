// The definition codes 1001-1042 of a protocol. `a` holds the value of the protocol-wide
// codes and points to the item index of the others, whose value `b` holds.
#include "viewer/protocol/VHP.h"

#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPXmlReader.h"

namespace vhpdefinitionvalues {

// The selector key behind a selector code, and whether its value is handed out upper-cased.
struct SelectorCode {
    int code;
    int key;
    bool upper;
};
constexpr SelectorCode kSelectorCodes[] = {{1010, 0, true},  {1011, 1, true},  {1014, 2, false}, {1020, 3, false},
                                           {1021, 4, true},  {1024, 5, true},  {1025, 6, true},  {1026, 7, false},
                                           {1028, 8, false}, {1036, 9, true},  {1037, 10, true}, {1038, 11, true}};

const SelectorCode* FindSelectorCode(int code)
{
    for (const SelectorCode& entry : kSelectorCodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

CString* TextAt(void* pointer) { return static_cast<CString*>(pointer); }
int* NumberAt(void* pointer) { return static_cast<int*>(pointer); }

// The series-modality word that stands for any modality places no restriction.
bool MeansAnyModality(const CString& modality)
{
    const CString any = CVViewerMLSupport::GetString(1086);
    return !any.IsEmpty() && modality.CompareNoCase(any) == 0;
}

} // namespace vhpdefinitionvalues

int CVHP::GetDefinitionValue(int code, void* a, void* b) const
{
    using namespace vhpdefinitionvalues;
    const CVHPDefinitionModule& module = *m_pDefinition;
    if (GetDefinitionText(code, a, b) == 1)
        return 1;
    if (code == 1015 && a != nullptr) {
        *NumberAt(a) = module.GetImageSetCount();
        return 1;
    }
    if (a == nullptr)
        return 1;
    switch (code) {
    case 1007: *NumberAt(a) = module.GetLevel(); break;
    case 1009: *NumberAt(a) = module.GetPriority(); break;
    case 1018: *NumberAt(a) = module.GetCrosslink(); break;
    case 1019: *NumberAt(a) = module.GetStationKey(); break;
    case 1033: *NumberAt(a) = module.GetRelatedUse(); break;
    case 1041: *NumberAt(a) = module.GetAutomaticLoading(); break;
    case 1042: *NumberAt(a) = module.GetSkipFlag(); break;
    default: GetItemValue(code, a, b); break;
    }
    return 1;
}

// The protocol-wide texts; 0 for any other code.
int CVHP::GetDefinitionText(int code, void* a, void* /*b*/) const
{
    using namespace vhpdefinitionvalues;
    const CVHPDefinitionModule& module = *m_pDefinition;
    CString value;
    switch (code) {
    case 1001: value = module.GetName(); break;
    case 1004: value = Upper(module.GetStudyDescription()); break;
    case 1006: value = Upper(module.GetDescription()); break;
    case 1013: value = Upper(module.GetRequestName()); break;
    case 1016: value = module.GetDedicateName(); break;
    case 1017: value = module.GetDedicateDescription(); break;
    case 1027: value = module.GetDedicatedFunctionName(); break;
    case 1031: value = Upper(module.GetRelatedRequestName()); break;
    case 1032: value = Upper(module.GetRelatedStudyDescription()); break;
    case 1034: value = Upper(module.GetAlias()); break;
    case 1035: value = Upper(module.GetRelatedAlias()); break;
    default: return 0;
    }
    if (a != nullptr)
        *TextAt(a) = value;
    return 1;
}

// The codes of one definition item, related-exam item or image set: `a` the index.
int CVHP::GetItemValue(int code, void* a, void* b) const
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    if (b == nullptr)
        return 1;
    const int index = *NumberAt(a);
    if (const SelectorCode* selector = FindSelectorCode(code)) {
        const CString value = module.GetImageSetSelectorValue(index, selector->key);
        if (code == 1026)
            *NumberAt(b) = CVHPXmlReader().Number(value);
        else
            *TextAt(b) = selector->upper ? Upper(value) : value;
        return 1;
    }
    const _HPDEFINITION* item = code == 1029 || code == 1030 ? module.GetRelatedExamItem(index) : module.GetDefinitionItem(index);
    const _HPIMAGESET* imageSet = module.GetImageSet(index);
    switch (code) {
    case 1002:
    case 1029:
        if (item != nullptr)
            *TextAt(b) = Upper(item->Modality);
        break;
    case 1003:
    case 1030:
        if (item != nullptr && item->AnatomicRegions.count(0) != 0)
            *TextAt(b) = Upper(item->AnatomicRegions.at(0).CodeValue);
        break;
    case 1012: *TextAt(b) = module.GetAbstractPriorValue(index); break;
    case 1022: *TextAt(b) = imageSet != nullptr ? imageSet->DedicatedName : CString(); break;
    case 1023: *NumberAt(b) = imageSet != nullptr ? imageSet->CombineSeries : 0; break;
    case 1039: *NumberAt(b) = imageSet != nullptr ? imageSet->ImageLaterality : -1; break;
    case 1040:
        *TextAt(b) = imageSet != nullptr && !MeansAnyModality(imageSet->SeriesModality) ? imageSet->SeriesModality : CString();
        break;
    default: break;
    }
    return 1;
}

int CVHP::SetDefinitionValue(int code, void* a, void* b)
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    if (a == nullptr)
        return 1;
    switch (code) {
    case 1001: module.SetName(*TextAt(a)); break;
    case 1004: module.SetStudyDescription(*TextAt(a)); break;
    case 1006: module.SetDescription(*TextAt(a)); break;
    case 1007: module.SetLevel(*NumberAt(a)); break;
    case 1009: module.SetPriority(*NumberAt(a)); break;
    case 1013: module.SetRequestName(*TextAt(a)); break;
    case 1016: module.SetDedicateName(*TextAt(a)); break;
    case 1017: module.SetDedicateDescription(*TextAt(a)); break;
    case 1018: module.SetCrosslink(*NumberAt(a)); break;
    case 1019: module.SetStationKey(*NumberAt(a)); break;
    case 1027: module.SetDedicatedFunctionName(*TextAt(a)); break;
    case 1031: module.SetRelatedRequestName(*TextAt(a)); break;
    case 1032: module.SetRelatedStudyDescription(*TextAt(a)); break;
    case 1033: module.SetRelatedUse(*NumberAt(a)); break;
    case 1034: module.SetAlias(*TextAt(a)); break;
    case 1035: module.SetRelatedAlias(*TextAt(a)); break;
    case 1041: module.SetAutomaticLoading(*NumberAt(a)); break;
    case 1042: module.SetSkipFlag(*NumberAt(a)); break;
    case 1005: module.ResetImageSet(*NumberAt(a)); break;
    default:
        if (SetDefinitionItemValue(code, a, b) == 0)
            SetImageSetValue(code, a, b);
        break;
    }
    return 1;
}

// The codes of a definition or related-exam item; 0 for any other code.
int CVHP::SetDefinitionItemValue(int code, void* a, void* b)
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    if (code != 1002 && code != 1003 && code != 1029 && code != 1030)
        return 0;
    const int index = *NumberAt(a);
    if (b == nullptr || index < 0)
        return 1;
    if (code == 1029 && module.GetRelatedExamItem(index) == nullptr)
        module.SetRelatedExamItem(index, _HPDEFINITION());
    _HPDEFINITION* item = code == 1029 || code == 1030 ? module.GetRelatedExamItem(index) : module.GetDefinitionItem(index);
    if (item == nullptr)
        return 1;
    if (code == 1002 || code == 1029)
        item->Modality = *TextAt(b);
    else
        item->AnatomicRegions[0].CodeValue = *TextAt(b);
    return 1;
}

int CVHP::SetImageSetValue(int code, void* a, void* b)
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    const int index = *NumberAt(a);
    if (b == nullptr || index < 0)
        return 1;
    if (const SelectorCode* selector = FindSelectorCode(code)) {
        CString value;
        if (code == 1026)
            value.Format(L"%d", *NumberAt(b));
        else
            value = *TextAt(b);
        module.SetImageSetSelectorValue(index, selector->key, value);
        return 1;
    }
    if (code == 1012) {
        module.SetAbstractPriorValue(index, *TextAt(b));
        return 1;
    }
    _HPIMAGESET* imageSet = module.GetImageSet(index);
    if (imageSet == nullptr)
        return 1;
    switch (code) {
    case 1022: imageSet->DedicatedName = *TextAt(b); break;
    case 1023: imageSet->CombineSeries = *NumberAt(b); break;
    case 1039: imageSet->ImageLaterality = *NumberAt(b); break;
    case 1040: imageSet->SeriesModality = *TextAt(b); break;
    default: break;
    }
    return 1;
}
