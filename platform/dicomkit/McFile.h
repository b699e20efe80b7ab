// Part 10 file objects: creating them, reading and writing them through functions,
// their file name, length and preamble, and turning messages into files and back.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// An empty file object that carries the file name; nothing is read or written yet.
MC_STATUS MC_Create_Empty_File(int* fileId, const char* fileName);
// The same for a service and command (see MC_Open_Message).
MC_STATUS MC_Create_File(int* fileId, const char* fileName, const char* serviceName, unsigned short command);

// Reads the Part 10 file that the function supplies into the file object, replacing
// its contents. A file without the 128-byte preamble and "DICM" fails with
// MC_INVALID_FILE, data that end inside an attribute with MC_UNEXPECTED_EOD, lengths
// that do not fit with MC_STREAM_PARSE_ERROR, a function that refuses with
// MC_CANNOT_COMPLY. Attributes with a callback the object took over (MC_Set_Message_Callbacks)
// are handed to it after the read; when writing, such attributes without a value are
// asked of their callback first.
MC_STATUS MC_Open_File(int applicationId, int fileId, void* userInfo, MC_FILE_READ_FUNC readFunction);
// The same, leaving OB and OW values above 64 KiB unread (in the file, when the
// function is the layer's own reader named by MC_Open_File_From_Disk's path).
MC_STATUS MC_Open_File_Bypass_OBOW(int applicationId, int fileId, void* userInfo, MC_FILE_READ_FUNC readFunction);
// Stops before the first attribute at or beyond the tag and writes its offset in the file.
MC_STATUS MC_Open_File_Upto_Tag(int applicationId, int fileId, void* userInfo, unsigned long tag,
                                long* offset, MC_FILE_READ_FUNC readFunction);
// The same read, with of the data set's first level only the attributes `wanted` names (and the
// character set) parsed at once; the whole file is parsed from the bytes read the first time
// anything else of it is asked for. A value read of a listed attribute, or of one the file does
// not hold, needs no more. A file of a layout the layer does not lay out itself (other than
// explicit VR little endian, or of very many attributes) is read whole at once, as above.
MC_STATUS MC_Open_File_Header(int applicationId, int fileId, void* userInfo, unsigned long tag, long* offset,
                              MC_FILE_READ_FUNC readFunction, const unsigned long* wanted, int wantedCount);

// Tells the reads above the path and size of the file behind the read function, so
// that bypassed values stay loadable and impossible lengths are refused early; a
// size of 0 is taken from the file system. Kept until the next read of the object.
MC_STATUS MC_Set_File_Source(int fileId, const char* path, unsigned long long size);

// Encodes the file object (preamble, "DICM", group 0002, data set) in its transfer
// syntax (0002,0010) and hands the bytes to the function; `padding` bytes of trailing
// padding are appended when above 0.
MC_STATUS MC_Write_File_By_Callback(int applicationId, int fileId, int padding, void* userInfo,
                                    MC_FILE_WRITE_FUNC writeFunction);

MC_STATUS MC_Reset_Filename(int fileId, const char* fileName);
MC_STATUS MC_Get_Filename(int fileId, char* buffer, int bufferSize);
// Length of the file as it would be written now.
MC_STATUS MC_Get_File_Length(int fileId, unsigned long* length);
MC_STATUS MC_Set_File_Preamble(int fileId, const char* preamble);
MC_STATUS MC_Get_File_Preamble(int fileId, char* preamble);

// A message becomes a file object of that name (same id), and back.
MC_STATUS MC_Message_To_File(int msgId, const char* fileName);
MC_STATUS MC_File_To_Message(int fileId);

PLATFORM_DICOMKIT_EXPORT_END
