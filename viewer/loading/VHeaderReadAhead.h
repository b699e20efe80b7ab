// The headers of the local files a series build is about to ask for, read and parsed on a
// few threads of their own in the order the build will ask, while the build works on the
// interface thread. The build takes each header it reaches; a header no thread has started on
// it reads itself, and one a thread is reading it waits for. Nothing of the study is touched
// here: the threads only read files into headers, which the build takes over.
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

    // Starts reading the paths in their order on `threads` threads (at least one).
    CVHeaderReadAhead(const std::vector<CString>& paths, Reader reader, unsigned threads);
    // Stops (as Stop does) and ends the threads.
    ~CVHeaderReadAhead();
    CVHeaderReadAhead(const CVHeaderReadAhead&) = delete;
    CVHeaderReadAhead& operator=(const CVHeaderReadAhead&) = delete;

    // The header read for the next unanswered listing of the path: null when the path is not
    // listed or no thread had started on it (the caller reads it itself, and no thread will).
    // What the reader threw on a thread is thrown here. The header and its object are made on
    // the calling thread; the reading thread's blocks stay with the read-ahead until its end.
    std::unique_ptr<CVLocalHeader> Take(const CString& path);

    // Whether no listed file waits to be read or is being read.
    bool Finished() const;

    // Stops the threads after the files they are reading; later takes answer null. A thread of
    // its own then makes the toolkit's records of the headers taken anew and frees the headers
    // not taken and what the threads made of those taken, so that the threads' heaps keep no
    // pages for them. The threads stay, idle, until the read-ahead's end.
    void Stop();

    // The machine's cores less the interface thread's, bounded.
    static unsigned ThreadCount();

private:
    enum class State { Waiting, Reading, Read, Taken };
    struct Slot {
        CString path;
        State state = State::Waiting;
        std::unique_ptr<CVLocalHeader> header;
        std::exception_ptr error;
    };

    void Work();
    // The next slot to read, marked as being read; null once stopped or all are claimed.
    Slot* Claim();

    Reader m_reader;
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
    bool m_ended = false;
    // The toolkit ids of the headers taken.
    std::vector<int> m_taken;
    std::vector<std::thread> m_threads;
    std::thread m_tidy;
};
