// The structured-report content tree of a message. The tree lives in the data set
// itself: the root content item is the data set, and the children of a content item
// are the items of its Content Sequence (0040,A730). Content items are item ids.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Opens and closes the tree view of a message. The tree is the data set, so both
// only check the message.
MC_STATUS MC_Message_To_SR(int msgId);
MC_STATUS MC_SR_To_Message(int msgId);

// The root content item (the data set as an item), made on first request.
MC_STATUS MC_SR_Add_Root(int msgId, int* rootItemId);
// The root content item of a message that has one (Value Type or Content Sequence
// at the top level, or a root added earlier); MC_NOT_SR_CONTENT otherwise.
MC_STATUS MC_SR_Get_Root(int msgId, int* rootItemId);

// Appends a stand-alone item as the last child of a content item.
MC_STATUS MC_SR_Add_Child(int parentItemId, int childItemId);
// The first or next child of a content item; isLast is 1 for the last child.
MC_STATUS MC_SR_Get_First_Child(int parentItemId, int* childItemId, int* isLast);
MC_STATUS MC_SR_Get_Next_Child(int parentItemId, int* childItemId, int* isLast);
// Removes a content item, with its children, from its parent and frees it.
MC_STATUS MC_SR_Delete_Child(int itemId);
// The position of a content item: "1" for the root, "1.2.1" for the first child of
// the root's second child.
MC_STATUS MC_SR_Get_Location(int itemId, int bufferSize, char* buffer);

PLATFORM_DICOMKIT_EXPORT_END
