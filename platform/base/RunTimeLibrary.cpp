#include "base/RunTimeLibrary.h"

#include "base/Library.h"

#include <dlfcn.h>

#include <utility>

namespace base {

RunTimeLibrary::RunTimeLibrary(const void* caller, const std::string& path, Closing closing, std::string shownAs)
    : m_closing(closing), m_shownAs(shownAs.empty() ? path : std::move(shownAs))
{
    const std::string file =
        path.find('/') == std::string::npos ? LibraryOnRunPathOf(caller, path.c_str()) : path;
    // Local: the process's global scope stays as it was, whatever the library's chain brings.
    m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* why = ::dlerror();
        m_error = why != nullptr ? why : path;
    }
}

RunTimeLibrary::~RunTimeLibrary()
{
    if (m_handle != nullptr && m_closing == Closing::WithThis)
        ::dlclose(m_handle);
}

void* RunTimeLibrary::Find(const char* name)
{
    if (m_handle == nullptr)
        return nullptr;
    // A handle's look-up also searches the libraries it brought.
    void* const entry = ::dlsym(m_handle, name);
    if (entry == nullptr)
        m_error = std::string(name) + " is missing from " + m_shownAs;
    return entry;
}

} // namespace base
