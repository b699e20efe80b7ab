#include "Ambrel/DcmUIDGenerator.h"

#include "base/Process.h"

#include <ctime>
#include <mutex>
#include <random>
#include <string>

#ifndef PELIDOR_UID_ROOT
#define PELIDOR_UID_ROOT "1.3.6.1.4.1.59999.1"
#endif

std::atomic<uint32_t> CDcmUIDGenerator::s_nSequence{0};

namespace {

// The random part is fixed per process and starts with the process id, so that two
// processes started in the same second never share it; the random digits after the
// id keep processes of different hosts (or a reused id) apart. Recomputed after fork.
std::string ProcessRandomPart()
{
    static std::mutex lock;
    static DWORD ownerPid = 0;
    static std::string part;

    const DWORD pid = GetCurrentProcessId();
    std::lock_guard<std::mutex> guard(lock);
    if (pid != ownerPid) {
        std::random_device device;
        std::seed_seq seed{device(), device(), static_cast<unsigned>(pid),
                           static_cast<unsigned>(time(nullptr))};
        std::mt19937_64 engine(seed);
        const unsigned long long digits = engine() % 1000000000ULL;
        char buffer[48];
        snprintf(buffer, sizeof buffer, "%d%09llu", static_cast<int>(pid), digits);
        part = buffer;
        ownerPid = pid;
    }
    return part;
}

std::string LocalDateTime()
{
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    char buffer[32];
    if (strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local) == 0)
        return {};
    return buffer;
}

} // namespace

CString CDcmUIDGenerator::DefaultRoot()
{
    return CString(PELIDOR_UID_ROOT);
}

CDcmUIDGenerator::CDcmUIDGenerator(const CString& root, const CString& prefix)
    : m_strRoot(root), m_strPrefix(prefix)
{
}

CDcmUIDGenerator::~CDcmUIDGenerator() = default;

CString CDcmUIDGenerator::Generate()
{
    const uint32_t counter = s_nSequence.fetch_add(1, std::memory_order_relaxed) + 1;

    CString head;
    if (!m_strRoot.IsEmpty())
        head = m_strRoot + L".";
    if (!m_strPrefix.IsEmpty())
        head += m_strPrefix + L".";

    const std::string date = LocalDateTime();
    const std::string count = std::to_string(counter);
    std::string random = ProcessRandomPart();

    const int fixed = head.GetLength() + static_cast<int>(date.size()) + (date.empty() ? 0 : 1)
                      + 1 + static_cast<int>(count.size());
    const int room = kMaxLength - fixed;
    // The leading process id must stay whole; only the random digits after it may go.
    const int pidDigits = static_cast<int>(std::to_string(GetCurrentProcessId()).size());
    if (room < pidDigits)
        return CString();
    if (static_cast<int>(random.size()) > room)
        random.resize(static_cast<size_t>(room));

    std::string tail;
    if (!date.empty())
        tail = date + ".";
    tail += random + "." + count;
    return head + CString(tail.c_str());
}
