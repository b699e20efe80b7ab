/*
 * Turns a codec status into a fixed English text; the strings are literals, so callers never free
 * them.
 */
#include "codecs/CodecStatus.h"

namespace codecs {

const char* CodecStatusText(CodecStatus status)
{
    // Without a default label, compilers can warn about an enumerator that has no case.
    switch (status) {
    case CodecStatus::Ok: return "success";
    case CodecStatus::HeaderError: return "the stream header cannot be read";
    case CodecStatus::Unsupported: return "unsupported kind of stream or image";
    case CodecStatus::LayoutRefused: return "the output layout does not fit the stream";
    case CodecStatus::SizeMismatch: return "the output size does not match the stream";
    case CodecStatus::DataError: return "the stream is corrupt or truncated";
    case CodecStatus::EncodeError: return "encoding failed";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

}  // namespace codecs
