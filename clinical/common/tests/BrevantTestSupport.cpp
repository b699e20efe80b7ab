/*
 * Gives the tests byte-exact file access, UTF-8 conversion and a way to run outside tools.
 */
#include "BrevantTestSupport.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <fstream>
#include <sstream>

namespace brevanttest {

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    // Clears what an earlier run left; two tests using the same name would wipe each other's
    // files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

CString Wide(const std::filesystem::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8).c_str());
}

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps the bytes as given, without newline translation.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Run(const std::string& command, int* status)
{
    std::string output;
    const int rc = testkit::RunTool(command, &output);
    if (status)
        *status = rc;
    return output;
}

} // namespace brevanttest
