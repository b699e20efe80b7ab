// Outcome of a codec call.
#pragma once

namespace codecs {

enum class CodecStatus {
    Ok,
    HeaderError,     // the stream's header cannot be read
    Unsupported,     // a kind of stream or image that no codec here handles
    LayoutRefused,   // the requested output layout does not fit the stream
    SizeMismatch,    // the output buffer does not match the stream's own dimensions
    DataError,       // the stream is corrupt or truncated after its header
    EncodeError,     // the encoder failed
};

const char* CodecStatusText(CodecStatus status);

}  // namespace codecs
