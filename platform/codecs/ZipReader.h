// A read-only zip archive: members listed by index, their names, and extraction of one member
// into a folder. Only plain member names are extracted: a name with a folder part, "..", an
// absolute path or a control character is refused, so nothing lands outside the folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace codecs {

class ZipReader {
public:
    // Archives listing more members than this, or a member larger than the size limit, are refused.
    static constexpr int kMemberLimit = 256;
    static constexpr std::uint64_t kMemberSizeLimit = 256ull << 20;

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the file is missing or no zip archive, or lists too many members.
    bool Open(const std::string& path);
    void Close();
    // The number of members; -1 when no archive is open.
    int MemberCount() const;
    // The stored name of member index; false when there is no such member.
    bool MemberName(int index, std::string& name);
    // Writes member index to folder/name; false for a name that is not plain, a damaged or
    // oversized member, or a file that cannot be written (a partial file is removed).
    bool Extract(int index, const std::string& folder);

    static bool IsPlainName(const std::string& name);

private:
    bool GoTo(int index);

    void* m_archive = nullptr;
    int m_count = -1;
};

}  // namespace codecs
