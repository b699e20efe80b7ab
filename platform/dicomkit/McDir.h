// DICOMDIR directory records: levels (entities) of records linked by their offsets.
// The DICOMDIR is a file object read with MC_Open_File; records are items that
// belong to it. Each entity keeps its reading position. The record type text belongs
// to the layer and stays valid while the record lives. isLast is 1 for the last
// record of its entity.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

MC_STATUS MC_Dir_Root_Entity(int dirId, int* entityId, int* itemId, char** recordType, int* isLast);
MC_STATUS MC_Dir_First_Record(int dirId, int entityId, int* itemId, char** recordType, int* isLast);
MC_STATUS MC_Dir_Next_Record(int dirId, int entityId, int* itemId, char** recordType, int* isLast);
// The first record of the lower-level entity that a record refers to.
MC_STATUS MC_Dir_Next_Entity(int dirId, int itemId, int* entityId, int* lowerItemId, char** recordType, int* isLast);

MC_STATUS MC_Dir_Root_Count(int dirId, int* count);
MC_STATUS MC_Dir_Entity_Count(int dirId, int entityId, int* count);
// The number of records in the lower-level entity of a record.
MC_STATUS MC_Dir_Item_Count(int dirId, int itemId, int* count);

// A new record of the given type as the last of the entity.
MC_STATUS MC_Dir_Add_Record(int dirId, int entityId, const char* recordType, int* itemId);
// A new record of the given type as the first record of the lower-level entity under
// a record (made when the record has none).
MC_STATUS MC_Dir_Add_Entity(int dirId, int itemId, const char* recordType, int* entityId, int* newItemId);
// Removes a record with the levels below it; the lower levels of a record only.
MC_STATUS MC_Dir_Delete_Record(int dirId, int itemId);
MC_STATUS MC_Dir_Delete_Referenced_Entity(int dirId, int itemId);

// Multi-referenced file records: a new MRDR for the file id text, a record's
// reference to one, and its removal.
MC_STATUS MC_Dir_Open_MRDR(int dirId, int itemId, const char* fileId, int* mrdrItemId);
MC_STATUS MC_Dir_Reference_MRDR(int dirId, int itemId, int mrdrItemId);
MC_STATUS MC_Dir_Remove_Ref_MRDR(int dirId, int itemId);

PLATFORM_DICOMKIT_EXPORT_END
