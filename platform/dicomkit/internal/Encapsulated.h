// Encapsulated pixel data (PS3.5 A.4) as DCMTK pixel sequences and as the item byte
// stream that the value functions hand out and take in.
#pragma once

#include "dicomkit/McTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace dicomkit {

// The pixel sequence of an encapsulated pixel data element, or null.
DcmPixelSequence* encapsulatedSequence(DcmElement* element);

// A new pixel sequence of an item stream: Basic Offset Table item, fragment items,
// sequence delimiter (which may be missing at the very end). Null with a status on a
// bad item header or a length beyond the data.
DcmPixelSequence* parseItemStream(const unsigned char* data, size_t length, MC_STATUS& status);

// The item stream of a sequence as pieces: each header and each fragment's bytes, then
// the delimiter. Headers live in `headers`, fragment bytes in the sequence.
struct StreamPiece {
    const unsigned char* data;
    size_t length;
};
std::vector<StreamPiece> itemStreamPieces(DcmPixelSequence& sequence, std::vector<std::array<unsigned char, 8>>& headers);

// A new pixel sequence with one fragment per frame; with `offsets` the Basic Offset
// Table lists the frames.
DcmPixelSequence* sequenceOfFrames(const std::vector<std::vector<unsigned char>>& frames, bool offsets);
// Appends one fragment (padded to even length).
MC_STATUS appendFragment(DcmPixelSequence& sequence, const unsigned char* data, size_t length);
// Writes the Basic Offset Table from the fragments (one fragment per frame).
MC_STATUS fillOffsetTable(DcmPixelSequence& sequence);

// The fragments of each frame, as index ranges [first, end) over the items after the
// offset table: by the offset table when it has entries, otherwise one fragment per
// frame when there are as many as frames, otherwise all fragments one frame.
std::vector<std::pair<unsigned long, unsigned long>> frameFragments(DcmPixelSequence& sequence, long numberOfFrames);

} // namespace dicomkit
