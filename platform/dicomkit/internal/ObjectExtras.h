// State that the file, stream, large-value and DICOMDIR calls keep beside a registry
// object: its Part 10 preamble, its DICOMDIR index, the positions of encapsulated
// reads and the frames of an encapsulated value being built. Callers hold the
// registry lock.
#pragma once

#include "dicomkit/McFileTypes.h"
#include "dicomkit/internal/Registry.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dicomkit {

class DirIndex;

// The frames of an encapsulated value as the frame reads found them, kept while the value stays
// as it was (its sequence, its length and the frame count it was split by).
struct EncapsulatedFrames {
    const DcmObject* sequence = nullptr;
    unsigned long fragments = 0;
    long numberOfFrames = 0;
    std::vector<std::pair<unsigned long, unsigned long>> frames; // first and end fragment of each
};

struct ObjectExtras {
    const DcmObject* owner = nullptr;   // the data the state belongs to
    bool hasPreamble = false;
    std::array<unsigned char, 128> preamble{};
    std::shared_ptr<DirIndex> dir;
    std::map<uint32_t, unsigned long> encapsulatedFrame; // per tag: frames handed out so far
    std::map<uint32_t, EncapsulatedFrames> encapsulatedSplit;                      // per tag: the frames of the value
    std::map<uint32_t, std::vector<std::vector<unsigned char>>> encapsulatedBuild; // per tag: frames given
    std::vector<ValErr_struct> validateErrors;      // the last validation's findings
    std::vector<std::unique_ptr<std::string>> validateTexts;
    size_t validateNext = 0;
    MC_COMPRESSION_FUNC compress = nullptr;
    MC_COMPRESSION_FUNC decompress = nullptr;
};

// The extras of an object; new extras when the object's data were replaced since.
ObjectExtras& extrasFor(const ObjectEntry& entry);
// Drops the extras of an object whose data are about to be replaced or freed.
void dropExtras(const ObjectEntry& entry);
// Whether the extras hold pointers into the object's tree (a DICOMDIR index): it then
// stays parsed.
bool extrasPointInto(const ObjectEntry& entry);
// The objects' extras made anew on the calling thread's heap, the old ones freed after
// (Registry::rehome).
void rehomeExtras(const int* ids, size_t count);
// The object's tree was parsed back from its encoded form: its extras belong to the new one.
void rebindExtras(const ObjectEntry& entry, const DcmObject* tree);

} // namespace dicomkit
