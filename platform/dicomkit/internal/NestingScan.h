// How deep a data set's sequences nest, found by walking its encoded bytes without recursion,
// before DCMTK's reader, which recurses once per level and runs out of stack on data nested
// some thousands deep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dicomkit {

// Deeper than any data set a modality or a report writer makes; a reader refuses beyond it.
constexpr int kMaxSequenceNesting = 200;

struct NestingScanResult {
    uint64_t elements = 0; // elements met, items and delimiters not counted
    int deepest = 0;       // sequences inside sequences, 1 for a sequence at the top
    bool tooDeep = false;  // the walk stopped at a sequence deeper than the limit
};

struct NestingScanInput {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t start = 0;      // offset of the data set's first element
    bool explicitVR = true;
    bool bigEndian = false;
    int limit = kMaxSequenceNesting;
};

// Walks the elements from start to the end of the data (or to the first header that does not
// fit: the reader reports that damage itself).
NestingScanResult scanNesting(const NestingScanInput& input);

// The same over a file on disc, mapped rather than read.
NestingScanResult scanFileNesting(const char* path, size_t start, bool explicitVR, bool bigEndian,
                                  int limit = kMaxSequenceNesting);

} // namespace dicomkit
