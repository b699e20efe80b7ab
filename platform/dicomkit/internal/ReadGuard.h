// The bounds every data set read keeps, checked on the bytes as DCMTK's parser takes them from
// its stream, whatever they come from (a file, a caller's function, a memory buffer, a network
// message): the parser recurses once per sequence level and runs out of stack some thousands
// of levels down, so a data set nested deeper than any real one is refused before the parser
// goes there. The walk keeps its own stack of open sequences and items, looks at each header
// once and steps over every value, so its time is linear in the data. A second bound, on the
// stack the parse has taken, stops any recursion the walk does not foresee.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dicomkit {

// Deeper than any data set a modality or a report writer makes; a reader refuses beyond it.
constexpr int kMaxSequenceNesting = 200;

// What a read met, items and delimiters not counted among the elements.
struct ReadCounts {
    uint64_t elements = 0;
    uint64_t items = 0;
    uint64_t fragments = 0;
    int deepest = 0; // sequences inside sequences, 1 for a sequence at the top
};

class ReadGuard {
public:
    enum class Refusal { None, TooDeep, StackExhausted };

    // Takes the stack of the calling thread as the parse's start.
    ReadGuard();

    // Where the data set starts in the stream and how it is encoded; nothing before it is
    // walked (the preamble and the file meta).
    void begin(uint64_t start, bool explicitVR, bool bigEndian);
    bool begun() const { return m_begun; }

    // The bytes the parser took at stream position `at`; bytes taken again after a putback
    // are not walked twice. False once a bound is broken.
    bool take(uint64_t at, const unsigned char* bytes, size_t count);

    Refusal refusal() const { return m_refusal; }
    const ReadCounts& counts() const { return m_counts; }

private:
    struct Frame {
        bool sequence;
        uint64_t end; // where it ends by its length, kOpen when at its delimiter
        bool explicitVR;
    };

    bool stackLeft();
    void walk(const unsigned char* bytes, size_t count);
    void header();
    void element(uint32_t tag);
    void delimiter(bool sequence);
    void fragment(uint32_t tag, uint32_t length);
    void push(bool sequence, uint32_t length, bool explicitVR);
    void pop();
    void closeEnded();
    bool explicitHere() const { return m_stack.empty() ? m_explicitVR : m_stack.back().explicitVR; }
    uint16_t word(size_t at) const;
    uint32_t dword(size_t at) const;

    const char* m_stackBase = nullptr;
    const char* m_stackFloor = nullptr; // the lowest address the parse may reach
    bool m_begun = false;
    bool m_lost = false; // the bytes no longer read as headers: only the stack bound holds
    bool m_explicitVR = true;
    bool m_bigEndian = false;
    bool m_fragments = false; // inside an encapsulated value, whose items are fragments
    uint64_t m_at = 0;        // the next stream position to walk
    uint64_t m_skip = 0;      // value bytes still to step over
    unsigned char m_head[12] = {};
    size_t m_headSize = 0;
    size_t m_headNeed = 8;
    std::vector<Frame> m_stack;
    int m_sequences = 0;
    ReadCounts m_counts;
    Refusal m_refusal = Refusal::None;
};

} // namespace dicomkit
