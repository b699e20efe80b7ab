// Typed attribute values by tag and by private creator.
//
// Set forms replace all values with one; Set_Next forms append a value. Get forms
// read the first value; Get_Next forms read the value after the one read last (the
// first when none was read) and give MC_NO_MORE_VALUES after the last. Reading an
// attribute that is present without values gives MC_NULL_VALUE (zero-length value)
// or MC_EMPTY_VALUE (no value); an absent one MC_TAG_NOT_FOUND, or MC_INVALID_TAG
// when the dictionary does not know it either.
//
// Numbers convert between the binary representations and the decimal and integer
// strings; a value that does not fit the target gives MC_INCOMPATIBLE_VALUE or
// MC_INVALID_VALUE_FOR_VR. The item id of a stand-alone item is the value of a
// sequence (Set ..._From_Int) and reading a sequence as Int gives the id of an item.
// The private forms find the creator's block in the odd group (PS3.5 7.8); setters
// reserve a free block when the creator has none.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Generic forms: the data type says what `value` points to.
MC_STATUS MC_Set_Value(int msgId, unsigned long tag, MC_DT dataType, const void* value);
MC_STATUS MC_Set_Next_Value(int msgId, unsigned long tag, MC_DT dataType, const void* value);
MC_STATUS MC_Set_pValue(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, MC_DT dataType, const void* value);
MC_STATUS MC_Set_Next_pValue(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, MC_DT dataType, const void* value);
MC_STATUS MC_Get_Value(int msgId, unsigned long tag, MC_DT dataType, int bufferSize, void* value, int* valueLength);
MC_STATUS MC_Get_Next_Value(int msgId, unsigned long tag, MC_DT dataType, int bufferSize, void* value, int* valueLength);
MC_STATUS MC_Get_pValue(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, MC_DT dataType, int bufferSize, void* value, int* valueLength);
MC_STATUS MC_Get_Next_pValue(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, MC_DT dataType, int bufferSize, void* value, int* valueLength);

MC_STATUS MC_Set_Value_From_Double(int msgId, unsigned long tag, double value);
MC_STATUS MC_Set_Next_Value_From_Double(int msgId, unsigned long tag, double value);
MC_STATUS MC_Set_pValue_From_Double(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, double value);
MC_STATUS MC_Set_Next_pValue_From_Double(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, double value);
MC_STATUS MC_Get_Value_To_Double(int msgId, unsigned long tag, double* value);
MC_STATUS MC_Get_Next_Value_To_Double(int msgId, unsigned long tag, double* value);
MC_STATUS MC_Get_pValue_To_Double(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, double* value);
MC_STATUS MC_Get_Next_pValue_To_Double(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, double* value);

MC_STATUS MC_Set_Value_From_Float(int msgId, unsigned long tag, float value);
MC_STATUS MC_Set_Next_Value_From_Float(int msgId, unsigned long tag, float value);
MC_STATUS MC_Set_pValue_From_Float(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, float value);
MC_STATUS MC_Set_Next_pValue_From_Float(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, float value);
MC_STATUS MC_Get_Value_To_Float(int msgId, unsigned long tag, float* value);
MC_STATUS MC_Get_Next_Value_To_Float(int msgId, unsigned long tag, float* value);
MC_STATUS MC_Get_pValue_To_Float(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, float* value);
MC_STATUS MC_Get_Next_pValue_To_Float(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, float* value);

MC_STATUS MC_Set_Value_From_Int(int msgId, unsigned long tag, int value);
MC_STATUS MC_Set_Next_Value_From_Int(int msgId, unsigned long tag, int value);
MC_STATUS MC_Set_pValue_From_Int(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int value);
MC_STATUS MC_Set_Next_pValue_From_Int(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int value);
MC_STATUS MC_Get_Value_To_Int(int msgId, unsigned long tag, int* value);
MC_STATUS MC_Get_Next_Value_To_Int(int msgId, unsigned long tag, int* value);
MC_STATUS MC_Get_pValue_To_Int(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int* value);
MC_STATUS MC_Get_Next_pValue_To_Int(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int* value);

MC_STATUS MC_Set_Value_From_ShortInt(int msgId, unsigned long tag, short value);
MC_STATUS MC_Set_Next_Value_From_ShortInt(int msgId, unsigned long tag, short value);
MC_STATUS MC_Set_pValue_From_ShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, short value);
MC_STATUS MC_Set_Next_pValue_From_ShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, short value);
MC_STATUS MC_Get_Value_To_ShortInt(int msgId, unsigned long tag, short* value);
MC_STATUS MC_Get_Next_Value_To_ShortInt(int msgId, unsigned long tag, short* value);
MC_STATUS MC_Get_pValue_To_ShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, short* value);
MC_STATUS MC_Get_Next_pValue_To_ShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, short* value);

MC_STATUS MC_Set_Value_From_LongInt(int msgId, unsigned long tag, long value);
MC_STATUS MC_Set_Next_Value_From_LongInt(int msgId, unsigned long tag, long value);
MC_STATUS MC_Set_pValue_From_LongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, long value);
MC_STATUS MC_Set_Next_pValue_From_LongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, long value);
MC_STATUS MC_Get_Value_To_LongInt(int msgId, unsigned long tag, long* value);
MC_STATUS MC_Get_Next_Value_To_LongInt(int msgId, unsigned long tag, long* value);
MC_STATUS MC_Get_pValue_To_LongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, long* value);
MC_STATUS MC_Get_Next_pValue_To_LongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, long* value);

MC_STATUS MC_Set_Value_From_UInt(int msgId, unsigned long tag, unsigned int value);
MC_STATUS MC_Set_Next_Value_From_UInt(int msgId, unsigned long tag, unsigned int value);
MC_STATUS MC_Set_pValue_From_UInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned int value);
MC_STATUS MC_Set_Next_pValue_From_UInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned int value);
MC_STATUS MC_Get_Value_To_UInt(int msgId, unsigned long tag, unsigned int* value);
MC_STATUS MC_Get_Next_Value_To_UInt(int msgId, unsigned long tag, unsigned int* value);
MC_STATUS MC_Get_pValue_To_UInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned int* value);
MC_STATUS MC_Get_Next_pValue_To_UInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned int* value);

MC_STATUS MC_Set_Value_From_UShortInt(int msgId, unsigned long tag, unsigned short value);
MC_STATUS MC_Set_Next_Value_From_UShortInt(int msgId, unsigned long tag, unsigned short value);
MC_STATUS MC_Set_pValue_From_UShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned short value);
MC_STATUS MC_Set_Next_pValue_From_UShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned short value);
MC_STATUS MC_Get_Value_To_UShortInt(int msgId, unsigned long tag, unsigned short* value);
MC_STATUS MC_Get_Next_Value_To_UShortInt(int msgId, unsigned long tag, unsigned short* value);
MC_STATUS MC_Get_pValue_To_UShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned short* value);
MC_STATUS MC_Get_Next_pValue_To_UShortInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned short* value);

MC_STATUS MC_Set_Value_From_ULongInt(int msgId, unsigned long tag, unsigned long value);
MC_STATUS MC_Set_Next_Value_From_ULongInt(int msgId, unsigned long tag, unsigned long value);
MC_STATUS MC_Set_pValue_From_ULongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned long value);
MC_STATUS MC_Set_Next_pValue_From_ULongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned long value);
MC_STATUS MC_Get_Value_To_ULongInt(int msgId, unsigned long tag, unsigned long* value);
MC_STATUS MC_Get_Next_Value_To_ULongInt(int msgId, unsigned long tag, unsigned long* value);
MC_STATUS MC_Get_pValue_To_ULongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned long* value);
MC_STATUS MC_Get_Next_pValue_To_ULongInt(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, unsigned long* value);

// Texts. A value of up to bufferSize bytes is copied, with a terminating zero when
// there is room for it; a longer value gives MC_BUFFER_TOO_SMALL.
MC_STATUS MC_Set_Value_From_String(int msgId, unsigned long tag, const char* value);
MC_STATUS MC_Set_Next_Value_From_String(int msgId, unsigned long tag, const char* value);
MC_STATUS MC_Set_pValue_From_String(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, const char* value);
MC_STATUS MC_Set_Next_pValue_From_String(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, const char* value);
MC_STATUS MC_Get_Value_To_String(int msgId, unsigned long tag, int bufferSize, char* buffer);
MC_STATUS MC_Get_Next_Value_To_String(int msgId, unsigned long tag, int bufferSize, char* buffer);
MC_STATUS MC_Get_pValue_To_String(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int bufferSize, char* buffer);
MC_STATUS MC_Get_Next_pValue_To_String(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int bufferSize, char* buffer);

// The raw bytes of a value (little endian); `length` receives the byte count, also
// when the buffer is too small.
MC_STATUS MC_Get_Value_To_Buffer(int msgId, unsigned long tag, int bufferSize, void* buffer, int* length);
MC_STATUS MC_Get_pValue_To_Buffer(int msgId, const char* privateCreator, unsigned short group, unsigned char elementByte, int bufferSize, void* buffer, int* length);

PLATFORM_DICOMKIT_EXPORT_END
