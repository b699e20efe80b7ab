// The one object of a kind in the process: made on first use by any thread, freed by Destroy
// (outside the lock, so that its end may wait for threads that still ask for it) or at the
// end of the process.
#pragma once

#include <memory>
#include <mutex>

template <typename T>
class CVLazySingleton {
public:
    T* Get()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_object == nullptr)
            m_object = std::make_unique<T>();
        return m_object.get();
    }

    void Destroy()
    {
        std::unique_ptr<T> ended;  // before the guard: freed once the lock is let go
        std::lock_guard<std::mutex> guard(m_lock);
        ended.swap(m_object);
    }

private:
    std::mutex m_lock;
    std::unique_ptr<T> m_object;
};
