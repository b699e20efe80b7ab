// The definition codes 1001-1042 of a protocol. `a` holds the value of the protocol-wide
// codes and points to the item index of the others, whose value `b` holds.
#include "viewer/protocol/VHP.h"

#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPXmlReader.h"
#include "viewer/module/ViewerTextIds.h"

namespace vhpdefinitionvalues {

// The selector key behind a selector code, and whether its value is handed out upper-cased.
struct SelectorCode {
    int code;
    int key;
    bool upper;
};
// A lookup compares codes, so the order of the rows carries no meaning. The flag of key 7 is never
// looked at, because GetItemValue hands that value out as a number before it comes to the casing.
constexpr SelectorCode kSelectorCodes[] = {
    {corbant::kHPSelector0, 0, true},  {corbant::kHPSelector1, 1, true},        {corbant::kHPSelector2, 2, false},
    {corbant::kHPSelector3, 3, false}, {corbant::kHPSelector4, 4, true},        {corbant::kHPSelector5, 5, true},
    {corbant::kHPSelector6, 6, true},  {corbant::kHPSelector7Number, 7, false}, {corbant::kHPSelector8, 8, false},
    {corbant::kHPSelector9, 9, true},  {corbant::kHPSelector10, 10, true},      {corbant::kHPSelector11, 11, true},
};

// The pointer leads into the constant table, so it stays valid and nobody owns it. Null means "not
// a selector code", which GetItemValue and SetImageSetValue take as the sign to go on with their
// other codes.
const SelectorCode* FindSelectorCode(int code)
{
    for (const SelectorCode& entry : kSelectorCodes)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

// The text comes in by value, so the upper-casing works on a copy and the text held by the module
// keeps its case.
CString Upper(CString text)
{
    text.MakeUpper();
    return text;
}

// The cast can't check anything. The caller has to pass a CString for a text code and an int for a
// number code; a mismatch is undefined behaviour.
CString* TextAt(void* pointer)
{
    return static_cast<CString*>(pointer);
}
int* NumberAt(void* pointer)
{
    return static_cast<int*>(pointer);
}

// The series-modality word that stands for any modality places no restriction.
bool MeansAnyModality(const CString& modality)
{
    // The word is fetched anew on each call. Without the test for an empty word, a set with no
    // modality would compare equal to a word that could not be found.
    const CString any = CVViewerMLSupport::GetString(viewer_texts::kTextAll);
    return !any.IsEmpty() && modality.CompareNoCase(any) == 0;
}

} // namespace vhpdefinitionvalues

// The lookup goes in stages: protocol-wide texts, the image-set count, protocol-wide numbers, then
// the codes that need an index. All paths return 1, so the result doesn't tell a caller whether
// the code was known or anything was written.
int CVHP::GetDefinitionValue(int code, void* a, void* b) const
{
    using namespace vhpdefinitionvalues;
    const CVHPDefinitionModule& module = *m_pDefinition;
    // This may run ahead of the null test below because GetDefinitionText checks `a` itself before
    // writing.
    if (GetDefinitionText(code, a, b) == 1)
        return 1;
    if (code == corbant::kHPImageSetCount && a != nullptr) {
        *NumberAt(a) = module.GetImageSetCount();
        return 1;
    }
    if (a == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPLevel:
        *NumberAt(a) = module.GetLevel();
        break;
    case corbant::kHPPriority:
        *NumberAt(a) = module.GetPriority();
        break;
    case corbant::kHPCrosslink:
        *NumberAt(a) = module.GetCrosslink();
        break;
    case corbant::kHPStationKey:
        *NumberAt(a) = module.GetStationKey();
        break;
    case corbant::kHPRelatedUse:
        *NumberAt(a) = module.GetRelatedUse();
        break;
    case corbant::kHPAutomaticLoading:
        *NumberAt(a) = module.GetAutomaticLoading();
        break;
    case corbant::kHPSkip:
        *NumberAt(a) = module.GetSkipFlag();
        break;
    default:
        // From here on `a` changes its role: it is read as the item index, and the answer goes to
        // `b`. The null test above is what lets GetItemValue read it unchecked.
        GetItemValue(code, a, b);
        break;
    }
    return 1;
}

// The protocol-wide texts; 0 for any other code.
int CVHP::GetDefinitionText(int code, void* a, void* /*b*/) const
{
    using namespace vhpdefinitionvalues;
    const CVHPDefinitionModule& module = *m_pDefinition;
    // The text is gathered here and written at one place below, so one null test serves all the
    // cases. Upper-casing happens on reading alone: an alias stored as "Chest" stays that way in
    // the module and is handed out as "CHEST".
    CString value;
    switch (code) {
    case corbant::kHPName:
        value = module.GetName();
        break;
    case corbant::kHPStudyDescription:
        value = Upper(module.GetStudyDescription());
        break;
    case corbant::kHPDescription:
        value = Upper(module.GetDescription());
        break;
    case corbant::kHPRequestName:
        value = Upper(module.GetRequestName());
        break;
    case corbant::kHPDedicateName:
        value = module.GetDedicateName();
        break;
    case corbant::kHPDedicateDescription:
        value = module.GetDedicateDescription();
        break;
    case corbant::kHPDedicatedFunctionName:
        value = module.GetDedicatedFunctionName();
        break;
    case corbant::kHPRelatedRequestName:
        value = Upper(module.GetRelatedRequestName());
        break;
    case corbant::kHPRelatedStudyDescription:
        value = Upper(module.GetRelatedStudyDescription());
        break;
    case corbant::kHPAlias:
        value = Upper(module.GetAlias());
        break;
    case corbant::kHPRelatedAlias:
        value = Upper(module.GetRelatedAlias());
        break;
    default:
        // 0 tells GetDefinitionValue to try its next stage; `a` has not been touched.
        return 0;
    }
    // A known code with a null `a` still answers 1, so the caller stops there and doesn't go on to
    // the item codes.
    if (a != nullptr)
        *TextAt(a) = value;
    return 1;
}

// The codes of one definition item, related-exam item or image set: `a` the index.
int CVHP::GetItemValue(int code, void* a, void* b) const
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    // Only `b` is tested. `a` must point to an int, which GetDefinitionValue has ensured by the
    // time it calls.
    if (b == nullptr)
        return 1;
    const int index = *NumberAt(a);
    if (const SelectorCode* selector = FindSelectorCode(code)) {
        // The module keeps selector values as text, the number of key 7 included. That one is
        // parsed for the caller and goes out through an int, so `b` must point to an int for this
        // code and to a CString for the other selectors.
        const CString value = module.GetImageSetSelectorValue(index, selector->key);
        if (code == corbant::kHPSelector7Number)
            *NumberAt(b) = CVHPXmlReader().Number(value);
        else
            *TextAt(b) = selector->upper ? Upper(value) : value;
        return 1;
    }
    // Both the item and the image set are fetched whatever the code is, so one of them may well be
    // null without meaning anything. Each case below tests the one it uses.
    const _HPDEFINITION* item = code == corbant::kHPRelatedItemModality || code == corbant::kHPRelatedItemRegionCode
                                    ? module.GetRelatedExamItem(index)
                                    : module.GetDefinitionItem(index);
    const _HPIMAGESET* imageSet = module.GetImageSet(index);
    switch (code) {
    case corbant::kHPItemModality:
    case corbant::kHPRelatedItemModality:
        // With no such item `b` is left as it was, unlike the image-set codes below, which write a
        // default. A caller that must notice a missing item has to preset `b`.
        if (item != nullptr)
            *TextAt(b) = Upper(item->Modality);
        break;
    case corbant::kHPItemRegionCode:
    case corbant::kHPRelatedItemRegionCode:
        // Region 0 is the one that is handed out. The count test has to come first, since at(0)
        // throws when there is no such entry.
        if (item != nullptr && item->AnatomicRegions.count(0) != 0)
            *TextAt(b) = Upper(item->AnatomicRegions.at(0).CodeValue);
        break;
    case corbant::kHPAbstractPrior:
        *TextAt(b) = module.GetAbstractPriorValue(index);
        break;
    case corbant::kHPImageSetDedicatedName:
        *TextAt(b) = imageSet != nullptr ? imageSet->DedicatedName : CString();
        break;
    case corbant::kHPImageSetCombineSeries:
        *NumberAt(b) = imageSet != nullptr ? imageSet->CombineSeries : 0;
        break;
    case corbant::kHPImageSetLaterality:
        *NumberAt(b) = imageSet != nullptr ? imageSet->ImageLaterality : -1;
        break;
    // The word for any modality goes out as empty text, the same answer as for a missing set.
    // Other modalities keep their stored case, whereas the item modalities above are upper-cased.
    case corbant::kHPImageSetModality:
        *TextAt(b) =
            imageSet != nullptr && !MeansAnyModality(imageSet->SeriesModality) ? imageSet->SeriesModality : CString();
        break;
    default:
        break;
    }
    return 1;
}

// Texts are stored exactly as given, and casing is left to the reading side. As in
// GetDefinitionValue, all paths return 1, also when nothing was stored.
int CVHP::SetDefinitionValue(int code, void* a, void* b)
{
    using namespace vhpdefinitionvalues;
    CVHPDefinitionModule& module = *m_pDefinition;
    if (a == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPName:
        module.SetName(*TextAt(a));
        break;
    case corbant::kHPStudyDescription:
        module.SetStudyDescription(*TextAt(a));
        break;
    case corbant::kHPDescription:
        module.SetDescription(*TextAt(a));
        break;
    case corbant::kHPLevel:
        module.SetLevel(*NumberAt(a));
        break;
    case corbant::kHPPriority:
        module.SetPriority(*NumberAt(a));
        break;
    case corbant::kHPRequestName:
        module.SetRequestName(*TextAt(a));
        break;
    case corbant::kHPDedicateName:
        module.SetDedicateName(*TextAt(a));
        break;
    case corbant::kHPDedicateDescription:
        module.SetDedicateDescription(*TextAt(a));
        break;
    case corbant::kHPCrosslink:
        module.SetCrosslink(*NumberAt(a));
        break;
    case corbant::kHPStationKey:
        module.SetStationKey(*NumberAt(a));
        break;
    case corbant::kHPDedicatedFunctionName:
        module.SetDedicatedFunctionName(*TextAt(a));
        break;
    case corbant::kHPRelatedRequestName:
        module.SetRelatedRequestName(*TextAt(a));
        break;
    case corbant::kHPRelatedStudyDescription:
        module.SetRelatedStudyDescription(*TextAt(a));
        break;
    case corbant::kHPRelatedUse:
        module.SetRelatedUse(*NumberAt(a));
        break;
    case corbant::kHPAlias:
        module.SetAlias(*TextAt(a));
        break;
    case corbant::kHPRelatedAlias:
        module.SetRelatedAlias(*TextAt(a));
        break;
    case corbant::kHPAutomaticLoading:
        module.SetAutomaticLoading(*NumberAt(a));
        break;
    case corbant::kHPSkip:
        module.SetSkipFlag(*NumberAt(a));
        break;
    // Here `a` is the index of the image set to reset, not a value, and `b` plays no part.
    case corbant::kHPResetImageSet:
        module.ResetImageSet(*NumberAt(a));
        break;
    default:
        // The item codes are tried first. Their 0 means "not my code", and only then does the
        // image-set setter get its turn.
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
    // The code is tested before `a` is read, so a 0 leaves everything untouched for the next
    // setter.
    if (code != corbant::kHPItemModality && code != corbant::kHPItemRegionCode &&
        code != corbant::kHPRelatedItemModality && code != corbant::kHPRelatedItemRegionCode)
        return 0;
    const int index = *NumberAt(a);
    // A null value or a negative index ends with 1, not 0: the code was recognised, so the
    // image-set setter must not be tried with it.
    if (b == nullptr || index < 0)
        return 1;
    // Setting the modality is the one step here that creates a missing related-exam item. For a
    // new item the modality therefore has to be set before the region code; a region code for a
    // missing index 2, say, is dropped below.
    if (code == corbant::kHPRelatedItemModality && module.GetRelatedExamItem(index) == nullptr)
        module.SetRelatedExamItem(index, _HPDEFINITION());
    _HPDEFINITION* item = code == corbant::kHPRelatedItemModality || code == corbant::kHPRelatedItemRegionCode
                              ? module.GetRelatedExamItem(index)
                              : module.GetDefinitionItem(index);
    if (item == nullptr)
        return 1;
    // Writing a region makes region 0 if the item has none yet. It is the same entry GetItemValue
    // reads back.
    if (code == corbant::kHPItemModality || code == corbant::kHPRelatedItemModality)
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
    // Codes that nobody claimed end up here too, so a null `b` must be caught before any of the
    // reads below.
    if (b == nullptr || index < 0)
        return 1;
    if (const SelectorCode* selector = FindSelectorCode(code)) {
        CString value;
        // The number is kept as text like the other selectors: 12 is stored as "12", and
        // GetItemValue turns it back into 12.
        if (code == corbant::kHPSelector7Number)
            value.Format(L"%d", *NumberAt(b));
        else
            value = *TextAt(b);
        module.SetImageSetSelectorValue(index, selector->key, value);
        return 1;
    }
    // Selector and abstract-prior values are handed to the module by index, ahead of the image-set
    // lookup, so the null test that follows doesn't apply to them.
    if (code == corbant::kHPAbstractPrior) {
        module.SetAbstractPriorValue(index, *TextAt(b));
        return 1;
    }
    _HPIMAGESET* imageSet = module.GetImageSet(index);
    // For the plain fields nothing is created: a value for a missing image set is dropped, and the
    // result is still 1.
    if (imageSet == nullptr)
        return 1;
    switch (code) {
    case corbant::kHPImageSetDedicatedName:
        imageSet->DedicatedName = *TextAt(b);
        break;
    case corbant::kHPImageSetCombineSeries:
        imageSet->CombineSeries = *NumberAt(b);
        break;
    case corbant::kHPImageSetLaterality:
        imageSet->ImageLaterality = *NumberAt(b);
        break;
    case corbant::kHPImageSetModality:
        imageSet->SeriesModality = *TextAt(b);
        break;
    default:
        break;
    }
    return 1;
}
