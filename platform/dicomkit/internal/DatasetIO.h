// Reading and writing Part 10 files and raw data sets over piece functions: the DCMTK
// side of the file and stream calls, free of the registry. These are the only calls that hand
// bytes to DCMTK's parser, each through the stream whose guard bounds what the bytes may hold
// (nesting, lengths): whatever a data set is read from (a file, a caller's function, a memory
// buffer, a network message) it is read through one of them.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"
#include "dicomkit/internal/ChunkInputStream.h"
#include "dicomkit/internal/ChunkOutputStream.h"
#include "dicomkit/internal/ReadGuard.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <cstdint>
#include <string>

namespace dicomkit {

enum class FileReadMode { Whole, UptoTag, BypassOBOW };

struct FileReadOptions {
    FileReadMode mode = FileReadMode::Whole;
    uint32_t stopTag = 0;      // UptoTag: first tag not read
    std::string diskPath;      // the file behind the pieces, when there is one
    uint64_t knownSize = 0;    // its size, 0 when not known
    std::string name;          // the file's name, for what is logged of it
};

struct ReadResult {
    MC_STATUS status = MC_NORMAL_COMPLETION;
    uint64_t stopOffset = 0;   // position of the first attribute not read (or the end)
    uint32_t errorTag = 0;     // the attribute being read when parsing failed
    unsigned char preamble[128] = {};
    ReadCounts counts;  // what the guard met in the data set
    bool atEnd = false; // a raw data set read to the end of its bytes
};

// A Part 10 file: 128-byte preamble, "DICM", group 0002, data set.
ReadResult readPart10(const PieceSource& source, const FileReadOptions& options, DcmFileFormat& into);

// A raw data set in the given syntax; attributes before startTag are dropped, reading
// stops at the first attribute at or beyond stopTag. The attributes read replace
// those of the same tag in `into`.
// knownSize is the number of bytes the source supplies, 0 when not known; name is the data's
// name for what is logged of it.
PLATFORM_DICOMKIT_EXPORT ReadResult readRawDataset(const PieceSource& source, E_TransferSyntax xfer, uint32_t startTag,
                                                   uint32_t stopTag, DcmItem& into, uint64_t knownSize = 0,
                                                   const std::string& name = {});

// Who logs a refusal of the guard: the reader, naming the data, or the caller, who names
// where the data came from (the peer of a network message) in its own line.
enum class RefusalLine { Logged, LeftToCaller };

// A raw data set parsed into `into` itself, which takes the syntax as its syntax of origin.
ReadResult readDataset(const PieceSource& source, E_TransferSyntax xfer, uint32_t stopTag, DcmDataset& into,
                       uint64_t knownSize, const std::string& name, RefusalLine line = RefusalLine::Logged);

// The same over bytes in memory.
PLATFORM_DICOMKIT_EXPORT ReadResult readBuffer(const unsigned char* bytes, size_t length, E_TransferSyntax xfer,
                                               DcmDataset& into, RefusalLine line = RefusalLine::Logged);

// Encodes the file as Part 10 in the given syntax. `preamble` (128 bytes) replaces the
// preamble when not null; `padding` trailing padding bytes are appended when above 0.
MC_STATUS writePart10(DcmFileFormat& file, E_TransferSyntax xfer, const unsigned char* preamble,
                      int padding, const PieceSink& sink);

// Encodes the attributes from startTag to stopTag (both included) as a raw data set.
MC_STATUS writeRawDataset(DcmItem& data, uint32_t startTag, uint32_t stopTag, E_TransferSyntax xfer,
                          const PieceSink& sink);
MC_STATUS rawDatasetLength(DcmItem& data, uint32_t startTag, uint32_t stopTag, E_TransferSyntax xfer,
                           unsigned long& length);

// Whether the data set's pixel data can be encoded in `xfer`; an encapsulated value is
// relabelled to another encapsulated syntax first (the bytes are kept as they are).
bool preparePixelDataFor(DcmItem& data, E_TransferSyntax xfer);

// The encoding of sequences and items the configuration asks for.
E_EncodingType configuredEncoding();

} // namespace dicomkit
