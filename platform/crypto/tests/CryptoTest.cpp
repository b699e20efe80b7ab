// Digests, keys, certificates and trust stores of the crypto layer, checked against
// Python's hashlib and the openssl command; keys and certificates are made at test time.

#include "crypto/Digest.h"
#include "crypto/Key.h"
#include "crypto/Status.h"
#include "crypto/X509Certificate.h"
#include "crypto/X509Store.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using testkit::Quote;

std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        // The high half comes first: 0x3a becomes "3a".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string Trimmed(std::string text)
{
    // Tools end their output with a line break, which would spoil an exact comparison.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a tool or a reader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Scratch folder of one test, empty at its start.
std::filesystem::path Scratch()
{
    // The folder is named after the running test, so this works only inside a test, and tests with
    // different names do not share files.
    const std::filesystem::path folder =
        std::filesystem::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A self-signed RSA certificate and its key, as PEM files "<name>.crt" and "<name>.key".
void MakeSelfSigned(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path key = folder / (name + ".key"), certificate = folder / (name + ".crt");
    // The key is written without encryption (-nodes), so the tests can read it with no password. A
    // failed ASSERT here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(testkit::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
                               + Quote("/CN=" + name + "/O=Pelidor") + " -keyout " + Quote(key) + " -out "
                               + Quote(certificate)),
              0);
}

// Whatever a failed call left in the calling thread's error queue.
std::string LeftInQueue() { return crypto::CStatus::FromErrorQueue().Reason(); }

// Compares each digest kind with hashlib for an empty, a short and a long input, feeding each
// input in several chunk sizes. One CDigest serves all the inputs of its kind, so Init must also
// start afresh after a Final.
TEST(CryptoDigest, AgreesWithHashlibHoweverTheBytesAreFed)
{
    // These digests work on 64-byte blocks, so 1000 bytes make 15 full blocks and a rest of 40.
    Bytes long_input(1000);
    for (size_t i = 0; i < long_input.size(); ++i)
        long_input[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::vector<Bytes> inputs = {{}, {'a', 'b', 'c'}, long_input};
    const struct {
        crypto::DigestKind kind;
        const char* name;
    } kinds[] = {{crypto::DigestKind::Md5, "md5"}, {crypto::DigestKind::Sha1, "sha1"},
                 {crypto::DigestKind::Ripemd160, "ripemd160"}, {crypto::DigestKind::Sha256, "sha256"}};
    for (const auto& kind : kinds) {
        crypto::CDigest digest(kind.kind);
        for (const Bytes& input : inputs) {
            std::string expected;
            // The input travels as hex on the command line; the quotes keep the empty input as an
            // argument of its own.
            ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c 'import hashlib,sys; print(hashlib.new(sys.argv[1], "
                                       "bytes.fromhex(sys.argv[2])).hexdigest())' "
                                           + std::string(kind.name) + " '" + Hex(input) + "'",
                                       &expected),
                      0)
                << expected;
            // Steps of 7 do not divide 64, so some updates straddle a block boundary. The last
            // step takes the input in one piece, and its + 1 keeps the step above zero for the
            // empty input, where the loop below makes no Update at all.
            for (const size_t step : {size_t(1), size_t(7), input.size() + 1}) {
                ASSERT_TRUE(digest.Init());
                for (size_t at = 0; at < input.size(); at += step)
                    ASSERT_TRUE(digest.Update(input.data() + at, std::min(step, input.size() - at)));
                // The last chunk may be shorter: 1000 bytes by 7 are 142 full chunks and one of 6.
                Bytes value;
                ASSERT_TRUE(digest.Final(value));
                EXPECT_EQ(Hex(value), Trimmed(expected)) << kind.name << " of " << input.size() << " bytes by " << step;
            }
        }
    }
}

// Checks that a failed read reports a reason, leaves its object empty and takes its own entries
// out of the shared error queue.
TEST(CryptoReaders, FailuresCarryTheLibraryReasonAndLeaveNothingQueued)
{
    const std::filesystem::path folder = Scratch();
    const std::filesystem::path garbage = folder / "garbage.pem";
    // Neither DER nor PEM, so ReadFile has to fail in both of its attempts.
    WriteFile(garbage, Bytes(64, 'x'));
    const std::string missing = (folder / "missing.pem").string();
    crypto::CX509Certificate certificate;
    crypto::CKey key;
    crypto::CX509Store store;
    const Bytes notDer = {0x30, 0x82, 0x01};
    // The calls run in order while the array is built, and their results are looked at only
    // afterwards. Each status must therefore carry its own reason, as the queue has moved on by
    // then.
    const struct {
        const char* what;
        crypto::CStatus status;
    } failures[] = {
        {"certificate of a missing file", certificate.ReadFile(missing)},
        {"certificate of garbage", certificate.ReadFile(garbage.string())},
        {"certificate of cut DER", certificate.ReadDer(notDer.data(), notDer.size())},
        {"key of garbage", key.ReadPrivateKey(garbage.string(), nullptr, nullptr)},
        {"store of a missing file", store.Load(missing, "")},
    };
    for (const auto& failure : failures) {
        EXPECT_FALSE(failure.status) << failure.what;
        EXPECT_FALSE(failure.status.Reason().empty()) << failure.what;
    }
    // LeftInQueue empties the queue as it reads it, so each such check covers only the calls since
    // the one before.
    EXPECT_EQ(LeftInQueue(), "");
    EXPECT_TRUE(certificate.IsEmpty());
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_TRUE(store.IsEmpty());
}

// Reads a PEM certificate, whose failed DER attempt must leave no trace, then checks key matching,
// names and a DER round trip against files made by the openssl command.
TEST(CryptoReaders, PemAfterTheDerAttemptLeavesNothingQueuedAndNamesMatchOpenssl)
{
    const std::filesystem::path folder = Scratch();
    ASSERT_NO_FATAL_FAILURE(MakeSelfSigned(folder, "signer"));
    ASSERT_NO_FATAL_FAILURE(MakeSelfSigned(folder, "stranger"));
    crypto::CX509Certificate certificate;
    ASSERT_TRUE(certificate.ReadFile((folder / "signer.crt").string()));
    EXPECT_EQ(LeftInQueue(), "");
    crypto::CKey key, other;
    ASSERT_TRUE(key.ReadPrivateKey((folder / "signer.key").string(), nullptr, nullptr));
    ASSERT_TRUE(other.ReadPrivateKey((folder / "stranger.key").string(), nullptr, nullptr));
    EXPECT_EQ(LeftInQueue(), "");
    EXPECT_EQ(key.Kind(), crypto::KeyKind::Rsa);
    // The size is in bytes: 2048 bits / 8 = 256.
    EXPECT_EQ(key.Size(), 256);
    EXPECT_TRUE(certificate.MatchesPrivateKey(key));
    EXPECT_FALSE(certificate.MatchesPrivateKey(other));
    // The mismatch just above is the case that could leave entries behind.
    EXPECT_EQ(LeftInQueue(), "");

    for (const char* part : {"subject", "issuer"}) {
        std::string expected, name;
        // The compat option prints names in the one-line form that SubjectName and IssuerName
        // return, so only the "subject=" or "issuer=" label has to be added for the comparison.
        ASSERT_EQ(testkit::RunTool("openssl x509 -noout -nameopt compat -" + std::string(part) + " -in "
                                       + Quote(folder / "signer.crt"),
                                   &expected),
                  0);
        ASSERT_TRUE(part[0] == 's' ? certificate.SubjectName(name) : certificate.IssuerName(name));
        EXPECT_EQ(std::string(part) + "=" + name, Trimmed(expected));
    }

    // The DER form reads back to the same certificate.
    Bytes der;
    ASSERT_TRUE(certificate.EncodeDer(der));
    crypto::CX509Certificate copy;
    ASSERT_TRUE(copy.ReadDer(der.data(), der.size()));
    EXPECT_TRUE(copy.MatchesPrivateKey(key));
}

// Signs with the layer and verifies with openssl, then the reverse, so that an error shared by
// Sign and Verify cannot hide itself.
TEST(CryptoKey, Pkcs1SignaturesVerifyWithOpensslAndTheOtherWay)
{
    const std::filesystem::path folder = Scratch();
    ASSERT_NO_FATAL_FAILURE(MakeSelfSigned(folder, "signer"));
    crypto::CKey key;
    ASSERT_TRUE(key.ReadPrivateKey((folder / "signer.key").string(), nullptr, nullptr));
    crypto::CDigest sha1(crypto::DigestKind::Sha1);
    const Bytes message = {'m', 'a', 'c'};
    Bytes digest;
    // Sign, Verify and pkeyutl are all given this digest, not the message.
    ASSERT_TRUE(sha1.Init() && sha1.Update(message.data(), message.size()) && sha1.Final(digest));
    WriteFile(folder / "digest.bin", digest);

    Bytes signature;
    ASSERT_TRUE(key.Sign(crypto::SignScheme::Pkcs1, crypto::DigestKind::Sha1, digest, signature));
    // An RSA signature is as long as the modulus, here 256 bytes.
    EXPECT_EQ(signature.size(), 256u);
    WriteFile(folder / "ours.sig", signature);
    // The digest option makes pkeyutl wrap the input in a DigestInfo for SHA-1, as the PKCS #1
    // scheme needs.
    const std::string pkeyutl = "openssl pkeyutl -inkey " + Quote(folder / "signer.key")
                                + " -pkeyopt digest:sha1 -in " + Quote(folder / "digest.bin");
    std::string output;
    EXPECT_EQ(testkit::RunTool(pkeyutl + " -verify -sigfile " + Quote(folder / "ours.sig"), &output), 0) << output;

    ASSERT_EQ(testkit::RunTool(pkeyutl + " -sign -out " + Quote(folder / "theirs.sig")), 0);
    crypto::CX509Certificate certificate;
    ASSERT_TRUE(certificate.ReadFile((folder / "signer.crt").string()));
    // Taken from the certificate rather than the key file, so PublicKey is tested along the way.
    const crypto::CKey publicKey = certificate.PublicKey();
    const Bytes theirs = ReadFileBytes(folder / "theirs.sig");
    const auto verify = [&](crypto::DigestKind kind) {
        return publicKey.Verify(crypto::SignScheme::Pkcs1, kind, digest, theirs.data(), theirs.size());
    };
    EXPECT_TRUE(verify(crypto::DigestKind::Sha1));
    // The DigestInfo names the digest: the same bytes signed as another kind do not verify.
    const crypto::CStatus wrongKind = verify(crypto::DigestKind::Ripemd160);
    EXPECT_FALSE(wrongKind);
    EXPECT_FALSE(wrongKind.Reason().empty());
    EXPECT_EQ(LeftInQueue(), "");
}

// Loads one self-signed certificate as the only anchor and expects it to verify, while a stranger
// and an empty certificate are refused.
TEST(CryptoStore, TrustsItsOwnCertificatesOnlyAndSaysWhy)
{
    const std::filesystem::path folder = Scratch();
    ASSERT_NO_FATAL_FAILURE(MakeSelfSigned(folder, "anchor"));
    ASSERT_NO_FATAL_FAILURE(MakeSelfSigned(folder, "stranger"));
    crypto::CX509Store store;
    ASSERT_TRUE(store.Load((folder / "anchor.crt").string(), ""));
    crypto::CX509Certificate anchor, stranger;
    ASSERT_TRUE(anchor.ReadFile((folder / "anchor.crt").string()));
    ASSERT_TRUE(stranger.ReadFile((folder / "stranger.crt").string()));
    std::string reason;
    EXPECT_TRUE(store.Verify(anchor, reason)) << reason;
    EXPECT_FALSE(store.Verify(stranger, reason));
    // This is the library's own wording, so the check depends on its exact spelling.
    EXPECT_EQ(reason, "self-signed certificate");
    // Refused before the library is called, since there is nothing to verify.
    EXPECT_FALSE(store.Verify(crypto::CX509Certificate(), reason));
    EXPECT_EQ(LeftInQueue(), "");
}

} // namespace
