// Reads the dynamic symbol table of a shared object without loading it, so that a library's
// entry points can be checked before any of its code runs. Every offset and size in the file
// is checked against the file; a file that is no shared object for this machine is refused.
#pragma once

#include "base/BaseExport.h"

#include <string>
#include <vector>

namespace base {

enum class ElfCheck {
    Ok,
    Unreadable,       // cannot be opened or read, or is too large
    NotElf,           // no ELF signature
    WrongMachine,     // another class, byte order or machine than this program's
    NotSharedObject,  // an executable, object file or core file
    Malformed,        // headers or tables reach past the file or contradict each other
    NoDynamicSymbols, // no dynamic symbol table
};

// The names of the defined global and weak symbols of the dynamic symbol table, in table order.
PLATFORM_BASE_EXPORT ElfCheck ReadElfDynamicSymbols(const std::wstring& path, std::vector<std::string>& names);
// The check's result as a short English text for traces.
PLATFORM_BASE_EXPORT const wchar_t* ElfCheckText(ElfCheck check);

} // namespace base
