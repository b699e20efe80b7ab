// The images whose pixels threads have borrowed through the image set (GET 10441 until
// SET 10442). A release finds the very image that was lent, even after the set was rebuilt,
// and the set gives an image up only once no loan of it is left.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CV2DParam;

class CV2DPixelLoans {
public:
    // Recorded before the pixel lock is waited for, so that the image outlives the wait.
    void Lend(CV2DParam* image, int index);
    // The image the calling thread borrowed last at index; null when it borrowed none there.
    CV2DParam* Find(int index) const;
    // Ends that loan; called once the pixels are given back.
    void Return(const CV2DParam* image, int index);
    // Blocks until other threads have given the image back; must not be called under a lock
    // that a borrower may need before it releases.
    void WaitUntilReturned(const CV2DParam* image);

private:
    struct Loan {
        std::thread::id thread;
        int index;
        CV2DParam* image;
    };
    mutable std::mutex m_lock;
    std::condition_variable m_returned;
    std::vector<Loan> m_loans;
};
