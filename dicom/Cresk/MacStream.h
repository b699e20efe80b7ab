// Feeds the encoding of one element, block by block as the toolkit streams it, into a
// MAC. A first block that is only a Part 10 preamble with its "DICM" is left out. With
// the encapsulation filter, an OB element of undefined length goes in without any of
// its length fields: tag and VR, each item's tag and value, the sequence delimiter's
// tag. Headers may be split across blocks; content that is not such an element where
// one is expected ends the stream as malformed.
#pragma once

#include "Cresk/CreskExport.h"
#include "dicomkit/McTypes.h"

#include <cstddef>
#include <cstdint>

class CMacAlgorithm;

class CRESK_EXPORT CMacStream {
public:
    CMacStream(CMacAlgorithm& mac, bool encapsulationFilter);

    // False once the content is malformed or the MAC refused bytes; nothing more is fed.
    bool Write(const unsigned char* data, size_t size);
    // Whether the element ended where an element may end.
    bool Finish() const;

    // The toolkit's stream function; userInfo is the CMacStream.
    static MC_STATUS WriteProc(int msgId, void* userInfo, int dataSize, void* dataBuffer, int isFirst, int isLast);

private:
    enum class State { Element, Plain, ItemHeader, ItemValue, Done, Failed };

    bool Feed(const unsigned char* data, size_t size);
    // Collects header bytes up to `wanted`; true once they are all there.
    bool Collect(const unsigned char*& data, size_t& size, size_t wanted);
    bool TakeElementHeader();
    bool TakeItemHeader();

    CMacAlgorithm& m_mac;
    State m_state;
    bool m_bFirst = true;
    unsigned char m_header[12] = {};
    size_t m_nHeader = 0;
    uint64_t m_nValueLeft = 0;
};
