/*
 * Stores each global atom as a file named by its decimal number, with the text inside as UTF-8.
 * GlobalAddAtomW claims a number by creating its file exclusively, so the file system settles
 * races between processes without a lock. Both lookups go through ReadAtom, and an atom stays
 * until GlobalDeleteAtom unlinks its file.
 */
#include "ui/Atom.h"

#include "base/CodePage.h"
#include "base/FileModes.h"
#include "ui/detail/RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace atom_table {

constexpr ATOM kFirstAtom = 0xC000;
constexpr ATOM kLastAtom = 0xFFFF;

std::string AtomPath(ATOM atom)
{
    return ui::detail::RuntimeSubfolder("pelidor-atoms") + "/" + std::to_string(atom);
}

// A write may take fewer bytes than offered, so the rest is offered again; an interrupted call is
// retried.
bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAtom(ATOM atom, std::string& out)
{
    if (atom < kFirstAtom)
        return false;
    const int fd = ::open(AtomPath(atom).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only a regular file owned by the effective user is read; anything else counts as an unknown
    // atom.
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    char buffer[4096];
    ssize_t n = 0;
    while (own && (n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // n is 0 only when the loop reached the end of the file; after a read error it is -1 and the
    // text read so far does not count.
    return own && n == 0;
}

} // namespace atom_table

ATOM GlobalAddAtomW(LPCWSTR text)
{
    if (text == nullptr || *text == 0)
        return 0;
    const std::string folder = ui::detail::RuntimeSubfolder("pelidor-atoms");
    if (folder.empty())
        return 0;
    const std::string utf8 = base::ToNarrow(std::wstring_view(text), CP_UTF8);
    // Start at a place that differs per process, so that two writers rarely meet.
    const unsigned span = atom_table::kLastAtom - atom_table::kFirstAtom + 1;
    // With span 16384, process 1000 starts at 7919000 % 16384 = 5528, which is atom 0xD598.
    // Unsigned wrap-around does no harm, since 2^32 is a multiple of the span and each number is
    // still tried once.
    const unsigned start = static_cast<unsigned>(::getpid()) * 7919u;
    for (unsigned i = 0; i < span; ++i) {
        const ATOM atom = static_cast<ATOM>(atom_table::kFirstAtom + (start + i) % span);
        const std::string path = atom_table::AtomPath(atom);
        // O_EXCL makes the open fail with EEXIST when the number is taken, and the loop moves on
        // to the next.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, base::kOwnerReadWrite);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return 0;
        }
        const bool written = atom_table::WriteAll(fd, utf8);
        ::close(fd);
        // The number is given out only once the whole text is written; otherwise the file is
        // removed again.
        if (written)
            return atom;
        ::unlink(path.c_str());
        return 0;
    }
    return 0;
}

BOOL GlobalGetAtomText(ATOM atom, CString& text)
{
    std::string utf8;
    if (!atom_table::ReadAtom(atom, utf8))
        return FALSE;
    const std::wstring wide = base::ToWide(utf8, CP_UTF8);
    text = CString(wide.c_str());
    return TRUE;
}

UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size)
{
    CString text;
    if (buffer == nullptr || size <= 0 || !GlobalGetAtomText(atom, text))
        return 0;
    // A buffer of 5 receives "fold" from "folder" and the result is 4.
    const int count = std::min(text.GetLength(), size - 1);
    for (int i = 0; i < count; ++i)
        buffer[i] = text[i];
    buffer[count] = 0;
    return static_cast<UINT>(count);
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    if (atom >= atom_table::kFirstAtom)
        ::unlink(atom_table::AtomPath(atom).c_str());
    return 0;
}
