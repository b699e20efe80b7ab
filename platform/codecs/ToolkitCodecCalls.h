// The DICOM toolkit's codecs as this layer reaches them: the table of functions that their
// library hands out. Shared by the caller and that library. Internal to this layer.
#pragma once

#include "codecs/IjgCodec.h"

namespace codecs {

struct ToolkitCodecCalls {
    decltype(&IjgDecode) ijgDecode;
    decltype(&IjgEncodeExtended12) ijgEncodeExtended12;
    decltype(&IjgEncodeLossless) ijgEncodeLossless;
};

// The one function the library exports: its table, the same for every call.
using ToolkitCodecEntry = const ToolkitCodecCalls* (*)();
constexpr const char* kToolkitCodecEntry = "codecs_toolkit_calls";
constexpr const char* kToolkitCodecLibraryName = "libplatform_toolkitcodecs.so";

}  // namespace codecs
