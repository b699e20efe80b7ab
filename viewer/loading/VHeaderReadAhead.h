// The headers of the local files a series build is about to ask for, read and parsed on a
// few threads of their own in the order the build will ask, while the build works on the
// interface thread. The build takes each header it reaches; a header no thread has started on
// it reads itself, and one a thread is reading it waits for. Given a waiter, the build never
// reads a listed header itself: it waits for the threads through the waiter, which keeps the
// interface running, so that a file that takes seconds to read freezes nothing. Nothing of the
// study is touched here: the threads only read files into headers, which the build takes over.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "base/CString.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct CVLocalHeader;

class HALVEX_EXPORT CVHeaderReadAhead {
public:
    using Reader = std::function<std::unique_ptr<CVLocalHeader>(const CString& path)>;
    // Called by a take, outside the lock, a few milliseconds at a time while the header it asks
    // for is not read yet; false gives the wait up (as Cancel does).
    using Waiter = std::function<bool()>;

    // Starts reading the paths in their order on `threads` threads (at least one).
    CVHeaderReadAhead(const std::vector<CString>& paths, Reader reader, unsigned threads, Waiter waiter = Waiter());
    // Stops (as Stop does), waits for the reads under way and ends the threads.
    ~CVHeaderReadAhead();
    CVHeaderReadAhead(const CVHeaderReadAhead&) = delete;
    CVHeaderReadAhead& operator=(const CVHeaderReadAhead&) = delete;

    // The header read for the next unanswered listing of the path: null when the path is not
    // listed, once given up, or (without a waiter) when no thread had started on it (the caller
    // reads it itself, and no thread will); with a waiter such a header is waited for.
    // What the reader threw on a thread is thrown here. The header and its object are made on
    // the calling thread; the reading thread's blocks stay with the read-ahead until its end.
    std::unique_ptr<CVLocalHeader> Take(const CString& path);

    // Whether no listed file waits to be read or is being read.
    bool Finished() const;

    // Gives the reads up (the open they serve was cancelled): no thread starts on another file
    // and every take, a waiting one too, answers null from now on.
    void Cancel();
    bool Cancelled() const;

    // Stops the threads after the files they are reading, without waiting for those reads;
    // later takes answer null. A thread of its own then waits for them and makes the toolkit's records of the headers
    // taken anew and frees the headers not taken and what the threads made of those taken, so that the threads' heaps
    // keep no pages for them. The threads stay, idle, until the read-ahead's end.
    void Stop();

    // The cores this process may run on, bounded: the interface thread's own work on a header
    // is less than its read, and it waits for the threads the rest of the time, so that a
    // thread fewer than the cores left one of two cores idle for much of the build.
    static unsigned ThreadCount();

private:
    enum class State { Waiting, Reading, Read, Taken };
    struct Slot {
        CString path;
        State state = State::Waiting;
        std::unique_ptr<CVLocalHeader> header;
        std::exception_ptr error;
    };

    // Reads until no listed file is left, its heap first grown for `share` headers.
    void Work(std::size_t share);
    // The next slot to read, marked as being read; null once stopped or all are claimed.
    Slot* Claim();
    // Waits until the slot is read; false once stopped or given up (the slot is not touched).
    bool WaitUntilRead(std::unique_lock<std::mutex>& hold, const Slot& slot);
    // Frees what Stop handed over once no thread reads any more.
    void Tidy();

    Reader m_reader;
    Waiter m_waiter;
    std::vector<Slot> m_slots;
    // Per path, its slots in listing order and how many of them were asked for.
    struct Listing {
        std::vector<std::size_t> slots;
        std::size_t asked = 0;
    };
    std::unordered_map<std::wstring, Listing> m_listings;
    mutable std::mutex m_lock;
    std::condition_variable m_read;
    std::size_t m_next = 0;
    std::size_t m_unread = 0;
    std::size_t m_reading = 0;
    bool m_stopped = false;
    bool m_cancelled = false;
    bool m_ended = false;
    // The toolkit ids of the headers taken.
    std::vector<int> m_taken;
    std::vector<std::thread> m_threads;
    std::thread m_tidy;
};
