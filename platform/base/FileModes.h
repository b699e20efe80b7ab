// The permission bits the platform layer makes its files and folders with (the process's
// umask still takes its part away).
#pragma once

#include <sys/types.h>

namespace base {
// A file only its owner reads and writes: locks, shared memory, trash records.
constexpr mode_t kOwnerReadWrite = 0600;
// A file its owner writes and every user may read.
constexpr mode_t kOwnerWriteAllRead = 0644;
// A folder only its owner enters.
constexpr mode_t kOwnerOnlyFolder = 0700;
// A folder as open as the umask lets it be.
constexpr mode_t kOpenFolder = 0777;
// The permission bits of a mode, without its file type.
constexpr mode_t kPermissionBits = 0777;
} // namespace base
