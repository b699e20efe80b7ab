/*
 * Stores and reads coded entries and SOP references, each as one item of a sequence attribute. The
 * setters line up their values with a table of tags and call PutCodeItem, which fills a new item
 * and puts it into the sequence; the getters line up output pointers the same way and call
 * TakeCodeItem. The next flag chooses between the plain and the next-value calls of
 * DcmSequenceItems, so a Next getter continues from an earlier read of the same tag.
 */
#include "Ambrel/object/codes/DcmCodedEntries.h"

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/object/items/DcmSequenceItems.h"
#include "dicomkit/McObjects.h"

namespace {

constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kCodingSchemeDesignator = 0x00080102;
constexpr unsigned long kCodingSchemeVersion = 0x00080103;
constexpr unsigned long kCodeMeaning = 0x00080104;
constexpr unsigned long kReferencedSOPClassUID = 0x00081150;
constexpr unsigned long kReferencedSOPInstanceUID = 0x00081155;

} // namespace

// Entries of values and tags belong together by index, up to count. With always false an empty
// value leaves its attribute out of the item; with always true it is still passed to SetValue. The
// result is that of creating the item or putting it into the sequence, not of the single fields.
DCMRESULT DcmCodedEntries::PutCodeItem(unsigned long tag, bool next, const CString* values, const unsigned long* tags,
                                       int count, bool always)
{
    CDcmItem item(1);
    if (item.Create(CString()) != DCM_SUCCESS)
        return m_object.Report(item.GetStatus());
    for (int i = 0; i < count; ++i)
        if (always || !values[i].IsEmpty())
            item.SetValue(tags[i], values[i], -1);
    DcmSequenceItems items(m_object);
    // On success the item belongs to the sequence and must not be freed here.
    const DCMRESULT result = next ? items.SetNextValue(tag, &item) : items.SetValue(tag, &item);
    if (result != DCM_SUCCESS) {
        // The item never reached the sequence: it is freed instead of left behind.
        int id = item.GetId();
        MC_Free_Item(&id);
    }
    return result;
}

// The outputs are written only after an item was fetched. When the fetch fails they keep their old
// contents, so callers have to check the result before using them.
DCMRESULT DcmCodedEntries::TakeCodeItem(unsigned long tag, bool next, CString* const* values, const unsigned long* tags,
                                        int count)
{
    CDcmItem item(1);
    DcmSequenceItems items(m_object);
    const DCMRESULT result = next ? items.GetNextValue(tag, &item) : items.GetValue(tag, &item);
    if (result != DCM_SUCCESS)
        return result;
    for (int i = 0; i < count; ++i) {
        // A new string for each field keeps one field's text from showing up in the next when the
        // item lacks that attribute.
        CString value;
        item.GetValue(tags[i], value, -1);
        *values[i] = value;
    }
    return result;
}

namespace {

// The order is shared with CodeValues and CodeOuts, which list the DcmCode members by the same
// index: entry 4, 0x0008010F, goes with ContextIdentifier and entry 9, 0x0008010C, with
// CodingSchemeUID. The first four entries also serve the overloads with separate strings, so they
// must stay in front. A new field means a change to all three lists and to every 11 that goes with
// them.
const unsigned long kCodeTags[] = {kCodeValue,
                                   kCodingSchemeDesignator,
                                   kCodingSchemeVersion,
                                   kCodeMeaning,
                                   0x0008010F,
                                   0x00080105,
                                   0x00080106,
                                   0x0008010B,
                                   0x00080107,
                                   0x0008010C,
                                   0x0008010D};

} // namespace

DCMRESULT DcmCodedEntries::SetCode(unsigned long tag, const CString& value, const CString& scheme,
                                   const CString& version, const CString& meaning)
{
    const CString values[] = {value, scheme, version, meaning};
    // With an empty version, for example, the item gets the other non-empty fields but no
    // 0x00080103.
    return PutCodeItem(tag, false, values, kCodeTags, 4, false);
}

DCMRESULT DcmCodedEntries::SetNextCode(unsigned long tag, const CString& value, const CString& scheme,
                                       const CString& version, const CString& meaning)
{
    const CString values[] = {value, scheme, version, meaning};
    return PutCodeItem(tag, true, values, kCodeTags, 4, false);
}

namespace {

// Copies the members into the caller's array, which must have room for 11 strings.
void CodeValues(const DcmCode& code, CString* values)
{
    const CString* members[] = {&code.CodeValue,
                                &code.CodingSchemeDesignator,
                                &code.CodingSchemeVersion,
                                &code.CodeMeaning,
                                &code.ContextIdentifier,
                                &code.MappingResource,
                                &code.ContextGroupVersion,
                                &code.ContextGroupExtensionFlag,
                                &code.ContextGroupLocalVersion,
                                &code.CodingSchemeUID,
                                &code.ContextGroupExtensionCreatorUID};
    for (int i = 0; i < 11; ++i)
        values[i] = *members[i];
}

} // namespace

DCMRESULT DcmCodedEntries::SetCode(unsigned long tag, const DcmCode& code)
{
    CString values[11];
    CodeValues(code, values);
    return PutCodeItem(tag, false, values, kCodeTags, 11, false);
}

DCMRESULT DcmCodedEntries::SetNextCode(unsigned long tag, const DcmCode& code)
{
    CString values[11];
    CodeValues(code, values);
    return PutCodeItem(tag, true, values, kCodeTags, 11, false);
}

DCMRESULT DcmCodedEntries::GetCode(unsigned long tag, CString& value, CString& scheme, CString& version,
                                   CString& meaning)
{
    CString* const outs[] = {&value, &scheme, &version, &meaning};
    return TakeCodeItem(tag, false, outs, kCodeTags, 4);
}

DCMRESULT DcmCodedEntries::GetNextCode(unsigned long tag, CString& value, CString& scheme, CString& version,
                                       CString& meaning)
{
    CString* const outs[] = {&value, &scheme, &version, &meaning};
    return TakeCodeItem(tag, true, outs, kCodeTags, 4);
}

namespace {

// Collects the addresses of the members instead of copies, so TakeCodeItem writes straight into
// the caller's DcmCode, and a failed fetch leaves it as it was.
void CodeOuts(DcmCode& code, CString** outs)
{
    CString* members[] = {&code.CodeValue,
                          &code.CodingSchemeDesignator,
                          &code.CodingSchemeVersion,
                          &code.CodeMeaning,
                          &code.ContextIdentifier,
                          &code.MappingResource,
                          &code.ContextGroupVersion,
                          &code.ContextGroupExtensionFlag,
                          &code.ContextGroupLocalVersion,
                          &code.CodingSchemeUID,
                          &code.ContextGroupExtensionCreatorUID};
    for (int i = 0; i < 11; ++i)
        outs[i] = members[i];
}

} // namespace

DCMRESULT DcmCodedEntries::GetCode(unsigned long tag, DcmCode& code)
{
    CString* outs[11];
    CodeOuts(code, outs);
    return TakeCodeItem(tag, false, outs, kCodeTags, 11);
}

DCMRESULT DcmCodedEntries::GetNextCode(unsigned long tag, DcmCode& code)
{
    CString* outs[11];
    CodeOuts(code, outs);
    return TakeCodeItem(tag, true, outs, kCodeTags, 11);
}

namespace {
// Class before instance, the order in which the four functions below fill their arrays.
const unsigned long kRefSOPTags[] = {kReferencedSOPClassUID, kReferencedSOPInstanceUID};
}

DCMRESULT DcmCodedEntries::SetRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    const CString values[] = {classUID, instanceUID};
    // Unlike the codes, both UIDs are passed on even when they are empty.
    return PutCodeItem(tag, false, values, kRefSOPTags, 2, true);
}

DCMRESULT DcmCodedEntries::SetNextRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    const CString values[] = {classUID, instanceUID};
    return PutCodeItem(tag, true, values, kRefSOPTags, 2, true);
}

DCMRESULT DcmCodedEntries::GetRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    CString* const outs[] = {&classUID, &instanceUID};
    return TakeCodeItem(tag, false, outs, kRefSOPTags, 2);
}

DCMRESULT DcmCodedEntries::GetNextRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    CString* const outs[] = {&classUID, &instanceUID};
    return TakeCodeItem(tag, true, outs, kRefSOPTags, 2);
}
