// The toolkit codec library's one export: the table through which the codec layer calls it.
#include "codecs/ToolkitCodecCalls.h"

extern "C" __attribute__((visibility("default"))) const codecs::ToolkitCodecCalls* codecs_toolkit_calls()
{
    static const codecs::ToolkitCodecCalls calls{
        &codecs::IjgDecode,
        &codecs::IjgEncodeExtended12,
        &codecs::IjgEncodeLossless,
    };
    return &calls;
}
