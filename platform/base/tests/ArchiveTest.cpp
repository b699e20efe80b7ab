#include "base/Archive.h"
#include "base/ArchiveException.h"
#include "base/File.h"
#include "base/FileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(PELIDOR_TEST_TMP);
        m_path = std::string(PELIDOR_TEST_TMP) + "/archive-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
    }

    CString Path() const { return CString(m_path.c_str()); }

    template <class Fn>
    void Store(Fn fn)
    {
        CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }

    template <class Fn>
    void Load(Fn fn)
    {
        CFile file(Path(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        fn(ar);
    }

    std::vector<unsigned char> Bytes() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteBytes(const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_path;
};

TEST_F(ArchiveTest, NumbersAreLittleEndian)
{
    Store([](CArchive& ar) {
        ar << static_cast<DWORD>(20050614) << -2 << static_cast<WORD>(0x1234)
           << static_cast<BYTE>(7) << 1.5f;
    });
    const std::vector<unsigned char> expected = {0xB6, 0xF2, 0x31, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,
                                                 0x34, 0x12, 0x07, 0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(Bytes(), expected);
    Load([](CArchive& ar) {
        DWORD version = 0;
        int negative = 0;
        WORD word = 0;
        BYTE byte = 0;
        float real = 0;
        ar >> version >> negative >> word >> byte >> real;
        EXPECT_EQ(version, 20050614u);
        EXPECT_EQ(negative, -2);
        EXPECT_EQ(word, 0x1234);
        EXPECT_EQ(byte, 7);
        EXPECT_EQ(real, 1.5f);
    });
}

TEST_F(ArchiveTest, WideStringsCarryTheUtf16TagAndLengthForm)
{
    struct Case {
        int length;
        std::vector<unsigned char> prefix;
    };
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {3, {0xFF, 0xFE, 0xFF, 0x03}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const CString text(L'x', c.length);
        Store([&](CArchive& ar) { ar << text; });
        const std::vector<unsigned char> bytes = Bytes();
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2u * c.length);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        if (c.length > 0) {
            EXPECT_EQ(bytes[c.prefix.size()], 'x');
            EXPECT_EQ(bytes[c.prefix.size() + 1], 0);
        }
        Load([&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, text);
        });
    }
}

TEST_F(ArchiveTest, CharactersOutsideTheBasicPlaneUseSurrogatePairs)
{
    const CString text(L"a\U0001F600b");
    Store([&](CArchive& ar) { ar << text; });
    const std::vector<unsigned char> expected = {0xFF, 0xFE, 0xFF, 0x04, 'a', 0,   0x3D,
                                                 0xD8, 0x00, 0xDE, 'b',  0};
    EXPECT_EQ(Bytes(), expected);
    Load([&](CArchive& ar) {
        CString back;
        ar >> back;
        EXPECT_EQ(back, text);
    });
}

TEST_F(ArchiveTest, NarrowStringsReadWithTheAnsiCodePage)
{
    WriteBytes({0x03, 'a', 0xE9, 'b', 0x02, 'o', 'k'});
    Load([](CArchive& ar) {
        CString wide;
        CStringA narrow;
        ar >> wide >> narrow;
        EXPECT_EQ(wide, CString(L"a\u00E9b"));
        EXPECT_EQ(narrow, CStringA("ok"));
    });
    Store([](CArchive& ar) { ar << CStringA("ok"); });
    EXPECT_EQ(Bytes(), (std::vector<unsigned char>{0x02, 'o', 'k'}));
}

TEST_F(ArchiveTest, ShortStreamsRaiseEndOfFile)
{
    const std::vector<std::vector<unsigned char>> streams = {
        {},                                     // nothing for a DWORD
        {0x01, 0x02},                           // half a DWORD
        {0xFF, 0xFE, 0xFF, 0x05, 'a', 0},       // string shorter than its length
        {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}, // a length far beyond the data
    };
    for (size_t i = 0; i < streams.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(streams[i]);
        Load([&](CArchive& ar) {
            try {
                if (i < 2) {
                    DWORD value;
                    ar >> value;
                } else {
                    CString text;
                    ar >> text;
                }
                ADD_FAILURE() << "no exception";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            }
        });
    }
}

TEST_F(ArchiveTest, BytesLeftCountTheBufferAndTheFile)
{
    WriteBytes({1, 0, 0, 0, 2, 0, 0, 0, 3});
    Load([&](CArchive& ar) {
        EXPECT_EQ(ar.GetBytesLeft(), 9u);
        DWORD value = 0;
        ar >> value;
        EXPECT_EQ(ar.GetBytesLeft(), 5u);
        ar >> value;
        BYTE last = 0;
        ar >> last;
        EXPECT_EQ(ar.GetBytesLeft(), 0u);
    });
}

TEST_F(ArchiveTest, WrongDirectionIsRefused)
{
    Store([](CArchive& ar) {
        DWORD value;
        EXPECT_THROW(ar >> value, CArchiveException);
    });
    Load([](CArchive& ar) { EXPECT_THROW(ar << static_cast<DWORD>(1), CArchiveException); });
}

TEST_F(ArchiveTest, FileReportsMissingFiles)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(L"/nonexistent-folder/none.bin", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile(L"/nonexistent-folder/none.bin", CFile::modeRead), CFileException);
}

TEST_F(ArchiveTest, FileSeeksAndReportsLength)
{
    Store([](CArchive& ar) { ar << static_cast<DWORD>(1) << static_cast<DWORD>(2); });
    CFile file(Path(), CFile::modeRead);
    EXPECT_EQ(file.GetLength(), 8u);
    file.Seek(4, CFile::begin);
    DWORD value = 0;
    EXPECT_EQ(file.Read(&value, 4), 4u);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(file.Read(&value, 4), 0u);
    EXPECT_EQ(file.GetFileName(), CString(L"archive-FileSeeksAndReportsLength.bin"));
}

} // namespace
