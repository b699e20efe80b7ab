// A shared library opened while the program runs, for a layer that would rather not load a
// library's chain before main: its symbols stay local to its look-ups, and what could not be
// opened or found is kept as a text for the layer's own error.
#pragma once

#include "base/BaseExport.h"

#include <string>

namespace base {

class PLATFORM_BASE_EXPORT RunTimeLibrary {
public:
    // Most are kept: what they made may outlive any order of static destructors.
    enum class Closing { Never, WithThis };

    // Opens the file at that path, or a bare name as the library holding the caller's address
    // finds it (its run path, then the system's search): the opening is done here, whose own
    // run path is not the caller's. Errors name the library as shownAs, else as it was given.
    RunTimeLibrary(const void* caller, const std::string& path, Closing closing = Closing::Never,
                   std::string shownAs = {});
    ~RunTimeLibrary();
    RunTimeLibrary(const RunTimeLibrary&) = delete;
    RunTimeLibrary& operator=(const RunTimeLibrary&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }
    // The entry of that name, or null; then Error says what is missing (or why the library
    // did not open).
    void* Find(const char* name);
    template <typename Function>
    bool Find(const char* name, Function*& slot)
    {
        slot = reinterpret_cast<Function*>(Find(name));
        return slot != nullptr;
    }
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    Closing m_closing;
    std::string m_shownAs;
    std::string m_error;
};

} // namespace base
