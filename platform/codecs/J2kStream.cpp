/*
 * Lets OpenJPEG read from and write to memory through callbacks. The library's user pointer
 * carries the J2kMemorySource or J2kMemorySink, and the read, write, skip and seek callbacks share
 * its one position. The read side never leaves the given bytes; the write side grows the vector as
 * needed.
 */
#include "codecs/J2kStream.h"

#include <algorithm>
#include <cstring>

namespace codecs {
namespace {

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* s = static_cast<J2kMemorySource*>(user);
    // OpenJPEG takes -1, not 0, as the end of the data.
    if (s->position >= s->length)
        return static_cast<OPJ_SIZE_T>(-1);
    const std::size_t n = std::min<std::size_t>(bytes, s->length - s->position);
    std::memcpy(buffer, s->data + s->position, n);
    s->position += n;
    return n;
}

OPJ_OFF_T SkipRead(OPJ_OFF_T bytes, void* user)
{
    auto* s = static_cast<J2kMemorySource*>(user);
    const OPJ_OFF_T target = static_cast<OPJ_OFF_T>(s->position) + bytes;
    if (target < 0)
        return -1;
    // A skip past the end stops at the end, and the next Read reports it.
    s->position = std::min<std::size_t>(static_cast<std::size_t>(target), s->length);
    return bytes;
}

OPJ_BOOL SeekRead(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<J2kMemorySource*>(user);
    // The end itself is a valid position: with length 100, 100 is accepted and 101 refused.
    if (position < 0 || static_cast<std::size_t>(position) > s->length)
        return OPJ_FALSE;
    s->position = static_cast<std::size_t>(position);
    return OPJ_TRUE;
}

OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* s = static_cast<J2kMemorySink*>(user);
    // After a seek back, existing bytes are overwritten: 20 bytes at position 40 of 100 leave the
    // size at 100, while at position 90 they grow it to 110.
    if (s->position + bytes > s->bytes->size())
        s->bytes->resize(s->position + bytes);
    std::memcpy(s->bytes->data() + s->position, buffer, bytes);
    s->position += bytes;
    return bytes;
}

OPJ_OFF_T SkipWrite(OPJ_OFF_T bytes, void* user)
{
    auto* s = static_cast<J2kMemorySink*>(user);
    const OPJ_OFF_T target = static_cast<OPJ_OFF_T>(s->position) + bytes;
    if (target < 0)
        return -1;
    s->position = static_cast<std::size_t>(target);
    // resize fills the skipped gap with zeros.
    if (s->position > s->bytes->size())
        s->bytes->resize(s->position);
    return bytes;
}

OPJ_BOOL SeekWrite(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<J2kMemorySink*>(user);
    if (position < 0)
        return OPJ_FALSE;
    s->position = static_cast<std::size_t>(position);
    if (s->position > s->bytes->size())
        s->bytes->resize(s->position);
    return OPJ_TRUE;
}

void Ignore(const char*, void*) {}

}  // namespace

opj_stream_t* MakeJ2kReadStream(J2kMemorySource& source)
{
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_TRUE);
    if (!stream)
        return nullptr;
    // No free function is given, so destroying the stream leaves the source to its owner.
    opj_stream_set_user_data(stream, &source, nullptr);
    // The length lets OpenJPEG work out how many bytes remain.
    opj_stream_set_user_data_length(stream, source.length);
    opj_stream_set_read_function(stream, Read);
    opj_stream_set_skip_function(stream, SkipRead);
    opj_stream_set_seek_function(stream, SeekRead);
    return stream;
}

opj_stream_t* MakeJ2kWriteStream(J2kMemorySink& sink)
{
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    if (!stream)
        return nullptr;
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, Write);
    opj_stream_set_skip_function(stream, SkipWrite);
    opj_stream_set_seek_function(stream, SeekWrite);
    return stream;
}

void SilenceJ2kCodec(opj_codec_t* codec)
{
    opj_set_info_handler(codec, Ignore, nullptr);
    opj_set_warning_handler(codec, Ignore, nullptr);
    opj_set_error_handler(codec, Ignore, nullptr);
}

}  // namespace codecs
