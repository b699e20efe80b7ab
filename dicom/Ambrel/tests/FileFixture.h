// Fixture of the file, stream and DICOMDIR tests: a started toolkit with a registered
// application, and files made at test time by DCMTK's programs.
#pragma once

#include "TestSupport.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"

#include <string>
#include <vector>

namespace test {

class FileTest : public ToolkitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // data/<dump> made into a Part 10 file by dump2dcm; returns its path.
    std::string MakeFile(const std::string& dump, const std::string& name);
    // The file converted by a DCMTK program ("dcmconv +te", "dcmcrle", ...).
    std::string Convert(const std::string& program, const std::string& source, const std::string& name);
    // Reads a file through the library's own reader.
    bool Read(CDcmObject& object, const std::string& path);

    CDcmApp m_app;
};

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
CString Wide(const std::string& text);
std::string Text(CDcmObjectCommon& object, unsigned long tag);
// Collects a value handed to a receive function.
std::vector<unsigned char> ValueBytes(CDcmObjectCommon& object, unsigned long tag);

} // namespace test
