/*
 * Gives tests an emptied scratch folder, UTF-8 text conversions, whole-file reads and writes, and
 * checks made by command-line tools. XPath, XmlLint, Python and SameBytes build a command line,
 * quote the file names and hand it to Run, which returns the tool's text and, on request, its exit
 * status. Their commands send the error stream into the output, so error messages arrive with the
 * captured text.
 */
#include "FeyrunTestKit.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace feyruntest {

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    // Files left by an earlier run go first; two tests that share a name would delete each other's
    // files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString Wide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

std::string Narrow(const _bstr_t& text)
{
    // The pointer is null for a _bstr_t that holds no string, which becomes an empty result.
    const wchar_t* p = text;
    return p ? base::ToNarrow(p, CP_UTF8) : std::string();
}

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string Run(const std::string& command, int* status)
{
    std::string out;
    const int rc = testkit::RunTool(command, &out);
    if (status)
        *status = rc;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string XPath(const fs::path& file, const std::string& expression)
{
    // The shell sees the expression between single quotes, so string literals inside it need
    // double quotes.
    return Run("xmllint --xpath '" + expression + "' " + testkit::Quote(file) + " 2>&1");
}

int XmlLint(const fs::path& file, std::string* output)
{
    int status = 0;
    const std::string out = Run("xmllint --noout " + testkit::Quote(file) + " 2>&1", &status);
    if (output)
        *output = out;
    return status;
}

std::string Python(const fs::path& folder, const std::string& script, int* status)
{
    const fs::path file = folder / "oracle.py";
    WriteFile(file, script);
    return Run("/usr/bin/python3 " + testkit::Quote(file) + " 2>&1", status);
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    int status = 0;
    Run("cmp " + testkit::Quote(a) + " " + testkit::Quote(b) + " 2>&1", &status);
    return status == 0;
}

} // namespace feyruntest
