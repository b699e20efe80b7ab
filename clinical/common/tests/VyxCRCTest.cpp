/*
 * Checks the checksum, scrambling, sealing, locking and exception helpers of the common library.
 * Checksums are held against fixed values and against an independent Python implementation, which
 * needs crcmod installed. The scrambling and sealing tests go both ways and then try damaged or
 * undersized input. The sealing test redirects the data folder through the environment and puts
 * the variable back at its end.
 */
#include "common/VyxAutoLock.h"
#include "common/VyxCRC.h"
#include "common/VyxException.h"
#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

std::string RandomBytes(size_t count, unsigned seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

} // namespace

TEST(VyxCRC, CatalogueValuesAndEdges)
{
    const char digits[] = "123456789";
    // The length 9 leaves out the terminating zero of the array.
    EXPECT_EQ(VyxCRC::GetCRC16(0, digits, 9), 0xFEE8);
    // With no bytes the start value comes back unchanged.
    EXPECT_EQ(VyxCRC::GetCRC16(0x1234, digits, 0), 0x1234);
    // The start value is the caller's choice and changes the result: the same digits give another
    // checksum from 0 on the next line.
    EXPECT_EQ(VyxCRC::GetCRC32(0xFFFFFFFFu, digits, 9), 0x0376E6E7u);
    EXPECT_EQ(VyxCRC::GetCRC32(0, digits, 9), 0x89A1897Fu);
    // Null data counts as no data, even with a length of 5.
    EXPECT_EQ(VyxCRC::GetCRC32(7, nullptr, 5), 7u);

    const fs::path dir = brevanttest::Scratch("VyxCRCFiles");
    brevanttest::WriteFile(dir / "empty", "");
    // The 99s show that the outputs are really written: the empty file must turn crc32 into 0, and
    // the missing file must do so for crc16.
    DWORD crc32 = 99;
    WORD crc16 = 99;
    EXPECT_EQ(VyxCRC::GetCRC32File(Wide(dir / "empty"), crc32), 1);
    EXPECT_EQ(crc32, 0u);
    EXPECT_EQ(VyxCRC::GetCRC32File(Wide(dir / "missing"), crc32), 0);
    EXPECT_EQ(crc32, 0u);
    EXPECT_EQ(VyxCRC::GetCRC16File(Wide(dir / "missing"), crc16), 0);
    EXPECT_EQ(crc16, 0);
}

// The catalogue's own implementation: crc-16-buypass and crc-32-mpeg, both from start 0, on
// random buffers (whole, in two pieces, and read from a file across several blocks).
TEST(VyxCRC, EqualsCrcmodOnRandomBuffers)
{
    const fs::path dir = brevanttest::Scratch("VyxCRCcrcmod");
    const size_t sizes[] = {1, 17, 4096, 4097, 10000};
    std::ostringstream expected;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string bytes = RandomBytes(sizes[i], static_cast<unsigned>(i + 1));
        brevanttest::WriteFile(dir / std::to_string(i), bytes);
        // Size 1 splits into 0 and 1 bytes, size 17 into 8 and 9, so an empty first piece is
        // covered too.
        const size_t half = bytes.size() / 2;
        // The first piece's checksum is the start value of the second, which must equal one pass
        // over the whole buffer.
        const WORD c16 = VyxCRC::GetCRC16(VyxCRC::GetCRC16(0, bytes.data(), static_cast<int>(half)),
                                          bytes.data() + half, static_cast<int>(bytes.size() - half));
        const DWORD c32 = VyxCRC::GetCRC32(VyxCRC::GetCRC32(0, bytes.data(), static_cast<int>(half)),
                                           bytes.data() + half, static_cast<int>(bytes.size() - half));
        EXPECT_EQ(c16, VyxCRC::GetCRC16(0, bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_EQ(c32, VyxCRC::GetCRC32(0, bytes.data(), static_cast<int>(bytes.size())));
        WORD file16 = 0;
        DWORD file32 = 0;
        ASSERT_EQ(VyxCRC::GetCRC16File(Wide(dir / std::to_string(i)), file16), 1);
        ASSERT_EQ(VyxCRC::GetCRC32File(Wide(dir / std::to_string(i)), file32), 1);
        EXPECT_EQ(file16, c16);
        EXPECT_EQ(file32, c32);
        // Has the layout of Python's print with three values: index, 16-bit and 32-bit checksum,
        // parted by single spaces.
        expected << i << ' ' << c16 << ' ' << c32 << '\n';
    }
    // The polynomial is written with its leading bit, as crcmod expects. Each a.new(x) starts
    // afresh, so one buffer's checksum does not run into the next.
    const std::string script = "import crcmod,crcmod.predefined,sys\n"
                               "d=sys.argv[1]\n"
                               "a=crcmod.predefined.PredefinedCrc('crc-16-buypass')\n"
                               "b=crcmod.mkCrcFun(0x104C11DB7,initCrc=0,rev=False,xorOut=0)\n"
                               "for i in range(" + std::to_string(std::size(sizes)) + "):\n"
                               "  x=open(d+'/'+str(i),'rb').read()\n"
                               "  c=a.new(x)\n"
                               "  print(i,c.crcValue,b(x))\n";
    brevanttest::WriteFile(dir / "oracle.py", script);
    int status = -1;
    const std::string out = brevanttest::Run("/usr/bin/python3 " + (dir / "oracle.py").string() + " " + dir.string(),
                                             &status);
    ASSERT_EQ(status, 0) << out;
    // One comparison covers all sizes; the index at the start of each line tells which one
    // differs.
    EXPECT_EQ(out, expected.str());
}

TEST(VyxGFScrambler, RoundTripsAndRefusals)
{
    const unsigned char plain[] = {0, 1, 2, 200, 255, 'a'};
    for (int seed : {0, 1, 7, -5, 123456}) {
        // Without a buffer the call only tells the size needed, here a multiple of 6 above 6, so
        // at least 12.
        const int needed = VyxGF::Encrypt(plain, 6, nullptr, 0, seed);
        ASSERT_GT(needed, 6);
        ASSERT_EQ(needed % 6, 0);
        std::vector<unsigned char> scrambled(static_cast<size_t>(needed));
        // One byte too few is refused with 0 rather than filled in part.
        EXPECT_EQ(VyxGF::Encrypt(plain, 6, scrambled.data(), needed - 1, seed), 0);
        ASSERT_EQ(VyxGF::Encrypt(plain, 6, scrambled.data(), needed, seed), needed);
        // Same seed, same bytes, whatever else draws random numbers meanwhile.
        std::srand(99);
        std::vector<unsigned char> again(static_cast<size_t>(needed));
        VyxGF::Encrypt(plain, 6, again.data(), needed, seed);
        EXPECT_EQ(again, scrambled);
        unsigned char back[6] = {};
        EXPECT_EQ(VyxGF::Decrypt(scrambled.data(), needed, back, 6, seed), 6);
        EXPECT_EQ(std::memcmp(back, plain, 6), 0);
        // A scrambled length that is not a whole multiple is refused, even when only the size is
        // asked for.
        EXPECT_EQ(VyxGF::Decrypt(scrambled.data(), needed - 1, nullptr, 0, seed), 0);
        // Five bytes cannot hold the six of the plain text.
        EXPECT_EQ(VyxGF::Decrypt(scrambled.data(), needed, back, 5, seed), 0);
    }

    const CString text(L"Pa\u00dfwort \u4e2d 42");
    for (int seed : {3, 1000}) {
        const CString hex = VyxGF::EncryptForXML(text, seed);
        // The text has 12 characters, so the hex length must be a multiple of 48.
        EXPECT_EQ(hex.GetLength() % (4 * text.GetLength()), 0);
        EXPECT_EQ(VyxGF::DecryptForXML(hex, seed), text);
        // Hex digits are accepted in either case.
        CString upper = hex;
        upper.MakeUpper();
        EXPECT_EQ(VyxGF::DecryptForXML(upper, seed), text);
    }
    // In turn: nothing, an odd number of digits, no hex digits, a bad second digit, and valid hex
    // that is too short to be a scrambled text.
    const struct {
        const wchar_t* hex;
    } refused[] = {{L""}, {L"abc"}, {L"zz"}, {L"0g"}, {L"00"}};
    for (const auto& c : refused)
        EXPECT_EQ(VyxGF::DecryptForXML(c.hex, 3), CString(L"")) << brevanttest::Narrow(c.hex);
    EXPECT_EQ(VyxGF::EncryptForXML(CString(), 3), CString(L""));
}

TEST(VyxGFSeal, SealedSecretsRoundTripAndRefuseChanges)
{
    const fs::path data = brevanttest::Scratch("VyxGFSealData");
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may not outlive the setenv that follows.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    const CString secret(L"db-p\u00e4ss");
    const CString sealed = VyxGF::SealSecret(secret);
    ASSERT_FALSE(sealed.IsEmpty());
    EXPECT_NE(VyxGF::SealSecret(secret), sealed);  // a fresh nonce per value
    CString back;
    EXPECT_EQ(VyxGF::UnsealSecret(sealed, back), 1);
    EXPECT_EQ(back, secret);
    // The result 1 is what tells a sealed empty text from a failure, which also leaves an empty
    // string.
    EXPECT_EQ(VyxGF::UnsealSecret(VyxGF::SealSecret(L""), back), 1);
    EXPECT_EQ(back, CString(L""));

    struct stat st {};
    // Sealing above has created the key in the fresh folder; file and folder must be open to their
    // owner alone.
    ASSERT_EQ(::stat((data / "pelidor/private/seal.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((data / "pelidor/private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Changes one character at the start, inside and at the end; swapping 0 for 1, and anything
    // else for 0, guarantees a real difference.
    for (int at : {0, 30, sealed.GetLength() - 1}) {
        CString changed = sealed;
        changed.SetAt(at, changed[at] == L'0' ? L'1' : L'0');
        EXPECT_EQ(VyxGF::UnsealSecret(changed, back), 0) << at;
        EXPECT_EQ(back, CString(L""));
    }
    // A text cut short and one that was never sealed are refused in the same way.
    EXPECT_EQ(VyxGF::UnsealSecret(sealed.Left(20), back), 0);
    EXPECT_EQ(VyxGF::UnsealSecret(L"xyz", back), 0);

    // A key file that others may read is not used.
    ::chmod((data / "pelidor/private/seal.key").c_str(), 0644);
    EXPECT_EQ(VyxGF::UnsealSecret(sealed, back), 0);
    ::chmod((data / "pelidor/private/seal.key").c_str(), 0600);
    // With the mode restored the old text opens again, so the refusal did not replace the key.
    EXPECT_EQ(VyxGF::UnsealSecret(sealed, back), 1);

    // A variable that was not set before is removed, since an empty value is not the same as none.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(VyxAutoLockAndException, LockScopeAndMessages)
{
    CCriticalSection section;
    {
        VyxAutoLock lock(&section);
        VyxAutoLock again(&section);  // re-entrant for the owner
        // Starts as true, so false can only come from the attempt itself. It needs a second
        // thread, because the owner could simply enter again.
        bool otherGot = true;
        std::thread other([&] { otherGot = section.TryLock(); });
        other.join();
        EXPECT_FALSE(otherGot);
    }
    bool freed = false;
    std::thread other([&] {
        // Succeeds only if both nested locks were released at the end of the scope.
        freed = section.TryLock();
        if (freed)
            section.Unlock();
    });
    other.join();
    EXPECT_TRUE(freed);

    const VyxException plain;
    EXPECT_EQ(plain.GetResult(), 0);
    EXPECT_EQ(plain.GetWin32Error(), 0u);
    EXPECT_TRUE(plain.IsAutoDelete());
    // The second argument is the library's result and the third the system error, each with its
    // own text source.
    const VyxException system(TRUE, -80, 5);
    EXPECT_EQ(system.GetWin32ErrorString(), VyxGF::FormatMsg(5, nullptr));
    const VyxException result(FALSE, -500, 0);
    EXPECT_EQ(result.GetResultString(), VyxResult::GetResultString(-500));

    // Filled without a terminator, so the comparison below works only if the call writes one: 5
    // places hold 4 characters and the zero.
    wchar_t buffer[5] = {L'x', L'x', L'x', L'x', L'x'};
    UINT help = 9;
    EXPECT_EQ(system.GetErrorMessage(buffer, 5, &help), TRUE);
    EXPECT_EQ(help, 0u);
    EXPECT_EQ(CString(buffer), VyxGF::FormatMsg(5, nullptr).Left(4));
    // Without a buffer or without room for even the terminator, the call answers FALSE.
    EXPECT_EQ(system.GetErrorMessage(nullptr, 5), FALSE);
    EXPECT_EQ(system.GetErrorMessage(buffer, 0), FALSE);
    wchar_t whole[256];
    ASSERT_TRUE(result.GetErrorMessage(whole, 256));
    EXPECT_EQ(CString(whole), VyxResult::GetResultString(-500));
    try {
        throw VyxException(TRUE, -80, 2);
    } catch (const CException& e) {
        EXPECT_NE(std::string(e.what()), std::string());
    }
}
