/*
 * Passes attribute operations on one object to the toolkit by the object's id, and lets the
 * handle's Report turn each status into the DCMRESULT returned. The walk in GetAttribute is built
 * on GetFirstAttribute and GetNextAttribute, which must be called in that order. The dictionary
 * lookups in GetTagInfo need no object, so they are static and give their status through pStatus
 * instead of the handle.
 */
#include "Ambrel/object/attributes/DcmAttributeSet.h"

#include "Ambrel/DcmObjectCommon.h"
#include "Ambrel/TextConvert.h"
#include "dicomkit/McAttributes.h"
#include "dicomkit/McValues.h"

namespace {

constexpr int kTagNameBuffer = 257;

} // namespace

DCMRESULT DcmAttributeSet::AddStandardAttribute(unsigned long tag)
{
    return m_object.Report(MC_Add_Standard_Attribute(m_object.Id(), tag));
}

DCMRESULT DcmAttributeSet::AddNonStandardAttribute(unsigned long tag, MC_VR vr)
{
    return m_object.Report(MC_Add_Nonstandard_Attribute(m_object.Id(), tag, vr));
}

DCMRESULT DcmAttributeSet::DeleteAttribute(unsigned long tag)
{
    return m_object.Report(MC_Delete_Attribute(m_object.Id(), tag));
}

DCMRESULT DcmAttributeSet::DeleteCurrentValue(unsigned long tag)
{
    return m_object.Report(MC_Delete_Current_Value(m_object.Id(), tag));
}

DCMRESULT DcmAttributeSet::DeleteRange(unsigned long firstTag, unsigned long lastTag)
{
    return m_object.Report(MC_Delete_Range(m_object.Id(), firstTag, lastTag));
}

DCMRESULT DcmAttributeSet::SetValueRepresentation(unsigned long tag, MC_VR vr)
{
    return m_object.Report(MC_Set_Value_Representation(m_object.Id(), tag, vr));
}

DCMRESULT DcmAttributeSet::GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount)
{
    return m_object.Report(MC_Get_Attribute_Info(m_object.Id(), tag, vr, valueCount));
}

DCMRESULT DcmAttributeSet::GetValueCount(unsigned long tag, int* valueCount)
{
    return m_object.Report(MC_Get_Value_Count(m_object.Id(), tag, valueCount));
}

DCMRESULT DcmAttributeSet::GetValueLength(unsigned long tag, int valueNumber, unsigned long* length)
{
    return m_object.Report(MC_Get_Value_Length(m_object.Id(), tag, valueNumber, length));
}

DCMRESULT DcmAttributeSet::SetNullValue(unsigned long tag)
{
    return m_object.Report(MC_Set_Value_To_NULL(m_object.Id(), tag));
}

// The toolkit's "empty" is an attribute without any value, while its NULL, used by SetNullValue,
// is a value of zero length; the two calls are not interchangeable.
DCMRESULT DcmAttributeSet::RemoveValue(unsigned long tag)
{
    return m_object.Report(MC_Set_Value_To_Empty(m_object.Id(), tag));
}

DCMRESULT DcmAttributeSet::GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return m_object.Report(MC_Get_First_Attribute(m_object.Id(), tag, vr, valueCount));
}

DCMRESULT DcmAttributeSet::GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return m_object.Report(MC_Get_Next_Attribute(m_object.Id(), tag, vr, valueCount));
}

// The end of the list, a failed step and a stop by the callback leave the loop alike, so the
// result does not tell them apart; a callback that has to report something does so through
// userData. An object without attributes gets no call.
DCMRESULT DcmAttributeSet::GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc)
{
    CDcmObjectCommon& owner = m_object.Owner();
    unsigned long tag = 0;
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    for (DCMRESULT more = GetFirstAttribute(&tag, &vr, &count); more == DCM_SUCCESS;
         more = GetNextAttribute(&tag, &vr, &count)) {
        const DCMRESULT goOn =
            proc ? proc(&owner, tag, vr, count, userData) : owner.OnGetAttribute(tag, vr, count, userData);
        if (goOn != DCM_SUCCESS)
            break;
    }
    return DCM_SUCCESS;
}

DCMRESULT DcmAttributeSet::GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus)
{
    return ReportStatusTo(MC_Get_Tag_Info(tag, name, bufferSize, nullptr), pStatus);
}

DCMRESULT DcmAttributeSet::GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus)
{
    // Zero-filled and announced one byte shorter than it is, 256 of 257, so a terminator follows
    // the name even when the toolkit fills all it was offered or writes nothing.
    char buffer[kTagNameBuffer] = {};
    const DCMRESULT result = GetTagInfo(tag, kTagNameBuffer - 1, buffer, pStatus);
    name = ambrel::FromToolkit(buffer);
    return result;
}
