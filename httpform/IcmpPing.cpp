#include "httpform/IcmpPing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace icmp_ping {

constexpr int kMaxTimeoutMs = 10000;
constexpr int kMaxDataBytes = 65000;
constexpr int kNoReply = -1000;

class SocketHandle {
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ResolveFirstIPv4(const char* host, sockaddr_in& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return true;
}

uint16_t InternetChecksum(const unsigned char* bytes, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (length % 2 != 0)
        sum += static_cast<uint32_t>(bytes[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// An echo reply that answers this request: type 0, and on a raw socket (which sees every
// ICMP message of the host, after the IP header) this process's identifier too.
bool IsOurEchoReply(const unsigned char* bytes, ssize_t length, bool raw, uint16_t id, uint16_t sequence)
{
    if (raw) {
        if (length < static_cast<ssize_t>(sizeof(iphdr)))
            return false;
        const size_t header = static_cast<size_t>(bytes[0] & 0x0F) * 4;
        if (length < static_cast<ssize_t>(header + sizeof(icmphdr)))
            return false;
        bytes += header;
    } else if (length < static_cast<ssize_t>(sizeof(icmphdr))) {
        return false;
    }
    icmphdr reply{};
    std::memcpy(&reply, bytes, sizeof reply);
    // A datagram socket's identifier is the kernel's: it only delivers our own replies.
    return reply.type == ICMP_ECHOREPLY && ntohs(reply.un.echo.sequence) == sequence &&
           (!raw || ntohs(reply.un.echo.id) == id);
}

} // namespace icmp_ping

int IcmpPing(const char* host, int timeoutMs, int size)
{
    if (host == nullptr || *host == '\0' || size < 0 || size > icmp_ping::kMaxDataBytes)
        return -1;
    if (timeoutMs > icmp_ping::kMaxTimeoutMs)
        timeoutMs = icmp_ping::kMaxTimeoutMs;
    if (timeoutMs < 0)
        timeoutMs = 0;
    // An unprivileged ICMP datagram socket where the system allows it, else a raw one.
    bool raw = false;
    icmp_ping::SocketHandle sock(socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP));
    icmp_ping::SocketHandle rawSock(sock.Get() < 0 ? socket(AF_INET, SOCK_RAW, IPPROTO_ICMP) : -1);
    const int fd = sock.Get() >= 0 ? sock.Get() : rawSock.Get();
    raw = sock.Get() < 0;
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    if (!icmp_ping::ResolveFirstIPv4(host, address))
        return -1;
    const auto id = static_cast<uint16_t>(getpid() & 0xFFFF);
    const uint16_t sequence = 1;
    std::vector<unsigned char> request(sizeof(icmphdr) + static_cast<size_t>(size), 0xAB);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(sequence);
    std::memcpy(request.data(), &header, sizeof header);
    const uint16_t checksum = icmp_ping::InternetChecksum(request.data(), request.size());
    request[2] = static_cast<unsigned char>(checksum >> 8);
    request[3] = static_cast<unsigned char>(checksum & 0xFF);
    const auto start = std::chrono::steady_clock::now();
    if (sendto(fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        return -1;
    std::vector<unsigned char> reply(request.size() + 28 + 60);
    while (true) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= timeoutMs)
            return icmp_ping::kNoReply;
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(timeoutMs - elapsed)) <= 0)
            continue;
        const ssize_t got = recv(fd, reply.data(), reply.size(), 0);
        if (got > 0 && icmp_ping::IsOurEchoReply(reply.data(), got, raw, id, sequence))
            return static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }
}
