/*
 * Lists the symbols a 64-bit ELF shared object defines for others, without loading it. The file is
 * opened and its header checked against the host processor, then the section table is walked to
 * the first dynamic symbol table, whose linked string table supplies the names. Offsets and sizes
 * come from the file itself, so each read is checked against the file's size. Any outcome other
 * than Ok leaves the caller's list empty.
 */
#include "base/ElfSymbols.h"

#include "base/CodePage.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kElfHostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kElfHostMachine = EM_AARCH64;
#else
#error "the ELF machine of this processor is not known"
#endif

// A library larger than this is no plug-in of ours.
constexpr off_t kElfMaxFileSize = off_t(1) << 30;

// The file, read by ranges: a plug-in is tens of megabytes, of which the headers and the dynamic
// symbol table are a few kilobytes. Every read names its offset and length and is checked
// against the file's size.
class ElfImage {
public:
    ElfImage() = default;
    ElfImage(const ElfImage&) = delete;
    ElfImage& operator=(const ElfImage&) = delete;
    ~ElfImage()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Open(const std::wstring& path)
    {
        const std::string native = base::ToNarrow(path, CP_UTF8);
        // O_NOFOLLOW refuses a path whose last component is a symbolic link, so callers must pass
        // the real file.
        m_fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return false;
        struct stat info {};
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kElfMaxFileSize)
            return false;
        m_size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    bool Has(std::uint64_t offset, std::uint64_t length) const
    {
        // Written as a subtraction so that huge values cannot wrap round as offset + length could.
        // With a size of 100, offset 90 and length 20, 20 <= 10 fails.
        return offset <= m_size && length <= m_size - offset;
    }

    bool ReadBytes(std::uint64_t offset, std::uint64_t length, void* out) const
    {
        if (!Has(offset, length))
            return false;
        auto* to = static_cast<unsigned char*>(out);
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. Zero
        // means the file ended early, perhaps because it shrank after Open, and counts as failure.
        while (length > 0) {
            const ssize_t n = ::pread(m_fd, to, static_cast<size_t>(length), static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            to += n;
            offset += static_cast<std::uint64_t>(n);
            length -= static_cast<std::uint64_t>(n);
        }
        return true;
    }

    template <typename T>
    bool Read(std::uint64_t offset, T& out) const
    {
        return ReadBytes(offset, sizeof(T), &out);
    }

    std::uint64_t Size() const { return m_size; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

base::ElfCheck CheckElfHeader(const ElfImage& image, Elf64_Ehdr& header)
{
    unsigned char ident[EI_NIDENT] = {};
    if (!image.ReadBytes(0, EI_NIDENT, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return base::ElfCheck::NotElf;
    // The structures are used as read, with no byte swapping, so only 64-bit little-endian files
    // may go further.
    if (ident[EI_CLASS] != ELFCLASS64 || ident[EI_DATA] != ELFDATA2LSB)
        return base::ElfCheck::WrongMachine;
    if (!image.Read(0, header))
        return base::ElfCheck::Malformed;
    if (header.e_machine != kElfHostMachine)
        return base::ElfCheck::WrongMachine;
    if (header.e_type != ET_DYN)
        return base::ElfCheck::NotSharedObject;
    // Symbols are found through the section table alone, so a file without one has none to offer
    // here.
    if (header.e_shnum == 0)
        return base::ElfCheck::NoDynamicSymbols;
    if (header.e_shentsize != sizeof(Elf64_Shdr) ||
        !image.Has(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr)))
        return base::ElfCheck::Malformed;
    return base::ElfCheck::Ok;
}

bool ReadElfSection(const ElfImage& image, const Elf64_Ehdr& header, unsigned index, Elf64_Shdr& section)
{
    return index < header.e_shnum && image.Read(header.e_shoff + std::uint64_t(index) * sizeof(Elf64_Shdr), section);
}

base::ElfCheck CollectElfSymbols(const ElfImage& image, const Elf64_Shdr& symbols, const Elf64_Shdr& strings,
                                 std::vector<std::string>& names)
{
    // These checks come before the vectors below are sized, so a false size in the file cannot ask
    // for more memory than the file's own length.
    if (symbols.sh_entsize != sizeof(Elf64_Sym) || !image.Has(symbols.sh_offset, symbols.sh_size) ||
        strings.sh_type != SHT_STRTAB || !image.Has(strings.sh_offset, strings.sh_size))
        return base::ElfCheck::Malformed;
    const std::uint64_t count = symbols.sh_size / sizeof(Elf64_Sym);
    std::vector<Elf64_Sym> table(static_cast<size_t>(count));
    std::vector<char> text(static_cast<size_t>(strings.sh_size));
    if (!image.ReadBytes(symbols.sh_offset, count * sizeof(Elf64_Sym), table.data()) ||
        !image.ReadBytes(strings.sh_offset, strings.sh_size, text.data()))
        return base::ElfCheck::Unreadable;
    // Entry 0 of an ELF symbol table is reserved and names nothing.
    for (std::uint64_t i = 1; i < count; ++i) {
        const Elf64_Sym& symbol = table[static_cast<size_t>(i)];
        const unsigned bind = ELF64_ST_BIND(symbol.st_info);
        // Undefined symbols are imports and local ones are not visible outside, so neither is
        // listed.
        if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
            continue;
        if (symbol.st_name >= strings.sh_size)
            return base::ElfCheck::Malformed;
        const char* name = text.data() + symbol.st_name;
        // The search for the terminator stops at the table's end: with 20 bytes of strings and a
        // name at 15, room is 5. A name that runs on past it makes the file malformed.
        const size_t room = static_cast<size_t>(strings.sh_size - symbol.st_name);
        const void* end = std::memchr(name, '\0', room);
        if (end == nullptr)
            return base::ElfCheck::Malformed;
        names.emplace_back(name, static_cast<const char*>(end));
    }
    return base::ElfCheck::Ok;
}

} // namespace

namespace base {

ElfCheck ReadElfDynamicSymbols(const std::wstring& path, std::vector<std::string>& names)
{
    names.clear();
    ElfImage image;
    if (!image.Open(path))
        return ElfCheck::Unreadable;
    Elf64_Ehdr header{};
    const ElfCheck headerCheck = CheckElfHeader(image, header);
    if (headerCheck != ElfCheck::Ok)
        return headerCheck;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        ReadElfSection(image, header, i, section);
        if (section.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings{};
        // For a symbol table, sh_link is the index of its string table; an index outside the
        // section table is refused.
        if (!ReadElfSection(image, header, section.sh_link, strings))
            return ElfCheck::Malformed;
        const ElfCheck check = CollectElfSymbols(image, section, strings, names);
        // Names gathered before a malformed entry are dropped, so callers never see part of a
        // list.
        if (check != ElfCheck::Ok)
            names.clear();
        return check;
    }
    return ElfCheck::NoDynamicSymbols;
}

const wchar_t* ElfCheckText(ElfCheck check)
{
    // The texts are literals, so callers may keep the pointer and must not free it.
    switch (check) {
    case ElfCheck::Ok:
        return L"a shared object";
    case ElfCheck::Unreadable:
        return L"cannot be read";
    case ElfCheck::NotElf:
        return L"not an ELF file";
    case ElfCheck::WrongMachine:
        return L"built for another machine";
    case ElfCheck::NotSharedObject:
        return L"not a shared object";
    case ElfCheck::Malformed:
        return L"damaged ELF headers";
    case ElfCheck::NoDynamicSymbols:
        return L"no dynamic symbol table";
    }
    return L"unknown";
}

} // namespace base
