// Private attributes, each named by its private creator, the (odd) group and the element byte
// of the creator's block in that group: the toolkit finds or reserves the block. Every value
// form of a standard tag exists here with the same value arguments.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"
#include "base/Types.h"
#include "dicomkit/McFileTypes.h"

class CDcmItem;

class AMBREL_EXPORT DcmPrivateAttributes {
public:
    explicit DcmPrivateAttributes(const DcmObjectHandle& object) : m_object(object) {}

    // Blocks and attributes.
    DCMRESULT AddPrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr);
    DCMRESULT AddPrivateBlock(const CString& privateCreator, WORD group);
    DCMRESULT DeletePrivateAttribute(const CString& privateCreator, WORD group, BYTE elementByte);
    DCMRESULT DeletePrivateBlock(const CString& privateCreator, WORD group);
    DCMRESULT SetValueRepresentation(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR vr);
    DCMRESULT GetPrivateAttributeInfo(const CString& privateCreator, WORD group, BYTE elementByte, MC_VR* vr,
                                      int* valueCount);
    DCMRESULT GetValueCount(const CString& privateCreator, WORD group, BYTE elementByte, int* valueCount);
    DCMRESULT GetValueLength(const CString& privateCreator, WORD group, BYTE elementByte, int valueNumber,
                             unsigned long* length);
    DCMRESULT SetNullValue(const CString& privateCreator, WORD group, BYTE elementByte);
    DCMRESULT RemoveValue(const CString& privateCreator, WORD group, BYTE elementByte);
    // The attribute's name in the toolkit's data dictionary.
    static DCMRESULT GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* name,
                                MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(const CString& privateCreator, WORD group, BYTE elementByte, CString& name,
                                MC_STATUS* pStatus = nullptr);

    // Values of a data type chosen at run time, and raw bytes.
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, const void* value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize,
                       void* value, int* length);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, MC_DT type, int bufferSize,
                           void* value, int* length);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, void* buffer,
                       int* length);

    // Texts, as for standard tags.
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const char* text, int nNLS = -1);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, const CString& text, int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const char* text,
                           int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const wchar_t* text,
                           int nNLS = -1);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, const CString& text,
                           int nNLS = -1);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CString& value, int nNLS = -1);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* buffer,
                       int nNLS = -1);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CString& value, int nNLS = -1);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int bufferSize, char* buffer,
                           int nNLS = -1);

    // Sequence items, and values through functions.
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, CDcmItem* item);
    DCMRESULT CreateItem(const CString& privateCreator, WORD group, BYTE elementByte, const CString& itemName,
                         CDcmItem* item);
    DCMRESULT CreateNextItem(const CString& privateCreator, WORD group, BYTE elementByte, const CString& itemName,
                             CDcmItem* item);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                       MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, void* userData,
                       MC_VALUE_RECEIVE_FUNC receive);

    // Numbers.
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, double value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, double* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, float value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, float* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, int value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, int* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, short value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, short* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, long value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, long* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned int* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned short* value);
    DCMRESULT SetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value);
    DCMRESULT SetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long value);
    DCMRESULT GetValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value);
    DCMRESULT GetNextValue(const CString& privateCreator, WORD group, BYTE elementByte, unsigned long* value);

private:
    DcmObjectHandle m_object;
};
