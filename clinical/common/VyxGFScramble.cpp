#include "common/VyxGF.h"

#include "base/CodePage.h"
#include "base/NewFile.h"
#include "base/PrivateFolder.h"
#include "crypto/Seal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The owner alone reads and writes the key.
constexpr DWORD kKeyFileMode = 0600;

// The scrambler draws from a generator of its own, so that other code drawing random numbers
// neither changes nor is changed by it; a seed gives the same output on every run.
class ScramblerSequence {
public:
    explicit ScramblerSequence(int seed) : m_state(static_cast<uint32_t>(seed)) {}
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

constexpr int kScramblerFillerBound = 256;

int ScramblerGroupLength(int seed)
{
    return 3 + static_cast<int>(static_cast<uint32_t>(seed) % 5u);
}

std::vector<BYTE> TextUnitsLittleEndian(const CString& text)
{
    std::vector<BYTE> bytes;
    bytes.reserve(static_cast<size_t>(text.GetLength()) * 2);
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto unit = static_cast<uint32_t>(text[i]) & 0xFFFF;
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    return bytes;
}

CString TextOfUnitsLittleEndian(const BYTE* bytes, size_t count)
{
    std::wstring text;
    text.reserve(count / 2);
    for (size_t i = 0; i + 1 < count; i += 2)
        text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
    return CString(text.c_str(), static_cast<int>(text.size()));
}

CString LowerHexOf(const BYTE* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::wstring text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(static_cast<wchar_t>(digits[bytes[i] >> 4]));
        text.push_back(static_cast<wchar_t>(digits[bytes[i] & 0x0F]));
    }
    return CString(text.c_str(), static_cast<int>(text.size()));
}

// Empty result and FALSE for an odd length or a pair that is not two hexadecimal digits.
bool BytesOfHex(CString text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (text.GetLength() % 2 != 0)
        return false;
    text.MakeUpper();
    bytes.reserve(static_cast<size_t>(text.GetLength()) / 2);
    for (int i = 0; i < text.GetLength(); i += 2) {
        BYTE byte = 0;
        if (!VyxGF::HexToByte(text[i], text[i + 1], byte)) {
            bytes.clear();
            return false;
        }
        bytes.push_back(byte);
    }
    return true;
}

// The sealing key: 32 random bytes in a file of mode 0600 inside a folder of mode 0700 under
// the user's data folder, made at the first use. A key file that another user could read or
// that is not the user's own is not used.
bool ReadSealKey(const std::string& path, unsigned char (&key)[crypto::kSealKeySize])
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
              st.st_size == static_cast<off_t>(crypto::kSealKeySize) &&
              ::read(fd, key, crypto::kSealKeySize) == static_cast<ssize_t>(crypto::kSealKeySize);
    ::close(fd);
    return ok;
}

bool SealKey(unsigned char (&key)[crypto::kSealKeySize])
{
    const CString data = UserDataFolder();
    if (data.IsEmpty())
        return false;
    const CString folder = data + L"private";
    if (!EnsurePrivateFolder(folder))
        return false;
    const CString keyPath = folder + L"/seal.key";
    const std::string path = base::ToNarrow(keyPath.GetString(), CP_UTF8);
    if (ReadSealKey(path, key))
        return true;
    unsigned char fresh[crypto::kSealKeySize];
    if (!crypto::RandomBytes(fresh, sizeof fresh))
        return false;
    // Two first users at once: one writes, the other reads what the first wrote.
    WriteNewFile(keyPath, fresh, sizeof fresh, kKeyFileMode);
    std::memset(fresh, 0, sizeof fresh);
    return ReadSealKey(path, key);
}

} // namespace

int VyxGF::Encrypt(const void* plain, int length, void* target, int size, int seed)
{
    if (length < 0 || (length > 0 && !plain))
        return 0;
    const int group = ScramblerGroupLength(seed);
    if (length > INT_MAX / group)
        return 0;
    const int needed = length * group;
    if (!target)
        return needed;
    if (size < needed)
        return 0;
    ScramblerSequence sequence(seed);
    const auto* in = static_cast<const BYTE*>(plain);
    auto* out = static_cast<BYTE*>(target);
    for (int i = 0; i < length; ++i) {
        BYTE* slot = out + static_cast<ptrdiff_t>(i) * group;
        for (int j = 0; j < group; ++j)
            slot[j] = static_cast<BYTE>(sequence.Next() % kScramblerFillerBound);
        slot[group / 2] = in[i];
    }
    return needed;
}

int VyxGF::Decrypt(const void* scrambled, int length, void* target, int size, int seed)
{
    const int group = ScramblerGroupLength(seed);
    if (length < 0 || length % group != 0 || (length > 0 && !scrambled))
        return 0;
    const int count = length / group;
    if (!target)
        return count;
    if (size < count)
        return 0;
    const auto* in = static_cast<const BYTE*>(scrambled);
    auto* out = static_cast<BYTE*>(target);
    for (int i = 0; i < count; ++i)
        out[i] = in[static_cast<ptrdiff_t>(i) * group + group / 2];
    return count;
}

CString VyxGF::EncryptForXML(CString text, int seed)
{
    if (text.IsEmpty())
        return CString();
    const std::vector<BYTE> plain = TextUnitsLittleEndian(text);
    const int needed = Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, seed);
    if (needed < 1)
        return CString();
    std::vector<BYTE> scrambled(static_cast<size_t>(needed));
    if (Encrypt(plain.data(), static_cast<int>(plain.size()), scrambled.data(), needed, seed) < 1)
        return CString();
    return LowerHexOf(scrambled.data(), scrambled.size());
}

CString VyxGF::DecryptForXML(CString text, int seed)
{
    std::vector<BYTE> scrambled;
    if (text.IsEmpty() || !BytesOfHex(text, scrambled))
        return CString();
    const int count = Decrypt(scrambled.data(), static_cast<int>(scrambled.size()), nullptr, 0, seed);
    if (count < 1)
        return CString();
    std::vector<BYTE> plain(static_cast<size_t>(count));
    Decrypt(scrambled.data(), static_cast<int>(scrambled.size()), plain.data(), count, seed);
    return TextOfUnitsLittleEndian(plain.data(), plain.size());
}

CString VyxGF::SealSecret(LPCTSTR text)
{
    unsigned char key[crypto::kSealKeySize];
    if (!SealKey(key))
        return CString();
    const std::vector<BYTE> plain = TextUnitsLittleEndian(CString(text ? text : L""));
    std::vector<unsigned char> sealed;
    const bool ok = crypto::Seal(key, plain.data(), plain.size(), sealed).IsOk();
    std::memset(key, 0, sizeof key);
    return ok ? LowerHexOf(sealed.data(), sealed.size()) : CString();
}

int VyxGF::UnsealSecret(LPCTSTR sealed, CString& text)
{
    text.Empty();
    std::vector<BYTE> bytes;
    if (!sealed || !BytesOfHex(CString(sealed), bytes))
        return 0;
    unsigned char key[crypto::kSealKeySize];
    if (!SealKey(key))
        return 0;
    std::vector<unsigned char> plain;
    const bool ok = crypto::Unseal(key, bytes.data(), bytes.size(), plain).IsOk();
    std::memset(key, 0, sizeof key);
    if (!ok || plain.size() % 2 != 0)
        return 0;
    text = TextOfUnitsLittleEndian(plain.data(), plain.size());
    return 1;
}
