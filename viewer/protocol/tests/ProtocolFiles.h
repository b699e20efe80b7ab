// The protocol tests' files: protocols written into documents and files of their own, read
// back from files, and the outside tools that judge them (xmllint, Python's XML library).
#pragma once

#include "api/host/IXInfoFromServer.h"
#include "base/CString.h"
#include "xml/XMLDOMDocument.h"

#include <filesystem>
#include <string>

class CVHP;

namespace protocoltest {

// The site profile of user 77, an administrator when asked.
class ProfileFake : public IXInfoFromServer {
public:
    int GetUserID() override { return 77; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
    int IsAdmin() override { return admin; }
    int admin = 0;
};

std::filesystem::path Scratch(const std::string& name);
// A document whose root "Hanging_Protocol" holds what the protocol wrote; the result of
// CVHP::WriteXML in written.
IXMLDOMDocumentPtr WriteDocument(CVHP& protocol, int* written = nullptr);
// The protocol saved as a file; false when it could not be written or saved.
bool WriteFile(CVHP& protocol, const std::filesystem::path& file);
// What CVHP::ReadXML answers for the file's "Hanging_Protocol" (a null element when the
// file does not load or has no such root).
int ReadFile(CVHP& protocol, const std::filesystem::path& file);
std::string FileBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// What xmllint prints for those arguments and the file; the exit status in status.
std::string Xmllint(const std::string& arguments, const std::filesystem::path& file, int* status = nullptr);
// The text xmllint's XPath gives for the expression (string(...) is wrapped around it).
std::string XPathText(const std::filesystem::path& file, const std::string& expression);
// Runs the Python script with the system interpreter; its exit status.
int RunPython(const std::string& script, std::string* output = nullptr);
std::string Narrow(const CString& text);

} // namespace protocoltest
