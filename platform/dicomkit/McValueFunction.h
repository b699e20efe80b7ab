// Values supplied by and handed to functions piece by piece, encapsulated pixel data
// built and read frame by frame, and the pixel-data compression callbacks.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McFileTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Sets the attribute from the bytes the function supplies until it sets the last
// flag. Texts are taken as they stand, binary values as little-endian bytes; for
// Pixel Data bytes that start with an item tag (FFFE,E000) are taken as an
// encapsulated value (offset table, fragments, sequence delimiter).
MC_STATUS MC_Set_Value_From_Function(int msgId, unsigned long tag, void* userInfo, MC_VALUE_SUPPLY_FUNC function);
MC_STATUS MC_Set_pValue_From_Function(int msgId, const char* privateCreator, unsigned short group,
                                      unsigned char elementByte, void* userInfo, MC_VALUE_SUPPLY_FUNC function);
// Hands the value to the function in pieces, in the form the setter takes.
MC_STATUS MC_Get_Value_To_Function(int msgId, unsigned long tag, void* userInfo, MC_VALUE_RECEIVE_FUNC function);
MC_STATUS MC_Get_pValue_To_Function(int msgId, const char* privateCreator, unsigned short group,
                                    unsigned char elementByte, void* userInfo, MC_VALUE_RECEIVE_FUNC function);

// Starts an encapsulated value with one frame taken from the function, and appends
// one more frame per further call; the close call writes the offset table.
MC_STATUS MC_Set_Encapsulated_Value_From_Function(int msgId, unsigned long tag, void* userInfo,
                                                  MC_VALUE_SUPPLY_FUNC function);
MC_STATUS MC_Set_Next_Encapsulated_Value_From_Function(int msgId, unsigned long tag, void* userInfo,
                                                       MC_VALUE_SUPPLY_FUNC function);
MC_STATUS MC_Close_Encapsulated_Value(int msgId, unsigned long tag);
// Hands the next frame of an encapsulated value to the function (its fragments, the
// first and last flags marking the frame's first and last piece); after the last
// frame MC_NO_MORE_VALUES, and the next call starts again with the first frame.
MC_STATUS MC_Get_Encapsulated_Value_To_Function(int msgId, unsigned long tag, void* userInfo,
                                                MC_VALUE_RECEIVE_FUNC function);

// Swaps the bytes of each 16-bit word of an OB or OW value in place.
MC_STATUS MC_Byte_Swap_OBOW(int msgId, unsigned long tag);

// Pixel-data compression callbacks used when the message is duplicated or written in
// a syntax that its pixel data are not in.
MC_STATUS MC_Register_Compression_Callbacks(int msgId, MC_COMPRESSION_FUNC compress, MC_COMPRESSION_FUNC decompress);

PLATFORM_DICOMKIT_EXPORT_END
