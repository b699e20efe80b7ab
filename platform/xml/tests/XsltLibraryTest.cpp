// libxslt is opened by the first transformation: a fresh process holds neither it nor libxml2
// before, and without it a transformation fails with the reason.
#include "xml/XSLTransform.h"
#include "xml/internal/XsltLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using xml::detail::XsltLibrary;

namespace {

// RunXsltChild sets this variable for the child it starts. The XsltLibraryChild tests skip without
// it, because in an ordinary run an earlier test may already have opened the library in this
// process.
bool InXsltChild()
{
    return std::getenv("PELIDOR_XSLT_LIBRARY_CHILD") != nullptr;
}

// Looks for a file name that begins with name among the paths mapped into this process, so
// "libxml2.so" also finds "/usr/lib/libxml2.so.2". The leading slash keeps it from matching the
// middle of a longer name.
bool Mapped(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/" + name) != std::string::npos;
}

// Returns the status of system(), which is 0 when the child's tests passed. A skipped test, or a
// filter that selects nothing, ends with 0 too, so test must be the exact name of an
// XsltLibraryChild test.
int RunXsltChild(const std::string& test, const std::string& environment)
{
    // The link is resolved here, since inside the command /proc/self/exe would name the program
    // that reads it.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "env " + environment + " PELIDOR_XSLT_LIBRARY_CHILD=1 '" + self +
                                "' --gtest_filter=XsltLibraryChild." + test + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

CString TransformSmallDocument()
{
    IXMLDOMDocumentPtr source = IXMLDOMDocumentPtr::Create();
    IXMLDOMDocumentPtr sheet = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(source->loadXML(L"<r>x</r>"));
    EXPECT_TRUE(sheet->loadXML(L"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                               L"<xsl:output method='text'/><xsl:template match='/'>[<xsl:value-of select='r'/>]"
                               L"</xsl:template></xsl:stylesheet>"));
    return transformNode(source, sheet);
}

} // namespace

TEST(XsltLibrary, EachLibraryOpensOrSaysWhyNot)
{
    const std::string missing = "/nonexistent/" + std::string(XsltLibrary::kName);
    struct Case {
        std::string path;
        bool opens;
        std::string errorHolds;
    };
    // The last row is a library that does open but lacks a function the calls need: that counts as
    // a failure as well, and Calls() stays null.
    const std::vector<Case> cases = {
        {XsltLibrary::kName, true, ""},
        {missing, false, missing},
        {"libz.so.1", false, "xmlReadMemory is missing from libz.so.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const XsltLibrary library(c.path);
        EXPECT_EQ(library.Calls() != nullptr, c.opens) << library.Error();
        EXPECT_NE(library.Error().find(c.errorHolds), std::string::npos) << library.Error();
    }
}

TEST(XsltLibrary, OpenedByTheFirstTransformationOnly)
{
    if (InXsltChild())
        GTEST_SKIP() << "run by the parent";
    EXPECT_EQ(RunXsltChild("FirstTransformation", ""), 0);
}

// A folder searched first whose library of that name is another one.
TEST(XsltLibrary, WithoutTheLibraryATransformationFailsSayingWhy)
{
    if (InXsltChild())
        GTEST_SKIP() << "run by the parent";
    const fs::path folder = fs::temp_directory_path() / ("pelidor_xslt_library_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path libz = fs::path("/usr/lib/x86_64-linux-gnu/libz.so.1");
    ASSERT_TRUE(fs::exists(libz));
    // The copy carries the name the loader looks for but the content of libz, so opening succeeds
    // and the lookup of xmlReadMemory fails.
    fs::copy_file(libz, folder / XsltLibrary::kName, fs::copy_options::overwrite_existing);
    // The dynamic loader reads LD_LIBRARY_PATH when a process starts, so setting it needs a new
    // process.
    EXPECT_EQ(RunXsltChild("OtherLibrary", "LD_LIBRARY_PATH=" + folder.string()), 0);
    fs::remove_all(folder);
}

TEST(XsltLibraryChild, FirstTransformation)
{
    if (!InXsltChild())
        GTEST_SKIP() << "runs in a child process";
    // Both checks must precede the transformation, which maps the two libraries.
    EXPECT_FALSE(Mapped(XsltLibrary::kName));
    EXPECT_FALSE(Mapped("libxml2.so"));
    EXPECT_EQ(TransformSmallDocument(), L"[x]");
    EXPECT_TRUE(Mapped(XsltLibrary::kName));
    EXPECT_TRUE(Mapped("libxml2.so"));
}

TEST(XsltLibraryChild, OtherLibrary)
{
    if (!InXsltChild())
        GTEST_SKIP() << "runs in a child process";
    // The second attempt shows that the reason is still reported after the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            TransformSmallDocument();
            ADD_FAILURE() << "transformed without the library";
        } catch (const _com_error& error) {
            EXPECT_EQ(error.Error(), E_FAIL);
            const CString why = error.Description();
            // Find gives the position of the text, so 0 means that the description begins with it.
            EXPECT_EQ(why.Find(L"XSLT cannot be opened: xmlReadMemory is missing from"), 0) << why.GetString();
        }
    }
}
