// Atoms of any length, and the bus that refuses messages from other users.
#include "ShellFixture.h"
#include "ui/Atom.h"
#include "ui/MessageBus.h"
#include "ui/User.h"
#include "testkit/ui/Pump.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

TEST(Atom, TextsOfAnyLengthAndReadDeletes)
{
    CString longText;
    for (int i = 0; i < 100; ++i)
        longText += L"/us:doctor ";
    ASSERT_GT(longText.GetLength(), 255);
    const ATOM atom = GlobalAddAtomW(longText);
    ASSERT_NE(atom, 0);
    CString read;
    EXPECT_TRUE(GlobalGetAtomText(atom, read));
    EXPECT_EQ(read, longText);
    wchar_t cut[11] = {};
    EXPECT_EQ(GlobalGetAtomNameW(atom, cut, 11), 10u);
    EXPECT_EQ(CString(cut), longText.Left(10));
    GlobalDeleteAtom(atom);
    EXPECT_FALSE(GlobalGetAtomText(atom, read));
    EXPECT_EQ(GlobalAddAtomW(L""), 0);
    EXPECT_NE(GlobalAddAtomW(L"a"), GlobalAddAtomW(L"a"));
}

class Receiver : public CWnd {
public:
    std::vector<UINT> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 10624)
            received.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The bus's wire form, written straight to this program's socket by another user.
bool RawPost(const std::string& socketPath, const std::string& cls)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    const std::string data = "P\n10624\n0\n0\n" + cls + "\n";
    const bool sent = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    close(fd);
    return sent;
}

// A child process posts 10624 to this program's windows of the class, as the user it runs as.
int PostFromChild(uid_t uid, LPCWSTR cls)
{
    const std::string socketPath =
        shelltest::TmpDir() + "/runtime/pelidor-bus/" + std::to_string(getpid()) + ".sock";
    const std::string narrowClass = shelltest::Narrow(cls);
    const pid_t child = fork();
    if (child == 0) {
        if (uid == getuid())
            _exit(BusPostMessage(cls, 10624, 0, 0) > 0 ? 0 : 1);
        if (setuid(uid) != 0)
            _exit(3);
        _exit(RawPost(socketPath, narrowClass) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MessageBus, SameUserReachesTheWindowOtherUsersDoNot)
{
    ASSERT_TRUE(BusStartListening());
    LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    Receiver receiver;
    ASSERT_TRUE(receiver.CreateEx(0, cls, L"receiver", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(PostFromChild(getuid(), cls), 0);
    testkit::PumpUntil([&] { return !receiver.received.empty(); });
    EXPECT_EQ(receiver.received.size(), 1u);

    if (getuid() == 0) {
        // Let another user reach the socket at all, so that only the peer check stands.
        const std::string bus = shelltest::TmpDir() + "/runtime/pelidor-bus";
        shelltest::Run("chmod 0755 '" + shelltest::TmpDir() + "/runtime' && chmod 0777 '" + bus + "' && chmod 0777 '" + bus
                       + "'/*.sock");
        EXPECT_EQ(PostFromChild(65534, cls), 0);  // the connection is taken ...
        // A message of this user sent after it has arrived: the other one would have by then.
        EXPECT_EQ(PostFromChild(getuid(), cls), 0);
        testkit::PumpUntil([&] { return receiver.received.size() >= 2; });
        EXPECT_EQ(receiver.received.size(), 2u);  // ... the message is not
        shelltest::Run("chmod 0700 '" + bus + "' '" + shelltest::TmpDir() + "/runtime'");
    }
    receiver.DestroyWindow();
    BusStopListening();
}

} // namespace
