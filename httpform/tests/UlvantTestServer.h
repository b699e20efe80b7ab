// The stand-in web server of the form client's tests (form_server.py), plain or over TLS with
// a certificate of an authority made by openssl for the test run.
#pragma once

#include "base/CString.h"

#include <filesystem>
#include <string>

namespace ulvanttest {

std::filesystem::path Scratch(const std::string& name);
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
CString Wide(const std::string& utf8);
// The output of a shell command line; the status goes to *status when given.
std::string Shell(const std::string& command, int* status = nullptr);

// A CA and a certificate it issued for 127.0.0.1 and localhost.
struct TestPki {
    std::filesystem::path dir;
    TestPki();
};
const TestPki& ThePki();

class FormServer {
public:
    explicit FormServer(const std::string& name, bool tls = false);
    ~FormServer();
    FormServer(const FormServer&) = delete;
    FormServer& operator=(const FormServer&) = delete;

    // What the next requests are answered with (form_server.py's reply.json).
    void Reply(int status, const std::string& type, const std::string& body, const std::string& extra = "") const;
    int Requests() const;
    std::string Head(int n) const { return ReadBytes(dir / (std::to_string(n) + ".head")); }
    std::string Body(int n) const { return ReadBytes(dir / (std::to_string(n) + ".body")); }
    // check_form.py's verdict on request n ("ok"), with the curl comparison when asked.
    std::string CheckForm(int n, const std::string& expectedJson, bool withCurl) const;
    // The query values of request n's request line, decoded as UTF-8, "name=value" a line.
    std::string QueryValues(int n) const;

    std::filesystem::path dir;
    unsigned short port = 0;
    bool tls = false;

private:
    long m_pid = 0;
};

} // namespace ulvanttest
