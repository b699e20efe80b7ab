// The first level of a Part 10 file's header found from its bytes alone, without the toolkit's
// parser: where each attribute of the data set's first level lies, up to a stop tag, so that a
// reader can hand the parser only the attributes it needs at once and the rest when asked.
// Explicit VR little endian; the items and delimiters of every sequence are walked, so that what
// is not whole here is never handed on as whole. Anything else (implicit VR, whose sequences
// only the dictionaries tell; big endian; deflated; no preamble; no attribute at or beyond the
// stop tag; damage; nesting deeper than the parser follows; very many attributes) is the
// parser's alone: the scan then answers Unsuited. Internal to the layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dicomkit {

class HeaderScan {
public:
    enum class State { More, Done, Unsuited };

    // Where one attribute of the data set's first level lies: [begin, end) of the file.
    struct Span {
        uint32_t tag = 0;
        size_t begin = 0;
        size_t end = 0;
        bool sequence = false;
    };

    explicit HeaderScan(uint32_t stopTag) : m_stopTag(stopTag) {}

    // Scans the file's bytes from its start (all of those come so far; `last` when no more
    // come): More asks for more bytes, and the next scan starts over.
    State scan(const unsigned char* bytes, size_t length, bool last);

    // Once done: where the meta header ends, where reading stops (the header of the first
    // attribute at or beyond the stop tag, or the end), the tags of the meta header and of the
    // data set's first level in ascending order, and where each of the latter lies.
    size_t metaEnd() const { return m_metaEnd; }
    size_t stopOffset() const { return m_at; }
    const std::vector<uint32_t>& tags() const { return m_tags; }
    const std::vector<Span>& spans() const { return m_spans; }

private:
    // A sequence or an item being walked, with its end when its length is defined.
    struct Open {
        bool item = false;
        bool defined = false;
        size_t end = 0;
    };
    // What the bytes hold from m_at on: the meta header's attributes, then the data set's.
    State meta(const unsigned char* bytes, size_t length, bool last);
    State data(const unsigned char* bytes, size_t length, bool last);
    // One attribute's header at m_at: its value stepped over, or its sequence opened.
    State element(const unsigned char* bytes, size_t length, bool last);
    // One step inside the innermost open sequence or item.
    State nested(const unsigned char* bytes, size_t length, bool last);

    uint32_t m_stopTag;
    bool m_explicitVR = true;
    size_t m_at = 0;
    size_t m_metaEnd = 0;
    std::vector<Open> m_open;
    std::vector<uint32_t> m_tags;
    std::vector<Span> m_spans;
};

} // namespace dicomkit
