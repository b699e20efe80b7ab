// Data sets nested ten thousand levels deep, read through every kind of source the kit reads
// from: a file named with its size, a function that hands out pieces and never tells the size
// (whole, and up to a tag), a raw stream in each byte order and VR encoding, and a deflated
// one. Each is refused with the nesting status, none crashes; the same shapes two hundred deep
// read. DCMTK's dcmdump reads those, so the shape is legal DICOM.
#include "dicomkit/McKit.h"

#include "testkit/HeavyFiles.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string GuardBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands out the bytes 4 KiB at a time, never telling how many there are.
struct Pieces {
    const std::string* bytes = nullptr;
    size_t at = 0;

    void Next(int first, int* size, void** buffer, int* last)
    {
        if (first)
            at = 0;
        const size_t n = std::min<size_t>(4096, bytes->size() - at);
        *buffer = const_cast<char*>(bytes->data() + at);
        *size = static_cast<int>(n);
        at += n;
        *last = at >= bytes->size() ? 1 : 0;
    }
};

MC_STATUS FilePieces(char*, void* user, int* size, void** buffer, int first, int* last)
{
    static_cast<Pieces*>(user)->Next(first, size, buffer, last);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS StreamPieces(int, void* user, int first, int* size, void** buffer, int* last)
{
    static_cast<Pieces*>(user)->Next(first, size, buffer, last);
    return MC_NORMAL_COMPLETION;
}

void Put16(std::string& out, uint16_t v, bool big)
{
    out += static_cast<char>(big ? v >> 8 : v & 0xFF);
    out += static_cast<char>(big ? v & 0xFF : v >> 8);
}

void Put32(std::string& out, uint32_t v, bool big)
{
    Put16(out, static_cast<uint16_t>(big ? v >> 16 : v & 0xFFFF), big);
    Put16(out, static_cast<uint16_t>(big ? v & 0xFFFF : v >> 16), big);
}

void Tag(std::string& out, uint32_t tag, bool big)
{
    Put16(out, static_cast<uint16_t>(tag >> 16), big);
    Put16(out, static_cast<uint16_t>(tag & 0xFFFF), big);
}

enum class Encoding { ExplicitLittle, ImplicitLittle, ExplicitBig };

// A raw data set: Modality, then a content sequence whose one item holds the next `depth`
// levels down, all of undefined length, and a text at the bottom.
std::string RawNested(int depth, Encoding encoding)
{
    const bool big = encoding == Encoding::ExplicitBig;
    const bool implicit = encoding == Encoding::ImplicitLittle;
    std::string out;
    Tag(out, 0x00080060, big);
    if (implicit)
        Put32(out, 2, big);
    else {
        out += "CS";
        Put16(out, 2, big);
    }
    out += "SR";
    for (int level = 0; level < depth; ++level) {
        Tag(out, 0x0040A730, big);
        if (!implicit) {
            out += "SQ";
            Put16(out, 0, big);
        }
        Put32(out, 0xFFFFFFFF, big);
        Tag(out, 0xFFFEE000, big);
        Put32(out, 0xFFFFFFFF, big);
    }
    Tag(out, 0x0040A160, big);
    if (implicit)
        Put32(out, 4, big);
    else {
        out += "UT";
        Put16(out, 0, big);
        Put32(out, 4, big);
    }
    out += "Deep";
    for (int level = 0; level < depth; ++level) {
        Tag(out, 0xFFFEE00D, big);
        Put32(out, 0, big);
        Tag(out, 0xFFFEE0DD, big);
        Put32(out, 0, big);
    }
    return out;
}

// Raw deflate (no zlib header), as the deflated syntax carries its data set.
std::string Deflated(const std::string& bytes)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class ReadGuard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "read_guard";
        std::filesystem::create_directories(dir);
        const std::filesystem::path base = dir / "base.dcm";
        ASSERT_TRUE(testkit::MakeBaseReport(base));
        ASSERT_TRUE(testkit::AddDeepContent(base, dir / "deep10000.dcm", 10000));
        // 199 content levels and the concept name's sequence in the last: 200 in all.
        ASSERT_TRUE(testkit::AddDeepContent(base, dir / "deep200.dcm", 199));
        s_deep = new std::string(GuardBytes(dir / "deep10000.dcm"));
        s_shallow = new std::string(GuardBytes(dir / "deep200.dcm"));
        s_deepPath = new std::string((dir / "deep10000.dcm").string());
        s_shallowPath = new std::string((dir / "deep200.dcm").string());
    }
    static void TearDownTestSuite()
    {
        delete s_deep;
        delete s_shallow;
        delete s_deepPath;
        delete s_shallowPath;
    }
    void SetUp() override
    {
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Register_Application(&m_app, "READGUARD"), MC_NORMAL_COMPLETION);
    }
    void TearDown() override
    {
        MC_Release_Application(&m_app);
        MC_Library_Release();
    }

    // A Part 10 file read by a function that never tells the size; up to the pixel data when asked.
    MC_STATUS ReadFileInPieces(const std::string& bytes, bool uptoPixels)
    {
        int id = 0;
        EXPECT_EQ(MC_Create_Empty_File(&id, "pieces.dcm"), MC_NORMAL_COMPLETION);
        Pieces pieces{&bytes};
        long offset = 0;
        const MC_STATUS status = uptoPixels ? MC_Open_File_Upto_Tag(m_app, id, &pieces, 0x7FE00010, &offset, FilePieces)
                                            : MC_Open_File(m_app, id, &pieces, FilePieces);
        MC_Free_File(&id);
        return status;
    }

    MC_STATUS ReadStream(const std::string& bytes, TRANSFER_SYNTAX syntax)
    {
        int id = 0;
        EXPECT_EQ(MC_Open_Empty_Message(&id), MC_NORMAL_COMPLETION);
        Pieces pieces{&bytes};
        unsigned long errorTag = 0;
        const MC_STATUS status = MC_Stream_To_Message(id, 0, 0xFFFFFFFF, syntax, &errorTag, &pieces, StreamPieces);
        MC_Free_Message(&id);
        return status;
    }

    static std::string* s_deep;
    static std::string* s_shallow;
    static std::string* s_deepPath;
    static std::string* s_shallowPath;
    int m_app = 0;
};

std::string* ReadGuard::s_deep = nullptr;
std::string* ReadGuard::s_shallow = nullptr;
std::string* ReadGuard::s_deepPath = nullptr;
std::string* ReadGuard::s_shallowPath = nullptr;

// dcmdump itself runs out of stack on the deep file: the shallow one, of the same shape, it reads.
TEST_F(ReadGuard, TheShapeIsLegalDicom)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool("dcmdump -q " + testkit::Quote(*s_shallowPath) + " > /dev/null", &out), 0) << out;
}

TEST_F(ReadGuard, AFileNestedTenThousandDeepIsRefusedFromItsPathAndFromAFunctionWithoutItsSize)
{
    int id = 0;
    ASSERT_EQ(MC_Create_Empty_File(&id, s_deepPath->c_str()), MC_NORMAL_COMPLETION);
    MC_Set_File_Source(id, s_deepPath->c_str(), 0);
    Pieces pieces{s_deep};
    EXPECT_EQ(MC_Open_File(m_app, id, &pieces, FilePieces), MC_NESTING_TOO_DEEP);
    MC_Free_File(&id);

    EXPECT_EQ(ReadFileInPieces(*s_deep, false), MC_NESTING_TOO_DEEP);
    EXPECT_EQ(ReadFileInPieces(*s_deep, true), MC_NESTING_TOO_DEEP);
    EXPECT_EQ(ReadFileInPieces(*s_shallow, false), MC_NORMAL_COMPLETION);
    EXPECT_EQ(ReadFileInPieces(*s_shallow, true), MC_NORMAL_COMPLETION);
}

TEST_F(ReadGuard, ARawStreamNestedTenThousandDeepIsRefusedInEverySyntax)
{
    const struct {
        const char* name;
        Encoding encoding;
        TRANSFER_SYNTAX syntax;
        bool deflate;
    } cases[] = {
        {"explicit little", Encoding::ExplicitLittle, EXPLICIT_LITTLE_ENDIAN, false},
        {"implicit little", Encoding::ImplicitLittle, IMPLICIT_LITTLE_ENDIAN, false},
        {"explicit big", Encoding::ExplicitBig, EXPLICIT_BIG_ENDIAN, false},
        {"deflated", Encoding::ExplicitLittle, static_cast<TRANSFER_SYNTAX>(DEFLATED_EXPLICIT_LITTLE_ENDIAN), true},
    };
    for (const auto& c : cases) {
        for (const int depth : {10000, 200, 201}) {
            std::string bytes = RawNested(depth, c.encoding);
            if (c.deflate)
                bytes = Deflated(bytes);
            const MC_STATUS expected = depth > 200 ? MC_NESTING_TOO_DEEP : MC_NORMAL_COMPLETION;
            EXPECT_EQ(ReadStream(bytes, c.syntax), expected) << c.name << " " << depth;
        }
    }
}

} // namespace
