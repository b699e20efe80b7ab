#include "viewer/loading/VHeaderReadAhead.h"

#include "viewer/loading/VLocalHeader.h"
#include "Ambrel/DcmObject.h"
#include "base/Heap.h"
#include "base/UsableCores.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace headerreadahead {

// Two threads read headers faster than the interface thread takes them; more only contend
// with it for the toolkit's locks (and with one another for a disc's head).
constexpr unsigned kMaxThreads = 2;

// Records made anew under one hold of the toolkit's lock. The old blocks of a batch are freed
// after its new ones are made: the few the freeing thread keeps for its next blocks of each
// size are all that a batch's new records may take of the old.
constexpr std::size_t kRehomeBatch = 256;

// About what the toolkit's tree of a scanner's header takes (a few hundred elements): each
// thread's heap is grown for its share of the listing before it reads.
constexpr std::size_t kTreeBytes = 40 << 10;

// How long a take with a waiter waits for the threads before it hands the time to the waiter.
constexpr std::chrono::milliseconds kWaitStep{5};

} // namespace headerreadahead

CVHeaderReadAhead::CVHeaderReadAhead(const std::vector<CString>& paths, Reader reader, unsigned threads, Waiter waiter)
    : m_reader(std::move(reader)), m_waiter(std::move(waiter)), m_slots(paths.size()), m_unread(paths.size())
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        m_slots[i].path = paths[i];
        m_listings[paths[i].str()].slots.push_back(i);
    }
    const std::size_t count = std::min<std::size_t>(std::max(threads, 1u), paths.size());
    m_threads.reserve(count);
    const std::size_t share = count == 0 ? 0 : paths.size() / count;
    for (std::size_t i = 0; i < count; ++i)
        m_threads.emplace_back([this, share] { Work(share); });
}

CVHeaderReadAhead::~CVHeaderReadAhead()
{
    Stop();
    if (m_tidy.joinable())
        m_tidy.join();
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    m_read.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CVHeaderReadAhead::Stop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (std::exchange(m_stopped, true))
            return;
    }
    m_read.notify_all();
    // Off the stopping thread's time (the interface thread's, before the study shows): the
    // reads under way are waited for, the records made anew, then the headers not taken, what
    // the threads made of those taken and the listing freed.
    try {
        m_tidy = std::thread([this] { Tidy(); });
    } catch (const std::system_error&) {
        Tidy();
    }
}

void CVHeaderReadAhead::Tidy()
{
    std::vector<Slot> slots;
    std::unordered_map<std::wstring, Listing> listings;
    std::vector<int> taken;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_read.wait(hold, [this] { return m_reading == 0; });
        slots.swap(m_slots);
        listings.swap(m_listings);
        taken.swap(m_taken);
    }
    // A few hundred at a time, so that the toolkit's other callers wait little between.
    for (std::size_t at = 0; at < taken.size(); at += headerreadahead::kRehomeBatch) {
        const auto from = taken.begin() + static_cast<std::ptrdiff_t>(at);
        const std::size_t count = std::min(headerreadahead::kRehomeBatch, taken.size() - at);
        CDcmObject::RehomeObjects(std::vector<int>(from, from + static_cast<std::ptrdiff_t>(count)));
    }
}

void CVHeaderReadAhead::Cancel()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_cancelled = true;
    }
    m_read.notify_all();
}

bool CVHeaderReadAhead::Cancelled() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_cancelled;
}

bool CVHeaderReadAhead::Finished() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_unread == 0;
}

unsigned CVHeaderReadAhead::ThreadCount()
{
    return std::clamp(static_cast<unsigned>(UsableCores()), 1u, headerreadahead::kMaxThreads);
}

CVHeaderReadAhead::Slot* CVHeaderReadAhead::Claim()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    while (!m_stopped && !m_cancelled && m_next < m_slots.size()) {
        Slot& slot = m_slots[m_next++];
        if (slot.state == State::Waiting) {
            slot.state = State::Reading;
            ++m_reading;
            return &slot;
        }
    }
    return nullptr;
}

void CVHeaderReadAhead::Work(std::size_t share)
{
    ReserveThreadHeap(share * headerreadahead::kTreeBytes);
    while (Slot* slot = Claim()) {
        std::unique_ptr<CVLocalHeader> header;
        std::exception_ptr error;
        try {
            header = m_reader(slot->path);
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            slot->header = std::move(header);
            slot->error = error;
            slot->state = State::Read;
            --m_unread;
            --m_reading;
        }
        m_read.notify_all();
    }
    // Idle until the end: a thread that ended would leave its heap area to the next thread
    // started, which would spread what it keeps among the freed blocks of the headers read here.
    std::unique_lock<std::mutex> hold(m_lock);
    m_read.wait(hold, [this] { return m_ended; });
}

std::unique_ptr<CVLocalHeader> CVHeaderReadAhead::Take(const CString& path)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_stopped || m_cancelled)
        return nullptr;
    const auto found = m_listings.find(path.str());
    if (found == m_listings.end() || found->second.asked >= found->second.slots.size())
        return nullptr;
    Slot& slot = m_slots[found->second.slots[found->second.asked++]];
    if (slot.state == State::Waiting && !m_waiter) {
        slot.state = State::Taken;
        --m_unread;
        return nullptr;
    }
    if (!WaitUntilRead(hold, slot))
        return nullptr;
    slot.state = State::Taken;
    if (slot.error)
        std::rethrow_exception(std::exchange(slot.error, nullptr));
    if (!slot.header)
        return nullptr;
    // Blocks freed one by one here would be this thread's next blocks of the same size, long
    // kept ones among them: the reading thread's stay in the slot until the end.
    auto taken = std::make_unique<CVLocalHeader>(std::move(*slot.header));
    if (taken->header) {
        auto kept = std::make_unique<CDcmObject>();
        kept->TakeOver(*taken->header);
        slot.header->header = std::exchange(taken->header, std::move(kept));
        m_taken.push_back(taken->header->GetId());
    }
    return taken;
}

bool CVHeaderReadAhead::WaitUntilRead(std::unique_lock<std::mutex>& hold, const Slot& slot)
{
    // A stop meanwhile hands the slots to be freed: the slot is not touched again then.
    const auto over = [&] { return m_stopped || m_cancelled || slot.state == State::Read; };
    if (!m_waiter) {
        m_read.wait(hold, over);
    } else {
        while (!m_read.wait_for(hold, headerreadahead::kWaitStep, over)) {
            hold.unlock();
            const bool goOn = m_waiter();
            hold.lock();
            if (!goOn && !m_stopped)
                m_cancelled = true;
        }
        if (m_cancelled)
            m_read.notify_all();
    }
    return !m_stopped && !m_cancelled;
}
