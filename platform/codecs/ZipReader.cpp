/*
 * Extracts members of a zip archive through minizip, whose handle keeps one current member as a
 * cursor. Open sets the handle and the count together and Close resets both, so GoTo's range check
 * refuses every index while nothing is open. MemberName moves the cursor through GoTo, and Extract
 * relies on it being left there when it reads the size and the bytes.
 */
#include "codecs/ZipReader.h"

#include <unzip.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace codecs {

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    Close();
}

void ZipReader::Close()
{
    if (m_archive != nullptr)
        unzClose(static_cast<unzFile>(m_archive));
    m_archive = nullptr;
    m_count = -1;
}

bool ZipReader::Open(const std::string& path)
{
    Close();
    unzFile archive = unzOpen64(path.c_str());
    if (archive == nullptr)
        return false;
    unz_global_info64 info{};
    // The 64-bit count is checked before it is narrowed to int, and the handle becomes a member
    // only afterwards, so a refused archive leaves the reader closed.
    if (unzGetGlobalInfo64(archive, &info) != UNZ_OK || info.number_entry > static_cast<ZPOS64_T>(kMemberLimit)) {
        unzClose(archive);
        return false;
    }
    m_archive = archive;
    m_count = static_cast<int>(info.number_entry);
    return true;
}

int ZipReader::MemberCount() const
{
    return m_count;
}

bool ZipReader::GoTo(int index)
{
    if (m_archive == nullptr || index < 0 || index >= m_count)
        return false;
    auto* archive = static_cast<unzFile>(m_archive);
    if (unzGoToFirstFile(archive) != UNZ_OK)
        return false;
    // The walk restarts at the first member on each call: index 3 takes three steps.
    for (int i = 0; i < index; ++i)
        if (unzGoToNextFile(archive) != UNZ_OK)
            return false;
    return true;
}

bool ZipReader::MemberName(int index, std::string& name)
{
    name.clear();
    if (!GoTo(index))
        return false;
    unz_file_info64 info{};
    char buffer[1024] = {};
    if (unzGetCurrentFileInfo64(static_cast<unzFile>(m_archive), &info, buffer, sizeof buffer - 1, nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    // size_filename is the stored length, which may exceed the buffer: a name of 2000 bytes comes
    // back as its first 1023, which IsPlainName then refuses as longer than 255.
    name.assign(buffer, info.size_filename < sizeof buffer ? info.size_filename : sizeof buffer - 1);
    return true;
}

bool ZipReader::IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so as
    // control characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

bool ZipReader::Extract(int index, const std::string& folder)
{
    std::string name;
    if (!MemberName(index, name) || !IsPlainName(name))
        return false;
    auto* archive = static_cast<unzFile>(m_archive);
    unz_file_info64 info{};
    // Opening the member comes last, so the earlier refusals have nothing to close.
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > kMemberSizeLimit || unzOpenCurrentFile(archive) != UNZ_OK)
        return false;
    const std::filesystem::path target = std::filesystem::path(folder) / name;
    bool ok = true;
    std::uint64_t written = 0;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        std::vector<char> chunk(1 << 16);
        while (ok) {
            const int n = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (n == 0)
                break;
            written += n > 0 ? static_cast<std::uint64_t>(n) : 0;
            // The listed size was checked above, but the bytes really inflated are counted too; a
            // negative n is a read error.
            ok = n > 0 && written <= kMemberSizeLimit && out.write(chunk.data(), n).good();
        }
        out.close();
        // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
        ok = ok && !out.fail();
    }
    // A damaged member fails its check at the close.
    ok = unzCloseCurrentFile(archive) == UNZ_OK && ok;
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    }
    return ok;
}

}  // namespace codecs
