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

// A library larger than this is no plug-in of ours; reading it whole would only cost memory.
constexpr off_t kElfMaxFileSize = off_t(1) << 30;

// The file's bytes with range checks: every read names its offset and length.
class ElfImage {
public:
    bool Load(const std::wstring& path)
    {
        const std::string native = base::ToNarrow(path, CP_UTF8);
        const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        struct stat info {};
        bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kElfMaxFileSize;
        if (ok) {
            m_bytes.resize(static_cast<size_t>(info.st_size));
            size_t done = 0;
            while (ok && done < m_bytes.size()) {
                const ssize_t n = ::read(fd, m_bytes.data() + done, m_bytes.size() - done);
                ok = n > 0;
                if (ok)
                    done += static_cast<size_t>(n);
            }
        }
        ::close(fd);
        return ok;
    }

    bool Has(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    template <typename T>
    bool Read(std::uint64_t offset, T& out) const
    {
        if (!Has(offset, sizeof(T)))
            return false;
        std::memcpy(&out, m_bytes.data() + offset, sizeof(T));
        return true;
    }

    const char* At(std::uint64_t offset) const { return reinterpret_cast<const char*>(m_bytes.data() + offset); }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

base::ElfCheck CheckElfHeader(const ElfImage& image, Elf64_Ehdr& header)
{
    if (image.Size() < EI_NIDENT || std::memcmp(image.At(0), ELFMAG, SELFMAG) != 0)
        return base::ElfCheck::NotElf;
    const unsigned char* ident = reinterpret_cast<const unsigned char*>(image.At(0));
    if (ident[EI_CLASS] != ELFCLASS64 || ident[EI_DATA] != ELFDATA2LSB)
        return base::ElfCheck::WrongMachine;
    if (!image.Read(0, header))
        return base::ElfCheck::Malformed;
    if (header.e_machine != kElfHostMachine)
        return base::ElfCheck::WrongMachine;
    if (header.e_type != ET_DYN)
        return base::ElfCheck::NotSharedObject;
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
    if (symbols.sh_entsize != sizeof(Elf64_Sym) || !image.Has(symbols.sh_offset, symbols.sh_size) ||
        strings.sh_type != SHT_STRTAB || !image.Has(strings.sh_offset, strings.sh_size))
        return base::ElfCheck::Malformed;
    const std::uint64_t count = symbols.sh_size / sizeof(Elf64_Sym);
    for (std::uint64_t i = 1; i < count; ++i) {
        Elf64_Sym symbol{};
        image.Read(symbols.sh_offset + i * sizeof(Elf64_Sym), symbol);
        const unsigned bind = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
            continue;
        if (symbol.st_name >= strings.sh_size)
            return base::ElfCheck::Malformed;
        const char* name = image.At(strings.sh_offset + symbol.st_name);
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
    if (!image.Load(path))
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
        if (!ReadElfSection(image, header, section.sh_link, strings))
            return ElfCheck::Malformed;
        const ElfCheck check = CollectElfSymbols(image, section, strings, names);
        if (check != ElfCheck::Ok)
            names.clear();
        return check;
    }
    return ElfCheck::NoDynamicSymbols;
}

const wchar_t* ElfCheckText(ElfCheck check)
{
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
