// A DICOM peer written byte by byte on loopback: what a careless or hostile site sends a
// listener, and what the listener answers, PDU by PDU.
#pragma once

#include <cstdint>
#include <string>

namespace netpeers {

class RawPeer {
public:
    // Connects to the port on 127.0.0.1 from the local address given (another loopback
    // address stands for another host).
    explicit RawPeer(int port, const std::string& from = "127.0.0.1");
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool connected() const { return m_fd >= 0; }
    // The local port, which the listener's log names as the peer's.
    int port() const;
    bool send(const std::string& bytes);
    // The next whole PDU the listener sends within the seconds given, type byte first; empty
    // when the connection closed or nothing whole came.
    std::string readPdu(double seconds);
    // True once the listener has closed the connection within the seconds given; whatever it
    // sent before is passed over.
    bool closedWithin(double seconds);

private:
    bool readExactly(char* bytes, size_t count, double seconds);
    int m_fd = -1;
};

// A PDU of the type with the body given.
std::string pdu(uint8_t type, const std::string& body);
// An A-ASSOCIATE-RQ from `calling` to `called` proposing the verification class in implicit
// little endian as context 1, with the protocol version given.
std::string associateRequest(const std::string& called, const std::string& calling, uint16_t version = 1);
// A P-DATA-TF holding one PDV of the context with the message control header given.
std::string dataPdu(uint8_t context, uint8_t header, const std::string& fragment);
// The big-endian bytes of a 16- or 32-bit number.
std::string bigEndian16(uint16_t value);
std::string bigEndian32(uint32_t value);

} // namespace netpeers
