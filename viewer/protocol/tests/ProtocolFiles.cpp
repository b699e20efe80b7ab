/*
 * Protocol tests go through these helpers to move protocols between memory and disk and to let
 * outside programs judge the files. WriteFile builds on WriteDocument, and ReadFile goes the other
 * way through ReadXML. XPathText runs on Xmllint, and RunPython stores its script through Scratch
 * and WriteBytes.
 */
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "testkit/TestKit.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/VHP.h"

#include <fstream>
#include <sstream>

namespace protocoltest {

std::filesystem::path Scratch(const std::string& name)
{
    // The folder is made on demand; create_directories accepts one that is already there, so each
    // call may repeat it.
    const std::filesystem::path folder(PELIDOR_TEST_TMP);
    std::filesystem::create_directories(folder);
    return folder / name;
}

IXMLDOMDocumentPtr WriteDocument(CVHP& protocol, int* written)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"Hanging_Protocol", TRUE);
    const int result = protocol.WriteXML(root);
    if (written != nullptr)
        *written = result;
    return GetOwnerDocument(root);
}

bool WriteFile(CVHP& protocol, const std::filesystem::path& file)
{
    IXMLDOMDocumentPtr document = WriteDocument(protocol);
    return document && SaveXMLFile(document, CString(file.c_str())) != FALSE;
}

int ReadFile(CVHP& protocol, const std::filesystem::path& file)
{
    // The root stays null when loading fails, and ReadXML still runs, so tests can check its
    // answer to a missing element.
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    IXMLDOMNodePtr root;
    if (document && LoadXMLFile(document, CString(file.c_str())) != FALSE)
        root = SelectSingleNode(document, L"Hanging_Protocol");
    return protocol.ReadXML(root);
}

std::string FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so a program started next finds
    // the whole file.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Xmllint(const std::string& arguments, const std::filesystem::path& file, int* status)
{
    std::string output;
    const int result = testkit::RunTool("xmllint " + arguments + " " + testkit::Quote(file), &output);
    if (status != nullptr)
        *status = result;
    return output;
}

std::string XPathText(const std::filesystem::path& file, const std::string& expression)
{
    std::string text = Xmllint("--xpath " + testkit::Quote("string(" + expression + ")"), file);
    // Newer versions end the answer with a line break.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

int RunPython(const std::string& script, std::string* output)
{
    // Each run overwrites the same script.py, so two runs sharing the scratch folder must not
    // overlap.
    const std::filesystem::path file = Scratch("script.py");
    WriteBytes(file, script);
    return testkit::RunTool("/usr/bin/python3 " + testkit::Quote(file), output);
}

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

} // namespace protocoltest
