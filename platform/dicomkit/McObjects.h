// Messages, files and items, known by integer ids. The ids of freed objects are
// never handed out again: using one gives MC_INVALID_MESSAGE_ID, MC_INVALID_FILE_ID
// or MC_INVALID_ITEM_ID.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// A new message without service or command.
MC_STATUS MC_Open_Empty_Message(int* messageId);
// Frees a message with its items; the id is set to 0.
MC_STATUS MC_Free_Message(int* messageId);
// Removes every attribute of a message.
MC_STATUS MC_Empty_Message(int messageId);

// A new stand-alone item of the named item type (may be empty). It belongs to the
// caller until it is made a value of a sequence.
MC_STATUS MC_Open_Item(int* itemId, const char* itemName);
// Frees a stand-alone item. For an item that belongs to a sequence only the id is
// released; the item stays in its sequence.
MC_STATUS MC_Free_Item(int* itemId);
MC_STATUS MC_Empty_Item(int itemId);
// The item type name given to MC_Open_Item (empty for items read from data sets).
MC_STATUS MC_Get_Item_Name(int itemId, int bufferSize, char* buffer);

// Frees a file object; the id is set to 0.
MC_STATUS MC_Free_File(int* fileId);
// Removes every attribute of a file object, its meta information included.
MC_STATUS MC_Empty_File(int fileId);

// Lets a message or file be held as its encoded bytes while it is not among the few such
// objects used last; any call on it, its items or its values parses it back unseen. An
// object that cannot be encoded stays as it is.
MC_STATUS MC_Compact_When_Idle(int id);

// Makes the toolkit's own records of messages and files anew on the calling thread's heap;
// ids that name none are passed over. Files read on worker threads that end, then kept by
// another thread, would otherwise leave small blocks in the workers' heaps that keep their
// freed pages resident.
MC_STATUS MC_Rehome_Objects(const int* ids, int count);

PLATFORM_DICOMKIT_EXPORT_END
