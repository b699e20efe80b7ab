// Adding, deleting and inspecting attributes, the attribute walk, the data
// dictionary and listings.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Adds an attribute without value: a dictionary attribute, one with a representation
// of the caller's choice, or a private one (reserving the creator's block).
MC_STATUS MC_Add_Standard_Attribute(int msgId, unsigned long tag);
MC_STATUS MC_Add_Nonstandard_Attribute(int msgId, unsigned long tag, MC_VR vr);
MC_STATUS MC_Add_Private_Attribute(int msgId, const char* privateCreator, unsigned short group,
                                   unsigned char elementByte, MC_VR vr);
// Reserves the creator's block (gggg,00xx) in an odd group.
MC_STATUS MC_Add_Private_Block(int msgId, const char* privateCreator, unsigned short group);

MC_STATUS MC_Delete_Attribute(int msgId, unsigned long tag);
// Removes the value read last (MC_Get_Value... / MC_Get_Next_Value...) of an attribute.
MC_STATUS MC_Delete_Current_Value(int msgId, unsigned long tag);
MC_STATUS MC_Delete_Private_Attribute(int msgId, const char* privateCreator, unsigned short group,
                                      unsigned char elementByte);
// Removes the creator's block with every attribute in it.
MC_STATUS MC_Delete_Private_Block(int msgId, const char* privateCreator, unsigned short group);
// Removes every attribute from firstTag to lastTag, both included.
MC_STATUS MC_Delete_Range(int msgId, unsigned long firstTag, unsigned long lastTag);

// Chooses the representation of an attribute whose dictionary entry leaves it open
// (US or SS, OB or OW) or that was read as UN; the value bytes are kept as they are.
MC_STATUS MC_Set_Value_Representation(int msgId, unsigned long tag, MC_VR vr);
MC_STATUS MC_Set_pValue_Representation(int msgId, const char* privateCreator, unsigned short group,
                                       unsigned char elementByte, MC_VR vr);

// Representation and number of values of an attribute in the object (either may be null).
MC_STATUS MC_Get_Attribute_Info(int msgId, unsigned long tag, MC_VR* vr, int* valueCount);
MC_STATUS MC_Get_pAttribute_Info(int msgId, const char* privateCreator, unsigned short group,
                                 unsigned char elementByte, MC_VR* vr, int* valueCount);
MC_STATUS MC_Get_Value_Count(int msgId, unsigned long tag, int* valueCount);
MC_STATUS MC_Get_pValue_Count(int msgId, const char* privateCreator, unsigned short group,
                              unsigned char elementByte, int* valueCount);
// Byte length of value number valueNumber (from 1).
MC_STATUS MC_Get_Value_Length(int msgId, unsigned long tag, int valueNumber, unsigned long* length);
MC_STATUS MC_Get_pValue_Length(int msgId, const char* privateCreator, unsigned short group,
                               unsigned char elementByte, int valueNumber, unsigned long* length);

// A zero-length value: the attribute is present and empty (reads give MC_NULL_VALUE).
MC_STATUS MC_Set_Value_To_NULL(int msgId, unsigned long tag);
MC_STATUS MC_Set_pValue_To_NULL(int msgId, const char* privateCreator, unsigned short group,
                                unsigned char elementByte);
// No value: all values removed (reads give MC_EMPTY_VALUE).
MC_STATUS MC_Set_Value_To_Empty(int msgId, unsigned long tag);
MC_STATUS MC_Set_pValue_To_Empty(int msgId, const char* privateCreator, unsigned short group,
                                 unsigned char elementByte);

// The attributes in ascending tag order (a file's meta information first);
// MC_NO_MORE_ATTRIBUTES after the last.
MC_STATUS MC_Get_First_Attribute(int msgId, unsigned long* tag, MC_VR* vr, int* valueCount);
MC_STATUS MC_Get_Next_Attribute(int msgId, unsigned long* tag, MC_VR* vr, int* valueCount);

// Name (keyword) and representation of a tag in the data dictionary; vr may be null.
MC_STATUS MC_Get_Tag_Info(unsigned long tag, char* name, int nameSize, MC_VR* vr);
MC_STATUS MC_Get_pTag_Info(const char* privateCreator, unsigned short group, unsigned char elementByte,
                           char* name, int nameSize, MC_VR* vr);

// Writes a readable listing of the object into a file (standard output when null).
MC_STATUS MC_List_Message(int msgId, const char* fileName);
MC_STATUS MC_List_File(int fileId, const char* fileName);
MC_STATUS MC_List_Item(int itemId, const char* fileName);

PLATFORM_DICOMKIT_EXPORT_END
