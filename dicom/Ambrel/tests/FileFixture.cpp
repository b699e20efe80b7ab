/*
 * Starts and stops the toolkit and a registered application around each file test, and gives the
 * tests their helpers for files and values. MakeFile and Convert run DCMTK programs through the
 * shell and return the path of the result, which Read then opens with the registered application.
 * The free functions move bytes, text and attribute values between files, objects and plain
 * containers.
 */
#include "FileFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace test {

void FileTest::SetUp()
{
    // The toolkit has to run before an application can be registered with it.
    ToolkitTest::SetUp();
    ASSERT_EQ(m_app.Register(L"FILETEST"), DCM_SUCCESS);
}

void FileTest::TearDown()
{
    // Released while the toolkit still runs, in the reverse order of SetUp.
    m_app.Release();
    ToolkitTest::TearDown();
}

std::string FileTest::MakeFile(const std::string& dump, const std::string& name)
{
    const std::string out = tmpPath(name);
    const std::string command = "dump2dcm -q '" + dataPath(dump) + "' '" + out + "'";
    // A failed program is recorded without ending the test; the path is returned all the same, and
    // the caller's read then has to show the failure.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

std::string FileTest::Convert(const std::string& program, const std::string& source, const std::string& name)
{
    const std::string out = tmpPath(name);
    const std::string command = program + " -q '" + source + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

bool FileTest::Read(CDcmObject& object, const std::string& path)
{
    // ReadFile runs only after Open has succeeded.
    return object.Open(Wide(path)) == DCM_SUCCESS && object.ReadFile(m_app) == DCM_SUCCESS;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CString Wide(const std::string& text)
{
    return CString(text.c_str());
}

std::string Text(CDcmObjectCommon& object, unsigned long tag)
{
    CString value;
    object.GetValue(tag, value, -1);
    return utf8(value);
}

namespace {
// Appends each piece it is handed, so a value delivered in several calls ends up whole and in
// order.
MC_STATUS Collect(int, unsigned long, void* user, int size, void* data, int, int)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(user);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    return MC_NORMAL_COMPLETION;
}
} // namespace

std::vector<unsigned char> ValueBytes(CDcmObjectCommon& object, unsigned long tag)
{
    std::vector<unsigned char> bytes;
    // The status is not passed on: a value that was never delivered looks the same as an empty
    // one.
    object.GetValue(tag, &bytes, Collect);
    return bytes;
}

} // namespace test
