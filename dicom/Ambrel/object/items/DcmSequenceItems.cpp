/*
 * Puts toolkit items into sequence attributes and reads them back, with an item passed to the
 * toolkit as its integer id. The tag methods wrap the tag in a DcmAttributeName, add a
 * first-or-next flag and call SetItem, GetItem or MakeItem, which also take private attributes.
 * MakeItem creates the item and then relies on SetItem to insert it.
 */
#include "Ambrel/object/items/DcmSequenceItems.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McValues.h"

using ambrel::ToToolkit;

DCMRESULT DcmSequenceItems::SetItem(const DcmAttributeName& name, bool next, CDcmItem* item)
{
    // The null check comes before GetId, and its status is recorded on the object like that of a
    // toolkit call.
    if (!item)
        return m_object.Report(MC_NULL_POINTER_PARM);
    const int id = m_object.Id();
    const int itemId = item->GetId();
    if (name.creator) {
        const std::string c = ToToolkit(*name.creator);
        return m_object.Report(next ? MC_Set_Next_pValue_From_Int(id, c.c_str(), name.group, name.element, itemId)
                                    : MC_Set_pValue_From_Int(id, c.c_str(), name.group, name.element, itemId));
    }
    return m_object.Report(next ? MC_Set_Next_Value_From_Int(id, name.tag, itemId)
                                : MC_Set_Value_From_Int(id, name.tag, itemId));
}

DCMRESULT DcmSequenceItems::GetItem(const DcmAttributeName& name, bool next, CDcmItem* item)
{
    if (!item)
        return m_object.Report(MC_NULL_POINTER_PARM);
    const int id = m_object.Id();
    int itemId = 0;
    MC_STATUS status;
    if (name.creator) {
        const std::string c = ToToolkit(*name.creator);
        status = next ? MC_Get_Next_pValue_To_Int(id, c.c_str(), name.group, name.element, &itemId)
                      : MC_Get_pValue_To_Int(id, c.c_str(), name.group, name.element, &itemId);
    } else {
        status = next ? MC_Get_Next_Value_To_Int(id, name.tag, &itemId) : MC_Get_Value_To_Int(id, name.tag, &itemId);
    }
    // The caller's item is updated on failure too: it is given id 0, so it does not go on naming
    // the item of an earlier read.
    item->SetId(status == MC_NORMAL_COMPLETION ? itemId : 0, m_object.OwnCode());
    return m_object.Report(status);
}

DCMRESULT DcmSequenceItems::MakeItem(const DcmAttributeName& name, bool next, const CString& itemName, CDcmItem* item)
{
    if (!item)
        return m_object.Report(MC_NULL_POINTER_PARM);
    const DCMRESULT created = item->Create(itemName);
    // Create leaves its status on the item, so it is copied here for callers who ask the object.
    m_object.Restore(item->GetStatus());
    if (created != DCM_SUCCESS)
        return DCM_FAILURE;
    item->SetAutoNLS(m_object.OwnCode());
    if (SetItem(name, next, item) != DCM_SUCCESS) {
        // The status of the failed insertion is saved before Close and put back after it, so that
        // the object reports why the insertion failed and not how the cleanup went.
        const MC_STATUS failed = m_object.Status();
        item->Close();
        m_object.Restore(failed);
        return DCM_FAILURE;
    }
    return DCM_SUCCESS;
}

DCMRESULT DcmSequenceItems::SetValue(unsigned long tag, CDcmItem* item)
{
    return SetItem(DcmAttributeName::Standard(tag), false, item);
}

DCMRESULT DcmSequenceItems::SetNextValue(unsigned long tag, CDcmItem* item)
{
    return SetItem(DcmAttributeName::Standard(tag), true, item);
}

DCMRESULT DcmSequenceItems::GetValue(unsigned long tag, CDcmItem* item)
{
    return GetItem(DcmAttributeName::Standard(tag), false, item);
}

DCMRESULT DcmSequenceItems::GetNextValue(unsigned long tag, CDcmItem* item)
{
    return GetItem(DcmAttributeName::Standard(tag), true, item);
}

DCMRESULT DcmSequenceItems::CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return MakeItem(DcmAttributeName::Standard(tag), false, itemName, item);
}

DCMRESULT DcmSequenceItems::CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return MakeItem(DcmAttributeName::Standard(tag), true, itemName, item);
}
