/*
 * Allocates voxel slices, derives the offset tables from their addresses, and carries the voxels
 * to and from a tagged stream and a file. Both savers write voxels only while the modified flag is
 * set: one slice for a shared buffer, else one per z. Both loaders need a created volume, whose
 * size decides what fits; they decode into temporary vectors first and hand these to ApplyDecoded,
 * so a form rejected while decoding has not touched the buffers.
 */
#include "api/render3d/VScatteredVolume.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/render3d/MaskSliceCodec.h"
#include "api/render3d/MaskSliceCompressor.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace {

// In the stream 40002 comes first, then 40000, then one 40001 per stored slice; LoadParam expects
// that order, not the order of the numbers.
enum : unsigned short { kTagMaskTotal = 40000, kTagMaskSlice = 40001, kTagMaskModified = 40002 };

std::filesystem::path MaskFilePath(const CString& path)
{
    return std::filesystem::path(std::wstring(static_cast<const wchar_t*>(path)));
}

// Least significant byte first, whatever the machine's own order: 01 02 00 00 gives 513. On a
// short read value keeps what it had.
bool ReadMaskFileWord(std::istream& in, std::uint32_t& value)
{
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    // The top byte is made unsigned before its shift; promoted to int, a byte of 128 or more would
    // land on the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

void WriteMaskFileWord(std::ostream& out, std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

} // namespace

template <typename T>
CVScatteredVolume<T>::~CVScatteredVolume()
{
    Destroy();
}

template <typename T>
int CVScatteredVolume<T>::Create(int width, int height, int slices, int contiguous)
{
    // Runs before the sizes are checked, so a refused or failed Create leaves an empty volume, not
    // the former one. The modified flag is not touched.
    Destroy();
    if (width < 1 || height < 1 || slices < 1)
        return 0;
    const std::size_t voxels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    try {
        m_slices.assign(static_cast<size_t>(slices), nullptr);
        m_blocks.resize(contiguous != 0 ? 1 : static_cast<size_t>(slices));
        for (auto& block : m_blocks)
            block = std::make_unique_for_overwrite<T[]>(voxels);
    } catch (const std::bad_alloc&) {
        // Blocks made before the failure are freed, and the table of null pointers goes too,
        // because m_slices.empty() is the test for "no volume" in the other methods.
        m_blocks.clear();
        m_slices.clear();
        return 0;
    }
    for (int z = 0; z < slices; ++z)
        m_slices[static_cast<size_t>(z)] = m_blocks[contiguous != 0 ? 0 : static_cast<size_t>(z)].get();
    m_width = width;
    m_height = height;
    m_count = slices;
    m_contiguous = contiguous != 0 ? 1 : 0;
    return MakeIndexTables();
}

template <typename T>
int CVScatteredVolume<T>::Destroy()
{
    const int had = m_blocks.empty() ? 0 : 1;
    m_blocks.clear();
    m_slices.clear();
    m_xTable.clear();
    m_yTable.clear();
    m_zTable.clear();
    m_width = m_height = m_count = 0;
    return had;
}

// Has to run again whenever slice pointers change, since the z offsets are differences of their
// addresses.
template <typename T>
int CVScatteredVolume<T>::MakeIndexTables()
{
    m_xTable.clear();
    m_yTable.clear();
    m_zTable.clear();
    if (m_slices.empty())
        return 1;
    // Each table has size + 8 entries. The four in front stay 0, which is also the entry of index
    // 0; the four behind repeat the last one. A byte row of width 3 gives 0 0 0 0, 0 1 2, 2 2 2 2.
    auto build = [](auto& table, int size, auto entry) {
        table.assign(static_cast<size_t>(size) + 2 * kTableMargin, 0);
        for (int i = 0; i < size; ++i)
            table[static_cast<size_t>(i + kTableMargin)] = entry(i);
        for (int i = 0; i < kTableMargin; ++i)
            table[static_cast<size_t>(size + kTableMargin + i)] = table[static_cast<size_t>(size + kTableMargin - 1)];
    };
    const int width = m_width;
    build(m_xTable, m_width, [](int x) { return static_cast<int>(x * sizeof(T)); });
    build(m_yTable, m_height, [width](int y) { return static_cast<int>(y * width * sizeof(T)); });
    // Addresses are subtracted as integers, since subtracting pointers into separate allocations
    // is undefined. Offsets can be negative; with a shared buffer they are all 0.
    const auto first = reinterpret_cast<std::uintptr_t>(m_slices[0]);
    const auto& slices = m_slices;
    build(m_zTable, m_count, [&slices, first](int z) {
        return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(slices[static_cast<size_t>(z)]) - first);
    });
    return 1;
}

template <typename T>
int CVScatteredVolume<T>::SaveParam(CVPresentationStateAgent* agent) const
{
    agent->SaveElement(kTagBegin, 0, nullptr);
    agent->SaveElement(kTagMaskModified, 4, reinterpret_cast<const unsigned char*>(&m_modified));
    if (m_modified != 0 && !m_slices.empty()) {
        const int n = StoredBlockCount();
        // The reader gets the slice count back by dividing by its own slice size: 20 slices of 512
        // x 512 bytes give 5242880, and so 20.
        const std::uint32_t total = static_cast<std::uint32_t>(GetSliceBytes() * static_cast<size_t>(n));
        agent->SaveElement(kTagMaskTotal, 4, reinterpret_cast<const unsigned char*>(&total));
        CMaskSliceCompressor compressor(GetSliceBytes());
        for (int z = 0; z < n; ++z) {
            // A slice that fails to compress is written with length 0, which LoadParam refuses, so
            // such a form is not loaded in part.
            const bool made = compressor.Compress(reinterpret_cast<const std::uint8_t*>(GetSlice(z)));
            agent->SaveElement(kTagMaskSlice, made ? static_cast<unsigned int>(compressor.Length()) : 0u, compressor.Data());
        }
    }
    agent->SaveElement(kTagEnd, 0, nullptr);
    return 2;
}

template <typename T>
int CVScatteredVolume<T>::ApplyDecoded(std::vector<std::vector<T>>& slices)
{
    const size_t bytes = GetSliceBytes();
    if (slices.size() == 1) {
        const int width = m_width, height = m_height, count = m_count;
        if (Create(width, height, count, 1) == 0)
            return 0;
        std::memcpy(m_slices[0], slices[0].data(), bytes);
        return 1;
    }
    if (m_contiguous != 0) {
        // A shared buffer becomes separate blocks that start as copies of it.
        std::vector<T> shared(m_slices[0], m_slices[0] + bytes / sizeof(T));
        const int width = m_width, height = m_height, count = m_count;
        if (Create(width, height, count, 0) == 0)
            return 0;
        for (T* slice : m_slices)
            std::memcpy(slice, shared.data(), bytes);
    }
    // Blocks that were already separate are overwritten in place, so pointers handed out by
    // GetSlice stay valid on this path.
    for (size_t z = 0; z < slices.size(); ++z)
        std::memcpy(m_slices[z], slices[z].data(), bytes);
    return MakeIndexTables();
}

// On a mismatch it still reads on to the end tag, so the stream stands behind this form for
// whoever reads next. With the flag 0 the voxels stay as they are and the result is 2.
template <typename T>
int CVScatteredVolume<T>::LoadParam(CVPresentationStateAgent* agent)
{
    int tag = agent->GetNextTag();
    if (tag == kTagBegin)
        tag = agent->GetNextTag();
    int modified = 0;
    int fits = 1;
    std::vector<std::vector<T>> decoded;
    if (tag == kTagMaskModified) {
        agent->LoadElement(modified);
        tag = agent->GetNextTag();
    }
    if (modified != 0 && tag == kTagMaskTotal) {
        std::uint32_t total = 0;
        agent->LoadElement(total);
        const size_t bytes = GetSliceBytes();
        // Rounded up: with 100-byte slices a total of 250 counts as 3. An empty volume gives 0
        // instead of a division by zero.
        const size_t n = bytes > 0 ? (static_cast<size_t>(total) + bytes - 1) / bytes : 0;
        // One shared slice, or every slice of the mask; nothing in between.
        fits = n == 1 || n == static_cast<size_t>(m_count) ? 1 : 0;
        std::vector<std::uint8_t> stream;
        for (tag = agent->GetNextTag(); tag == kTagMaskSlice; tag = agent->GetNextTag()) {
            const unsigned int length = agent->GetDataLength();
            if (fits == 0 || decoded.size() >= n || length == 0) {
                fits = 0;
                agent->SkipElement();
                continue;
            }
            // The element's length is bounded by the stream; read before allocating the slice.
            stream.resize(length);
            if (agent->GetData(length, stream.data()) != length) {
                fits = 0;
                continue;
            }
            decoded.emplace_back(bytes / sizeof(T));
            if (!maskslice::InflateMaskSlice(stream.data(), length, reinterpret_cast<std::uint8_t*>(decoded.back().data()), bytes))
                fits = 0;
        }
        if (decoded.size() != n)
            fits = 0;
    }
    while (tag >= 0 && tag != kTagEnd) {
        agent->SkipElement();
        tag = agent->GetNextTag();
    }
    if (modified != 0 && (fits == 0 || decoded.empty()))
        return 0;
    m_modified = modified;
    if (!decoded.empty() && ApplyDecoded(decoded) == 0)
        return 0;
    MakeIndexTables();
    return 2;
}

template <typename T>
int CVScatteredVolume<T>::SaveToFile(const CString& path) const
{
    // Tested before the file is opened, because opening truncates: an unmodified mask leaves an
    // existing file alone.
    if (m_modified == 0 || m_slices.empty())
        return 0;
    std::ofstream out(MaskFilePath(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return 0;
    const int n = StoredBlockCount();
    WriteMaskFileWord(out, static_cast<std::uint32_t>(m_modified));
    WriteMaskFileWord(out, static_cast<std::uint32_t>(n));
    CMaskSliceCompressor compressor(GetSliceBytes());
    for (int z = 0; z < n; ++z) {
        if (!compressor.Compress(reinterpret_cast<const std::uint8_t*>(GetSlice(z))))
            return 0;
        WriteMaskFileWord(out, static_cast<std::uint32_t>(compressor.Length()));
        out.write(reinterpret_cast<const char*>(compressor.Data()), static_cast<std::streamsize>(compressor.Length()));
    }
    // Flushing first lets the state test below cover bytes that were still buffered.
    out.flush();
    return out ? 2 : 0;
}

template <typename T>
int CVScatteredVolume<T>::LoadFromFile(const CString& path)
{
    std::error_code error;
    const std::filesystem::path file = MaskFilePath(path);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in || m_slices.empty())
        return 0;
    std::uint32_t flag = 0;
    std::uint32_t n = 0;
    if (!ReadMaskFileWord(in, flag))
        return 0;
    // Such a file may end after this word; the voxels are kept and just the flag is cleared.
    if (flag == 0) {
        m_modified = 0;
        return 2;
    }
    if (!ReadMaskFileWord(in, n) || (n != 1 && n != static_cast<std::uint32_t>(m_count)))
        return 0;
    std::uintmax_t left = size - 8;
    const size_t bytes = GetSliceBytes();
    std::vector<std::vector<T>> decoded;
    std::vector<std::uint8_t> stream;
    for (std::uint32_t z = 0; z < n; ++z) {
        std::uint32_t length = 0;
        // The length is checked against the bytes left before the buffer is sized by it: with 20
        // left, at most 16 are accepted after the length word.
        if (left < 4 || !ReadMaskFileWord(in, length) || length == 0 || length > left - 4)
            return 0;
        left -= 4 + static_cast<std::uintmax_t>(length);
        stream.resize(length);
        if (!in.read(reinterpret_cast<char*>(stream.data()), length))
            return 0;
        decoded.emplace_back(bytes / sizeof(T));
        if (!maskslice::InflateMaskSlice(stream.data(), length, reinterpret_cast<std::uint8_t*>(decoded.back().data()), bytes))
            return 0;
    }
    if (ApplyDecoded(decoded) == 0)
        return 0;
    m_modified = static_cast<int>(flag);
    return 2;
}

// The member bodies are defined in this file, so another voxel type needs its own instantiation
// here.
template class CVScatteredVolume<unsigned char>;
