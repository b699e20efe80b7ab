// Fixtures of the library's tests: files made by dump2dcm from the dumps in data/,
// objects attached to toolkit ids, and the listings dcmdump makes of what we wrote.
#pragma once

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObjectCommon.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// A data object the tests attach to toolkit ids directly.
class TestObject : public CDcmObjectCommon {
public:
    ~TestObject() override
    {
        if (m_nId != 0)
            Close();
    }
    void Attach(int id, dcmobject_t kind, int nls = 0)
    {
        m_nId = id;
        m_nType = kind;
        m_nNLS = nls;
    }
    // A new empty message with the class default code, as new messages get it.
    DCMRESULT CreateMessage();
    // The file made from data/<dump> by dump2dcm, read by DCMTK into a toolkit file
    // object; the object takes the code of its (0008,0005).
    DCMRESULT LoadDump(const std::string& dump);
    DCMRESULT LoadFile(const std::string& path);
    // Writes the object as a Part 10 file (explicit little endian) through DCMTK.
    bool Save(const std::string& path) const;

    static void SetDefaultNLS(int code) { s_nDefaultNLS = code; }
    static int DefaultNLS() { return s_nDefaultNLS; }
};

// Starts and stops the toolkit around each test.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

std::string tmpPath(const std::string& name);
std::string dataPath(const std::string& name);
// Runs a command and returns its standard output.
std::string run(const std::string& command);
// dcmdump's listing of a file (+U8: values converted to UTF-8).
std::string dcmdump(const std::string& path, bool utf8 = false);
// The value dcmdump shows for a tag ("(0010,0010)"): the text in brackets, or the
// numbers up to the comment.
std::string dumpedValue(const std::string& listing, const std::string& tag);
std::string utf8(const CString& text);
CString fromUtf8(const std::string& text);

} // namespace test
