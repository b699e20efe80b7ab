#include "Ambrel/DcmObjectCommon.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McObjects.h"

int CDcmObjectCommon::s_nDefaultNLS = 0;

CDcmObjectCommon::~CDcmObjectCommon() = default;

DCMRESULT CDcmObjectCommon::Close()
{
    MC_STATUS status = MC_NORMAL_COMPLETION;
    int id = m_nId;
    switch (m_nType) {
    case DCMOBJECT_MESSAGE:
        status = MC_Free_Message(&id);
        break;
    case DCMOBJECT_FILE:
        status = MC_Free_File(&id);
        break;
    case DCMOBJECT_ITEM:
        status = MC_Free_Item(&id);
        break;
    case DCMOBJECT_NONE: {
        // The kind is not known: whichever free fits the id releases it.
        int message = m_nId, file = m_nId, item = m_nId;
        MC_Free_Message(&message);
        MC_Free_File(&file);
        MC_Free_Item(&item);
        break;
    }
    }
    m_nType = DCMOBJECT_NONE;
    m_nId = 0;
    m_nNLS = 0;
    return SetStatus(status);
}

DCMRESULT CDcmObjectCommon::Clear()
{
    switch (m_nType) {
    case DCMOBJECT_MESSAGE:
        return SetStatus(MC_Empty_Message(m_nId));
    case DCMOBJECT_FILE:
        return SetStatus(MC_Empty_File(m_nId));
    case DCMOBJECT_ITEM:
        return SetStatus(MC_Empty_Item(m_nId));
    case DCMOBJECT_NONE:
        break;
    }
    return m_nStatus == MC_NORMAL_COMPLETION ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetAttribute(unsigned long, MC_VR, int, void*)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnSetValue(unsigned long, void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetValue(unsigned long, void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetValueEx(int, unsigned long, void*, int, int, void*)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnGetValueEx(unsigned long, void*, int, unsigned long, void*, int, int)
{
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::OnSetEncapsulatedValue(unsigned long, void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnGetEncapsulatedValue(unsigned long, void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnReadStream(void*, unsigned long*, void**, int, int*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmObjectCommon::OnWriteStream(void*, unsigned long, void*, int, int)
{
    return DCM_FAILURE;
}

void CDcmObjectCommon::List(const CString& path)
{
    const std::string file = ambrel::ToToolkit(path);
    switch (m_nType) {
    case DCMOBJECT_MESSAGE:
        MC_List_Message(m_nId, file.c_str());
        break;
    case DCMOBJECT_FILE:
        MC_List_File(m_nId, file.c_str());
        break;
    case DCMOBJECT_ITEM:
        MC_List_Item(m_nId, file.c_str());
        break;
    case DCMOBJECT_NONE:
        break;
    }
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, MC_DT type, const void* value)
{
    return Numbers().SetValue(tag, type, value);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, MC_DT type, const void* value)
{
    return Numbers().SetNextValue(tag, type, value);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return Numbers().GetValue(tag, type, bufferSize, value, length);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, MC_DT type, int bufferSize, void* value, int* length)
{
    return Numbers().GetNextValue(tag, type, bufferSize, value, length);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, int bufferSize, void* buffer, int* length)
{
    return Numbers().GetValue(tag, bufferSize, buffer, length);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const char* text, int nNLS)
{
    return Texts().SetValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return Texts().SetValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, const CString& text, int nNLS)
{
    return Texts().SetValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const char* text, int nNLS)
{
    return Texts().SetNextValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const wchar_t* text, int nNLS)
{
    return Texts().SetNextValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, const CString& text, int nNLS)
{
    return Texts().SetNextValue(tag, text, nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, CString& value, int nNLS)
{
    return Texts().GetValue(tag, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return Texts().GetValue(tag, bufferSize, buffer, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, CString& value, int nNLS)
{
    return Texts().GetNextValue(tag, value, nNLS);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS)
{
    return Texts().GetNextValue(tag, bufferSize, buffer, nNLS);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, CDcmItem* item)
{
    return Items().SetValue(tag, item);
}

DCMRESULT CDcmObjectCommon::SetNextValue(unsigned long tag, CDcmItem* item)
{
    return Items().SetNextValue(tag, item);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, CDcmItem* item)
{
    return Items().GetValue(tag, item);
}

DCMRESULT CDcmObjectCommon::GetNextValue(unsigned long tag, CDcmItem* item)
{
    return Items().GetNextValue(tag, item);
}

DCMRESULT CDcmObjectCommon::CreateItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return Items().CreateItem(tag, itemName, item);
}

DCMRESULT CDcmObjectCommon::CreateNextItem(unsigned long tag, const CString& itemName, CDcmItem* item)
{
    return Items().CreateNextItem(tag, itemName, item);
}

DCMRESULT CDcmObjectCommon::SetCode(unsigned long tag, const CString& codeValue, const CString& codingSchemeDesignator,
                                    const CString& codingSchemeVersion, const CString& codeMeaning)
{
    return Codes().SetCode(tag, codeValue, codingSchemeDesignator, codingSchemeVersion, codeMeaning);
}

DCMRESULT CDcmObjectCommon::SetCode(unsigned long tag, const DcmCode& code)
{
    return Codes().SetCode(tag, code);
}

DCMRESULT CDcmObjectCommon::SetNextCode(unsigned long tag, const CString& codeValue,
                                        const CString& codingSchemeDesignator, const CString& codingSchemeVersion,
                                        const CString& codeMeaning)
{
    return Codes().SetNextCode(tag, codeValue, codingSchemeDesignator, codingSchemeVersion, codeMeaning);
}

DCMRESULT CDcmObjectCommon::SetNextCode(unsigned long tag, const DcmCode& code)
{
    return Codes().SetNextCode(tag, code);
}

DCMRESULT CDcmObjectCommon::GetCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                                    CString& codingSchemeVersion, CString& codeMeaning)
{
    return Codes().GetCode(tag, codeValue, codingSchemeDesignator, codingSchemeVersion, codeMeaning);
}

DCMRESULT CDcmObjectCommon::GetCode(unsigned long tag, DcmCode& code)
{
    return Codes().GetCode(tag, code);
}

DCMRESULT CDcmObjectCommon::GetNextCode(unsigned long tag, CString& codeValue, CString& codingSchemeDesignator,
                                        CString& codingSchemeVersion, CString& codeMeaning)
{
    return Codes().GetNextCode(tag, codeValue, codingSchemeDesignator, codingSchemeVersion, codeMeaning);
}

DCMRESULT CDcmObjectCommon::GetNextCode(unsigned long tag, DcmCode& code)
{
    return Codes().GetNextCode(tag, code);
}

DCMRESULT CDcmObjectCommon::SetRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    return Codes().SetRefSOP(tag, classUID, instanceUID);
}

DCMRESULT CDcmObjectCommon::SetNextRefSOP(unsigned long tag, const CString& classUID, const CString& instanceUID)
{
    return Codes().SetNextRefSOP(tag, classUID, instanceUID);
}

DCMRESULT CDcmObjectCommon::GetRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    return Codes().GetRefSOP(tag, classUID, instanceUID);
}

DCMRESULT CDcmObjectCommon::GetNextRefSOP(unsigned long tag, CString& classUID, CString& instanceUID)
{
    return Codes().GetNextRefSOP(tag, classUID, instanceUID);
}

DCMRESULT CDcmObjectCommon::SetValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    return Large().SetValue(tag, userData, supply);
}

DCMRESULT CDcmObjectCommon::GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    return Large().GetValue(tag, userData, receive);
}

DCMRESULT CDcmObjectCommon::GetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                                     MC_VALUE_RECEIVE_FUNC receive)
{
    return Private().GetValue(privateCreator, group, elementByte, userData, receive);
}

DCMRESULT CDcmObjectCommon::SetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    return Large().SetEncapsulatedValue(tag, userData, supply);
}

DCMRESULT CDcmObjectCommon::SetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply)
{
    return Large().SetNextEncapsulatedValue(tag, userData, supply);
}

DCMRESULT CDcmObjectCommon::CloseEncapsulatedValue(unsigned long tag)
{
    return Large().CloseEncapsulatedValue(tag);
}

DCMRESULT CDcmObjectCommon::GetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    return Large().GetEncapsulatedValue(tag, userData, receive);
}

DCMRESULT CDcmObjectCommon::GetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive)
{
    return Large().GetNextEncapsulatedValue(tag, userData, receive);
}

DCMRESULT CDcmObjectCommon::SetValueEx(unsigned long tag, int frames, int* frameSizes, void** frameAddresses)
{
    return Large().SetValueEx(tag, frames, frameSizes, frameAddresses);
}

DCMRESULT CDcmObjectCommon::SetValueExForFileMap(unsigned long tag, int frames, int* frameSizes, void** frameAddresses,
                                                 const CString& mappingName)
{
    return Large().SetValueExForFileMap(tag, frames, frameSizes, frameAddresses, mappingName);
}

DCMRESULT CDcmObjectCommon::GetValueEx(unsigned long tag, void* userData, DCMGETVALUEEXPROC frameProc)
{
    return Large().GetValueEx(tag, userData, frameProc);
}

DCMRESULT CDcmObjectCommon::GetValueEx(void** cursor, int length, void* data, int isFirst, int isLast,
                                       int nativeFrameSize, void* userData, DCMFRAMEPROC frameProc)
{
    return Large().GetValueEx(cursor, length, data, isFirst, isLast, nativeFrameSize, userData, frameProc);
}

DCMRESULT CDcmObjectCommon::ReadStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                       unsigned long* errorTag, void* userData, MC_STREAM_READ_FUNC read)
{
    return Streams().ReadStream(startTag, stopTag, syntax, errorTag, userData, read);
}

DCMRESULT CDcmObjectCommon::ReadStream2(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                        unsigned long* errorTag, long* offset, void* userData, MC_STREAM_READ_FUNC read)
{
    return Streams().ReadStream2(startTag, stopTag, syntax, errorTag, offset, userData, read);
}

DCMRESULT CDcmObjectCommon::ReadStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                           unsigned long* errorTag, const CString& path)
{
    return Streams().ReadStreamFile(startTag, stopTag, syntax, errorTag, path);
}

DCMRESULT CDcmObjectCommon::WriteStream(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                        void* userData, MC_STREAM_WRITE_FUNC write)
{
    return Streams().WriteStream(startTag, stopTag, syntax, userData, write);
}

DCMRESULT CDcmObjectCommon::WriteStreamFile(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                            const CString& path)
{
    return Streams().WriteStreamFile(startTag, stopTag, syntax, path);
}

DCMRESULT CDcmObjectCommon::GetStreamLength(unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                                            unsigned long* length)
{
    return Streams().GetStreamLength(startTag, stopTag, syntax, length);
}

DCMRESULT CDcmObjectCommon::RegisterCompressor(MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress)
{
    return Streams().RegisterCompressor(compress, decompress);
}

DCMRESULT CDcmObjectCommon::SwapByteOBOW(unsigned long tag)
{
    return Streams().SwapByteOBOW(tag);
}

DCMRESULT CDcmObjectCommon::AddStandardAttribute(unsigned long tag)
{
    return Attributes().AddStandardAttribute(tag);
}

DCMRESULT CDcmObjectCommon::AddNonStandardAttribute(unsigned long tag, MC_VR vr)
{
    return Attributes().AddNonStandardAttribute(tag, vr);
}

DCMRESULT CDcmObjectCommon::AddPrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr)
{
    return Private().AddPrivateAttribute(privateCreator, group, elementByte, vr);
}

DCMRESULT CDcmObjectCommon::AddPrivateBlock(const CString& privateCreator, WORD group)
{
    return Private().AddPrivateBlock(privateCreator, group);
}

DCMRESULT CDcmObjectCommon::DeleteAttribute(unsigned long tag)
{
    return Attributes().DeleteAttribute(tag);
}

DCMRESULT CDcmObjectCommon::DeleteCurrentValue(unsigned long tag)
{
    return Attributes().DeleteCurrentValue(tag);
}

DCMRESULT CDcmObjectCommon::DeletePrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte)
{
    return Private().DeletePrivateAttribute(privateCreator, group, elementByte);
}

DCMRESULT CDcmObjectCommon::DeletePrivateBlock(const CString& privateCreator, WORD group)
{
    return Private().DeletePrivateBlock(privateCreator, group);
}

DCMRESULT CDcmObjectCommon::DeleteRange(unsigned long firstTag, unsigned long lastTag)
{
    return Attributes().DeleteRange(firstTag, lastTag);
}

DCMRESULT CDcmObjectCommon::SetValueRepresentation(unsigned long tag, MC_VR vr)
{
    return Attributes().SetValueRepresentation(tag, vr);
}

DCMRESULT CDcmObjectCommon::GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount)
{
    return Attributes().GetAttributeInfo(tag, vr, valueCount);
}

DCMRESULT CDcmObjectCommon::GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte,
                                                    MC_VR* vr, int* valueCount)
{
    return Private().GetPrivateAttributeInfo(privateCreator, group, elementByte, vr, valueCount);
}

DCMRESULT CDcmObjectCommon::GetValueCount(unsigned long tag, int* valueCount)
{
    return Attributes().GetValueCount(tag, valueCount);
}

DCMRESULT CDcmObjectCommon::GetValueLength(unsigned long tag, int valueNumber, unsigned long* length)
{
    return Attributes().GetValueLength(tag, valueNumber, length);
}

DCMRESULT CDcmObjectCommon::SetNullValue(unsigned long tag)
{
    return Attributes().SetNullValue(tag);
}

DCMRESULT CDcmObjectCommon::RemoveValue(unsigned long tag)
{
    return Attributes().RemoveValue(tag);
}

DCMRESULT CDcmObjectCommon::GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return Attributes().GetFirstAttribute(tag, vr, valueCount);
}

DCMRESULT CDcmObjectCommon::GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount)
{
    return Attributes().GetNextAttribute(tag, vr, valueCount);
}

DCMRESULT CDcmObjectCommon::GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc)
{
    return Attributes().GetAttribute(userData, proc);
}

DCMRESULT CDcmObjectCommon::GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus)
{
    return DcmAttributeSet::GetTagInfo(tag, bufferSize, name, pStatus);
}

DCMRESULT CDcmObjectCommon::GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus)
{
    return DcmAttributeSet::GetTagInfo(tag, name, pStatus);
}

DCMRESULT CDcmObjectCommon::SetNLS(int nNLS)
{
    return Charset().SetNLS(nNLS);
}

DCMRESULT CDcmObjectCommon::GetNLS(int* pNLS)
{
    return Charset().GetNLS(pNLS);
}

DCMRESULT CDcmObjectCommon::SetAutoNLS(int nNLS)
{
    if (nNLS < 0)
        return DCM_FAILURE;
    m_nNLS = nNLS;
    return DCM_SUCCESS;
}

DCMRESULT CDcmObjectCommon::GetAutoNLS(int* pNLS) const
{
    if (!pNLS)
        return DCM_FAILURE;
    *pNLS = m_nNLS;
    return DCM_SUCCESS;
}

CDcmString CDcmObjectCommon::EncodeNLS(const CString& text, int nNLS)
{
    return DcmCharacterSet::EncodeNLS(text, nNLS);
}

CString CDcmObjectCommon::DecodeNLS(const CDcmString& bytes, int nNLS)
{
    return DcmCharacterSet::DecodeNLS(bytes, nNLS);
}

CDcmString CDcmObjectCommon::_EncodeNLS(const CDcmString& text, int nNLS)
{
    return DcmCharacterSet::_EncodeNLS(text, nNLS);
}

CDcmString CDcmObjectCommon::_DecodeNLS(const CDcmString& bytes, int nNLS)
{
    return DcmCharacterSet::_DecodeNLS(bytes, nNLS);
}
