#include "RawPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netpeers {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

Clock::time_point after(double seconds)
{
    return Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

std::string paddedTitle(const std::string& title)
{
    std::string padded = title.substr(0, 16);
    padded.resize(16, ' ');
    return padded;
}

std::string item(uint8_t type, const std::string& body)
{
    return std::string(1, static_cast<char>(type)) + std::string(1, '\0') +
           bigEndian16(static_cast<uint16_t>(body.size())) + body;
}

} // namespace

RawPeer::RawPeer(int port, const std::string& from)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
}

RawPeer::~RawPeer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RawPeer::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool RawPeer::send(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool RawPeer::readExactly(char* bytes, size_t count, double seconds)
{
    const Clock::time_point end = after(seconds);
    size_t done = 0;
    while (done < count) {
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, millisecondsLeft(end)) <= 0)
            return false;
        const ssize_t n = ::recv(m_fd, bytes + done, count - done, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string RawPeer::readPdu(double seconds)
{
    char head[6];
    if (!readExactly(head, sizeof head, seconds))
        return {};
    const uint32_t length = static_cast<uint32_t>(static_cast<unsigned char>(head[2])) << 24 |
                            static_cast<uint32_t>(static_cast<unsigned char>(head[3])) << 16 |
                            static_cast<uint32_t>(static_cast<unsigned char>(head[4])) << 8 |
                            static_cast<unsigned char>(head[5]);
    if (length > (1u << 20))
        return {};
    std::string body(length, '\0');
    if (length > 0 && !readExactly(body.data(), length, seconds))
        return {};
    return std::string(head, sizeof head) + body;
}

bool RawPeer::closedWithin(double seconds)
{
    const Clock::time_point end = after(seconds);
    for (;;) {
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, millisecondsLeft(end)) <= 0)
            return false;
        char bytes[512];
        const ssize_t n = ::recv(m_fd, bytes, sizeof bytes, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
}

std::string bigEndian16(uint16_t value)
{
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string bigEndian32(uint32_t value)
{
    return bigEndian16(static_cast<uint16_t>(value >> 16)) + bigEndian16(static_cast<uint16_t>(value & 0xFFFF));
}

std::string pdu(uint8_t type, const std::string& body)
{
    return std::string(1, static_cast<char>(type)) + std::string(1, '\0') +
           bigEndian32(static_cast<uint32_t>(body.size())) + body;
}

std::string associateRequest(const std::string& called, const std::string& calling, uint16_t version)
{
    const std::string context = std::string(1, '\x01') + std::string(3, '\0') + item(0x30, "1.2.840.10008.1.1") +
                                item(0x40, "1.2.840.10008.1.2");
    const std::string user = item(0x51, bigEndian32(16384)) + item(0x52, "1.2.826.0.1.3680043.10.1437.99");
    const std::string body = bigEndian16(version) + std::string(2, '\0') + paddedTitle(called) + paddedTitle(calling) +
                             std::string(32, '\0') + item(0x10, "1.2.840.10008.3.1.1.1") + item(0x20, context) +
                             item(0x50, user);
    return pdu(0x01, body);
}

std::string dataPdu(uint8_t context, uint8_t header, const std::string& fragment)
{
    const std::string pdv = bigEndian32(static_cast<uint32_t>(fragment.size() + 2)) +
                            std::string(1, static_cast<char>(context)) + std::string(1, static_cast<char>(header)) +
                            fragment;
    return pdu(0x04, pdv);
}

} // namespace netpeers
