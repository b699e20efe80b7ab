#include "api/framework/StandInJournal.h"

#include <mutex>

namespace stand_in_journal {

std::mutex g_lock;
std::vector<std::string> g_calls;

} // namespace stand_in_journal

void NoteStandInCall(const std::string& call)
{
    std::lock_guard<std::mutex> hold(stand_in_journal::g_lock);
    // A bound, so that a long run of a program that never reads it keeps little.
    if (stand_in_journal::g_calls.size() >= 4096)
        stand_in_journal::g_calls.erase(stand_in_journal::g_calls.begin());
    stand_in_journal::g_calls.push_back(call);
}

std::vector<std::string> TakeStandInCalls()
{
    std::lock_guard<std::mutex> hold(stand_in_journal::g_lock);
    std::vector<std::string> calls;
    calls.swap(stand_in_journal::g_calls);
    return calls;
}
