#include "utility/VyxSerial.h"

#include "SaltrekTestSupport.h"

#include "common/VyxRegistry.h"

#include "base/StartedProcess.h"
#include "testkit/TestKit.h"
#include "ui/MessagePump.h"
#include "ui/Wnd.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;
using saltrektest::Wide;

namespace {

constexpr int kTestPort = 7;
constexpr UINT kBlockMessage = 0x8123;

// A socat pty pair: the port under test names one end in the settings, the test talks
// through the other.
class SerialPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists("/usr/bin/socat"))
            GTEST_SKIP() << "socat is not installed";
        dir = saltrektest::Scratch(std::string("serial_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::setenv("PELIDOR_REGISTRY", (dir / "registry").c_str(), 1);
        const std::string a = (dir / "a").string();
        const std::string b = (dir / "b").string();
        socat = StartRecordedProcess(L"/usr/bin/socat", {L"-b65536", Wide("pty,raw,echo=0,link=" + a),
                                                         Wide("pty,raw,echo=0,link=" + b)});
        ASSERT_NE(socat, 0u);
        ASSERT_TRUE(testkit::WaitUntil([&] { return fs::exists(a) && fs::exists(b); }));
        VyxRegistry settings(L"Vyx\\SerialPorts");
        ASSERT_TRUE(settings.WriteString(nullptr, L"COM7", Wide(a), 1));
        peer = ::open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(peer, 0);
        termios tio {};
        ::tcgetattr(peer, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(peer, TCSANOW, &tio);
    }
    void TearDown() override
    {
        if (peer >= 0)
            ::close(peer);
        if (socat)
            EndRecordedProcess(socat);
        ::unsetenv("PELIDOR_REGISTRY");
    }
    void PeerWrite(const std::vector<BYTE>& bytes) const
    {
        ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::vector<BYTE> PeerRead(size_t count) const
    {
        std::vector<BYTE> bytes;
        testkit::WaitUntil([&] {
            BYTE buffer[4096];
            const ssize_t got = ::read(peer, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (got > 0)
                bytes.insert(bytes.end(), buffer, buffer + got);
            return bytes.size() >= count;
        });
        return bytes;
    }

    fs::path dir;
    DWORD socat = 0;
    int peer = -1;
};

std::vector<BYTE> Pattern(size_t count)
{
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return bytes;
}

struct Blocks {
    std::mutex lock;
    std::vector<int> sizes;
    std::vector<BYTE> bytes;
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    VyxSerial* serial = nullptr;
};

// The first call (one byte) is held until the whole burst waits at the port, so that the
// burst is read as it stands.
int TakeBlock(const BYTE* bytes, int count, INT_PTR user)
{
    auto* blocks = reinterpret_cast<Blocks*>(user);
    bool first;
    {
        std::lock_guard<std::mutex> hold(blocks->lock);
        first = blocks->sizes.empty();
        blocks->sizes.push_back(count);
        blocks->bytes.insert(blocks->bytes.end(), bytes, bytes + count);
    }
    if (first) {
        blocks->holding = true;
        testkit::WaitUntil([&] { return blocks->release.load(); });
    }
    return 0;
}

} // namespace

TEST_F(SerialPair, ABurstArrivesInBlocksOf1024)
{
    Blocks blocks;
    VyxSerial serial;
    serial.UseCustomReceive(&TakeBlock, reinterpret_cast<INT_PTR>(&blocks));
    ASSERT_TRUE(serial.Connect(kTestPort, 115200, 8, ONESTOPBIT, NOPARITY));
    EXPECT_EQ(serial.GetPort(), kTestPort);
    EXPECT_EQ(serial.GetBaud(), 115200u);
    EXPECT_EQ(serial.GetDatabits(), 8);
    PeerWrite({0x55});
    ASSERT_TRUE(testkit::WaitUntil([&] { return blocks.holding.load(); }));
    const std::vector<BYTE> burst = Pattern(3000);
    PeerWrite(burst);
    ASSERT_TRUE(testkit::WaitUntil([&] { return serial.GetHandle()->BytesWaiting() >= 3000; }));
    blocks.release = true;
    ASSERT_TRUE(testkit::WaitUntil([&] {
        std::lock_guard<std::mutex> hold(blocks.lock);
        return blocks.bytes.size() >= 3001;
    }));
    std::lock_guard<std::mutex> hold(blocks.lock);
    EXPECT_EQ(blocks.sizes, (std::vector<int>{1, 1024, 1024, 952}));
    EXPECT_EQ(std::vector<BYTE>(blocks.bytes.begin() + 1, blocks.bytes.end()), burst);
}

namespace {

// Takes the posted block messages as the owner's window would.
class BlockWindow : public CWnd {
public:
    std::vector<WPARAM> sizes;
    LPARAM source = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kBlockMessage)
            return CWnd::WindowProc(message, wParam, lParam);
        sizes.push_back(wParam);
        source = lParam;
        return 0;
    }
};

} // namespace

TEST_F(SerialPair, QueuedBlocksAreAnnouncedAndTakenInPieces)
{
    BlockWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Serial", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    VyxSerial serial;
    serial.SetNotify(&window, kBlockMessage);
    ASSERT_TRUE(serial.Connect(kTestPort, 9600, 8, ONESTOPBIT, NOPARITY));
    const std::vector<BYTE> sent = Pattern(600);
    PeerWrite(sent);
    MSG message {};
    size_t announced = 0;
    ASSERT_TRUE(testkit::WaitUntil([&] {
        AfxPumpPendingMessages(&message);
        announced = 0;
        for (WPARAM size : window.sizes)
            announced += size;
        return announced >= sent.size();
    })) << announced;
    EXPECT_EQ(announced, sent.size());
    EXPECT_EQ(window.source, reinterpret_cast<LPARAM>(&serial));
    // Taken in pieces smaller than a block, each Get goes on where the last stopped.
    std::vector<BYTE> got;
    for (int n; (n = static_cast<int>(sent.size() - got.size())) > 0;) {
        BYTE piece[7];
        const int taken = serial.Get(piece, std::min(n, 7));
        ASSERT_GT(taken, 0);
        got.insert(got.end(), piece, piece + taken);
    }
    EXPECT_EQ(got, sent);
    BYTE none[4];
    EXPECT_EQ(serial.Get(none, 4), 0);
    window.DestroyWindow();
}

TEST_F(SerialPair, SendingWholeAndPaced)
{
    VyxSerial serial;
    ASSERT_TRUE(serial.Connect(kTestPort, 19200, 8, ONESTOPBIT, EVENPARITY));
    EXPECT_EQ(serial.GetParity(), EVENPARITY);
    const std::vector<BYTE> whole = Pattern(20000);
    EXPECT_TRUE(serial.Put(whole.data(), static_cast<int>(whole.size())));
    EXPECT_EQ(PeerRead(whole.size()), whole);

    const BYTE three[] = {1, 2, 3};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(serial.PutDelay(three, 3, 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(PeerRead(3), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_TRUE(serial.PutDelay(three, 0, 50));
}

TEST_F(SerialPair, EndsWhileThePeerIsSilentOrGone)
{
    {
        VyxSerial serial;
        ASSERT_TRUE(serial.Connect(kTestPort, 9600, 8, ONESTOPBIT, NOPARITY));
    }  // the destructor returns while nothing arrives
    VyxSerial serial;
    ASSERT_TRUE(serial.Connect(kTestPort, 9600, 8, ONESTOPBIT, NOPARITY));
    // A second opener of the same port is refused while the first holds it.
    VyxSerial second;
    EXPECT_FALSE(second.Connect(kTestPort, 9600, 8, ONESTOPBIT, NOPARITY));
    EXPECT_FALSE(second.IsConnected());
    // The pty vanishes under the open port.
    EndRecordedProcess(socat);
    socat = 0;
    BYTE bytes[16] = {};
    serial.Put(bytes, 16);
    serial.Get(bytes, 16);
    serial.Disconnect();
    EXPECT_FALSE(serial.IsConnected());
    serial.Disconnect();
}

TEST(VyxSerial, RefusalsOfAClosedOrMissingPort)
{
    const fs::path dir = saltrektest::Scratch("serial_missing");
    ::setenv("PELIDOR_REGISTRY", (dir / "registry").c_str(), 1);
    VyxRegistry settings(L"Vyx\\SerialPorts");
    ASSERT_TRUE(settings.WriteString(nullptr, L"COM3", Wide(dir / "nothing"), 1));
    ASSERT_TRUE(settings.WriteString(nullptr, L"COM4", Wide(dir), 1));
    EXPECT_EQ(VyxSerial::GetDeviceName(2), CString(L"/dev/ttyS1"));

    VyxSerial serial;
    EXPECT_FALSE(serial.Connect(3, 9600, 8, ONESTOPBIT, NOPARITY));
    EXPECT_FALSE(serial.IsConnected());
    EXPECT_EQ(serial.GetPort(), 3);
    EXPECT_EQ(serial.GetLogData().strComment, Wide(dir / "nothing"));
    EXPECT_EQ(serial.GetLogData().nCategory, 2);
    DCB dcb {};
    dcb.DCBlength = sizeof dcb;
    EXPECT_FALSE(serial.ConnectEx(4, dcb));  // a folder is no device
    EXPECT_EQ(serial.GetLogData().strComment, Wide(dir) + L": Create fail");
    BYTE b = 0;
    EXPECT_FALSE(serial.Put(&b, 1));
    EXPECT_FALSE(serial.PutDelay(&b, 1, 1));
    EXPECT_EQ(serial.Get(&b, 1), 0);
    serial.Disconnect();
    ::unsetenv("PELIDOR_REGISTRY");
}
