// The medium the study-list tests read: made once per test program by make_fileset.py
// (numpy pixels, dump2dcm, img2dcm, dcmpsmk, dcmmkdir), with its damaged variants beside it.
#pragma once

#include "base/CString.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CWLVtqDcmDir;

namespace marnoctest {

class MediumTest : public ::testing::Test {
public:
    // The DICOM application object the suite registered (host object 1000).
    static void* DcmApp();

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // <tmp>/set/<name>: "medium", "escape", "twins", "missing", "truncated", "empty".
    static std::string Folder(const std::string& name);

    // A component connected to the folder; false when the connection did not answer SUCCESS.
    static bool ConnectTo(CWLVtqDcmDir& component, const std::string& folder);
    // The request text answered by a component connected to the folder.
    static IXMLDOMDocumentPtr Ask(const std::string& folder, const std::string& request);

    // The texts of the elements an XPath selects in the document, through xmllint.
    static std::vector<std::string> XPath(const IXMLDOMDocumentPtr& document, const std::string& xpath);
    static std::string XPathValue(const IXMLDOMDocumentPtr& document, const std::string& xpath);
};

IXMLDOMDocumentPtr Parse(const std::string& text);
std::string Utf8(const CString& text);
std::string ScratchPath(const std::string& name);

} // namespace marnoctest
