// Types of the file, stream, large-value, DICOMDIR and validation calls.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

// Status codes of files, streams and DICOMDIR (texts in MC_Error_Message).
constexpr MC_STATUS MC_INVALID_FILE{4040};       // no preamble and "DICM", or a bad header
constexpr MC_STATUS MC_UNEXPECTED_EOD{4041};     // the data end inside an attribute
constexpr MC_STATUS MC_STREAM_PARSE_ERROR{4042}; // lengths or tags that do not fit
constexpr MC_STATUS MC_INVALID_TRANSFER_SYNTAX{4043};
constexpr MC_STATUS MC_INVALID_DIRECTORY{4044}; // record offsets that lead nowhere
constexpr MC_STATUS MC_NO_MORE_RECORDS{4045};
constexpr MC_STATUS MC_DOES_NOT_VALIDATE{4046};
constexpr MC_STATUS MC_NO_MORE_ERRORS{4047};
constexpr MC_STATUS MC_FILE_SYSTEM_ERROR{4048};
constexpr MC_STATUS MC_CANNOT_CONVERT_PIXELS{4049};
constexpr MC_STATUS MC_NESTING_TOO_DEEP{4051}; // sequences past the readers' depth
constexpr MC_STATUS MC_DIRECTORY_CYCLE{4052};  // DICOMDIR records that lead back to one another

// Supplies the next bytes of a Part 10 file: sets the byte count and a buffer that
// stays valid until the next call, and the last flag with the final bytes.
typedef MC_STATUS (*MC_FILE_READ_FUNC)(char* fileName, void* userInfo, int* dataSize, void** dataBuffer, int isFirst,
                                       int* isLast);
// Receives the encoded file in order.
typedef MC_STATUS (*MC_FILE_WRITE_FUNC)(char* fileName, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                                        int isLast);

// Raw data-set streams.
typedef MC_STATUS (*MC_STREAM_READ_FUNC)(int msgId, void* userInfo, int isFirst, int* dataSize, void** dataBuffer,
                                         int* isLast);
typedef MC_STATUS (*MC_STREAM_WRITE_FUNC)(int msgId, void* userInfo, int dataSize, void* dataBuffer, int isFirst,
                                          int isLast);

// Values supplied to and received from functions, piece by piece.
typedef MC_STATUS (*MC_VALUE_SUPPLY_FUNC)(int msgId, unsigned long tag, int isFirst, void* userInfo, int* dataSize,
                                          void** dataBuffer, int* isLast);
typedef MC_STATUS (*MC_VALUE_RECEIVE_FUNC)(int msgId, unsigned long tag, void* userInfo, int dataSize, void* dataBuffer,
                                           int isFirst, int isLast);

// Pixel-data compression and decompression for MC_Duplicate_Message: called once per
// frame (first and last flags mark the frame's pieces); the output stays valid until
// the next call; a last call with the release flag frees the context.
typedef MC_STATUS (*MC_COMPRESSION_FUNC)(int msgId, void** context, unsigned long dataLength, void* dataValue,
                                         unsigned long* outLength, void** outValue, int isFirst, int isLast,
                                         int release);

// Validation.
enum VAL_LEVEL : int {
    Validation_Level1 = 1, // errors only
    Validation_Level2,     // errors and warnings
    Validation_Level3,     // errors, warnings and information
};

enum MC_VAL_KIND : int {
    MC_VAL_ERROR = 1,
    MC_VAL_WARNING,
    MC_VAL_INFO,
};

struct PLATFORM_DICOMKIT_EXPORT ValErr_struct {
    unsigned long Tag; // the attribute, 0 for the object as a whole
    int Value;         // number of the value concerned (from 1), 0 for the attribute
    MC_VAL_KIND Kind;
    MC_STATUS Status;    // what is wrong, as a status code
    const char* Message; // readable text, owned by the layer
};
