// Raw data-set streams: a data set without Part 10 header, read from or written to a
// function, in a given transfer syntax and between two tags.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

// Parses the stream into the message: attributes before startTag are dropped, reading
// stops at the first attribute at or beyond stopTag. On a parse error `errorTag`
// receives the tag being read.
MC_STATUS MC_Stream_To_Message(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               unsigned long* errorTag, void* userInfo, MC_STREAM_READ_FUNC readFunction);
// The same; `offset` receives the stream position of the first attribute at or beyond
// stopTag (the end of the stream when there is none).
MC_STATUS MC_Stream_To_Message_With_Offset(int msgId, unsigned long startTag, unsigned long stopTag,
                                           TRANSFER_SYNTAX syntax, unsigned long* errorTag, long* offset,
                                           void* userInfo, MC_STREAM_READ_FUNC readFunction);
// Encodes the attributes from startTag to stopTag (both included).
MC_STATUS MC_Message_To_Stream(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               void* userInfo, MC_STREAM_WRITE_FUNC writeFunction);
MC_STATUS MC_Get_Stream_Length(int msgId, unsigned long startTag, unsigned long stopTag, TRANSFER_SYNTAX syntax,
                               unsigned long* length);

// Tells the next read of the message or file through a caller's function how many bytes that
// function will supply, so that a length beyond them is refused before anything is allocated.
// Kept until that read.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Set_Read_Size(int id, unsigned long long size);
