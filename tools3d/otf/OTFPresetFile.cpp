/*
 * Stores a preset as two blocks, info and then picture, each a 4-byte count in the machine's byte
 * order followed by that many bytes. Read and Write keep the same limits, so what Write accepts
 * Read can load again. The name functions share one character test: a typed name that fails it is
 * refused, an imported one is changed until it passes.
 */
#include "otf/OTFPresetFile.h"

#include "base/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace otfpresetfile {

namespace {

bool ReadBlock(std::ifstream& in, int limit, std::vector<unsigned char>& out)
{
    std::int32_t count = 0;
    // The count is checked before the resize, so a damaged one cannot ask for more than limit
    // bytes. Being signed, it may also come out negative, which the lower bound catches.
    if (!in.read(reinterpret_cast<char*>(&count), 4) || count < 1 || count > limit)
        return false;
    out.resize(static_cast<size_t>(count));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), count));
}

bool WriteBlock(std::ofstream& out, const std::vector<unsigned char>& block)
{
    const auto count = static_cast<std::int32_t>(block.size());
    out.write(reinterpret_cast<const char*>(&count), 4);
    out.write(reinterpret_cast<const char*>(block.data()), count);
    return static_cast<bool>(out);
}

bool IsRefused(wchar_t c) { return c == L'/' || c == L'\\' || c < 0x20 || c == 0x7f; }

} // namespace

std::string ToPath(const CString& text) { return base::ToNarrow(std::wstring_view(text.GetString()), CP_UTF8); }

bool Read(const std::string& path, Contents& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Filled apart from out, so the caller's contents stay untouched when the second block fails
    // after the first was read.
    Contents read;
    if (!ReadBlock(in, kMaxInfo, read.info) || !ReadBlock(in, kMaxPicture, read.picture))
        return false;
    out = std::move(read);
    return true;
}

bool Write(const std::string& path, const Contents& contents)
{
    // Checked before the file is opened, because opening truncates it; refused contents leave an
    // existing preset as it was.
    if (contents.info.empty() || contents.info.size() > static_cast<size_t>(kMaxInfo) || contents.picture.empty() ||
        contents.picture.size() > static_cast<size_t>(kMaxPicture))
        return false;
    bool written = false;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        written = WriteBlock(out, contents.info) && WriteBlock(out, contents.picture);
        // Closing flushes the buffered bytes, so a full disk may show only here. It also has to
        // come before the removal below, as Windows does not normally delete an open file.
        out.close();
        written = written && !out.fail();
    }
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return written;
}

bool IsBitmap(const std::vector<unsigned char>& picture)
{
    return picture.size() >= 2 && picture[0] == 'B' && picture[1] == 'M';
}

bool IsAcceptableName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (IsRefused(name[i]))
            return false;
    return true;
}

CString MendedName(const char* bytes, int size)
{
    // The bytes need no terminator, since size bounds the scan, and a null pointer gives length 0.
    int length = 0;
    while (bytes != nullptr && length < size && length < 99 && bytes[length] != 0)
        ++length;
    CString name(base::ToWide(std::string_view(bytes != nullptr ? bytes : "", static_cast<size_t>(length)), CP_ACP).c_str());
    for (int i = 0; i < name.GetLength(); ++i)
        if (IsRefused(name[i]))
            name.SetAt(i, L'_');
    // Mid(1) drops the first character, so an empty name and "." both become "_", and ".." becomes
    // "_.".
    if (name.IsEmpty() || name == L"." || name == L"..")
        name = CString(L"_") + name.Mid(1);
    return name;
}

CString PresetNameOf(const CString& fileName)
{
    CString name = fileName;
    name.Replace(L".pst", L"");
    return name;
}

} // namespace otfpresetfile
