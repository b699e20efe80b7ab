/*
 * Gives the utility tests their scratch folders, conversions between UTF-8 and wide text,
 * whole-file reads, and XPath answers from the external xmllint tool.
 */
#include "SaltrekTestSupport.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <fstream>
#include <sstream>

namespace saltrektest {

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    // Removing the folder first makes a rerun start from nothing, even when an earlier run left
    // files in it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

CString Wide(const std::filesystem::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string XPath(const std::filesystem::path& file, const std::string& expression, int* status)
{
    std::string out;
    const int rc = testkit::RunTool("xmllint --xpath '" + expression + "' " + testkit::Quote(file), &out);
    if (status)
        *status = rc;
    // Just one line end is dropped: "a\n\n" comes back as "a\n".
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace saltrektest
