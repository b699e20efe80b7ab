/*
 * Runs outside programs for the network tests and prepares the files they work on. The program
 * helpers share one path: spawn starts the child with its output redirected, and waitPid polls it
 * until it exits or its time is up. Process keeps a child alive between those two steps, while
 * runProgram does both in one call. The DICOM and certificate makers write their input as text,
 * hand it to a command line tool and judge success by its exit code.
 */
#include "NetPeers.h"

#include "testkit/TestKit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace netpeers {

int freePort()
{
    // Below the first port Linux hands out for outgoing connections: a port of that range that
    // was free a moment ago is taken now and then by another program's connection before the
    // peer binds it, on a machine where other tests run beside these.
    return testkit::UnusedPorts(1);
}

// The probe is a real connection, closed as soon as it succeeds. A listener under test sees it as
// a peer that left without sending a request, so tests let one wait take it before the real client
// comes.
bool waitForPort(int port, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each attempt needs a new socket, since the state of one whose connect failed is
        // unspecified.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(s);
        if (ok)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

namespace {

pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logPath.empty() ? "/dev/null" : logPath;
    // Appending lets several runs share a log path, each adding to what the earlier ones wrote.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the log when 2
    // becomes its copy.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer, which is how the child finds its end.
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Takes the pid by reference and sets it to -1 once the child is reaped, so that no later call
// signals a number the system may have given to another process.
int waitPid(pid_t& pid, int seconds)
{
    // Must come first: waitpid with -1 would reap any child, and kill with -1 would signal every
    // process it may.
    if (pid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            pid = -1;
            // An exit with code 3 gives 3, while a child ended by a signal has no exit code and
            // gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
    return -1;
}

} // namespace

Process::Process(const std::vector<std::string>& argv, const std::string& logPath) : m_pid(spawn(argv, logPath)) {}

Process::~Process()
{
    // Skipped when the start failed or wait() has already reaped the child.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        waitPid(m_pid, 5);
    }
}

// A second call returns -1 at once, because the first one cleared m_pid.
int Process::wait(int seconds) { return waitPid(m_pid, seconds); }

int runProgram(const std::vector<std::string>& argv, const std::string& logPath, int seconds)
{
    pid_t pid = spawn(argv, logPath);
    return waitPid(pid, seconds);
}

std::string programOutput(const std::vector<std::string>& argv)
{
    fs::create_directories(PELIDOR_TEST_TMP);
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/out-" + std::to_string(::getpid()) + ".txt";
    // Without this, output left under the same process id would come back too, since spawn
    // appends.
    fs::remove(path);
    runProgram(argv, path);
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string scratch(const std::string& name)
{
    const fs::path path = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path.string();
}

std::string writeText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // program is told to read it.
    std::ofstream(path) << text;
    return path;
}

std::string makeCtFile(const std::string& folder, const std::string& name, const CtImage& image)
{
    const std::string dump = folder + "/" + name + ".dump";
    const std::string file = folder + "/" + name + ".dcm";
    std::string pixels;
    // Gives 0\16\32 and so on up to 1008, one value for each of the 8x8 pixels and within the 12
    // bits stored.
    for (int i = 0; i < 64; ++i)
        pixels += (i ? "\\" : "") + std::to_string(i * 16);
    // The pixel line follows extraDump directly, so any extra text must end with a newline.
    writeText(dump, "(0002,0010) UI =LittleEndianExplicit\n"
                    "(0008,0016) UI =CTImageStorage\n"
                    "(0008,0018) UI [" + image.sopInstanceUid + "]\n"
                    "(0008,0060) CS [CT]\n"
                    "(0010,0010) PN [" + image.patientName + "]\n"
                    "(0010,0020) LO [" + image.patientId + "]\n"
                    "(0020,000d) UI [" + image.studyUid + "]\n"
                    "(0020,000e) UI [" + image.seriesUid + "]\n"
                    "(0028,0002) US 1\n(0028,0004) CS [MONOCHROME2]\n(0028,0010) US 8\n(0028,0011) US 8\n"
                    "(0028,0100) US 16\n(0028,0101) US 12\n(0028,0102) US 11\n(0028,0103) US 0\n"
                    + image.extraDump + "(7fe0,0010) OW " + pixels + "\n");
    if (runProgram({"dump2dcm", "--write-xfer-little", dump, file}) != 0)
        return {};
    return file;
}

std::string makeCtFile(const std::string& folder, const std::string& name, const std::string& sopInstanceUid,
                       const std::string& patientName)
{
    CtImage image;
    image.sopInstanceUid = sopInstanceUid;
    image.patientName = patientName;
    return makeCtFile(folder, name, image);
}

bool Pki::make(const std::string& where)
{
    folder = where;
    caCert = folder + "/ca.pem";
    // P-256 keys: made at once, where RSA keys cost the tests seconds each on a loaded machine.
    return runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", folder + "/ca.key",
                       "-out", caCert, "-days", "2", "-subj", "/CN=Pelidor Test CA"})
           == 0;
}

// Needs ca.pem and ca.key in the signing folder, so make() has to run there first. With another
// CA's folder, the key and certificate still land in this one, but caCert does not verify them.
bool Pki::issue(const std::string& name, const std::string& san, const std::string& otherCaFolder)
{
    const std::string ca = otherCaFolder.empty() ? folder : otherCaFolder;
    const std::string ext = writeText(folder + "/" + name + ".ext", "subjectAltName=" + san + "\n");
    if (runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", key(name), "-out",
                    folder + "/" + name + ".csr", "-subj", "/CN=" + name})
        != 0)
        return false;
    return runProgram({"openssl", "x509", "-req", "-in", folder + "/" + name + ".csr", "-CA", ca + "/ca.pem",
                       "-CAkey", ca + "/ca.key", "-CAcreateserial", "-out", cert(name), "-days", "2", "-extfile",
                       ext})
           == 0;
}

} // namespace netpeers
