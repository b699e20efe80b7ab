#include "view2d/V2DPixelLoans.h"

#include <algorithm>
#include <iterator>

void CV2DPixelLoans::Lend(CV2DParam* image, int index)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_loans.push_back({std::this_thread::get_id(), index, image});
}

CV2DParam* CV2DPixelLoans::Find(int index) const
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const auto caller = std::this_thread::get_id();
    const auto it = std::find_if(m_loans.rbegin(), m_loans.rend(),
                                 [&](const Loan& loan) { return loan.thread == caller && loan.index == index; });
    return it != m_loans.rend() ? it->image : nullptr;
}

void CV2DPixelLoans::Return(const CV2DParam* image, int index)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        const auto caller = std::this_thread::get_id();
        const auto it = std::find_if(m_loans.rbegin(), m_loans.rend(), [&](const Loan& loan) {
            return loan.thread == caller && loan.index == index && loan.image == image;
        });
        if (it == m_loans.rend())
            return;
        m_loans.erase(std::next(it).base());
    }
    m_returned.notify_all();
}

void CV2DPixelLoans::WaitUntilReturned(const CV2DParam* image)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // A thread never waits for itself: its own loan ends here, and its release later goes by
    // index as for pixels not lent through the set.
    const auto caller = std::this_thread::get_id();
    m_loans.erase(std::remove_if(m_loans.begin(), m_loans.end(),
                                 [&](const Loan& loan) { return loan.thread == caller && loan.image == image; }),
                  m_loans.end());
    m_returned.wait(guard, [&] {
        return std::none_of(m_loans.begin(), m_loans.end(), [&](const Loan& loan) { return loan.image == image; });
    });
}
