#include "TestSupport.h"

#include "base/CodePage.h"
#include "dicomkit/internal/Registry.h"

#include <dcmtk/dcmdata/dcfilefo.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace test {

DCMRESULT TestObject::CreateMessage()
{
    if (m_nId)
        Close();
    {
        auto lock = dicomkit::Registry::lock();
        m_nId = dicomkit::Registry::instance().addMessage(std::make_unique<DcmDataset>());
    }
    m_nType = DCMOBJECT_MESSAGE;
    m_nNLS = s_nDefaultNLS;
    SetNLS(s_nDefaultNLS);
    return DCM_SUCCESS;
}

DCMRESULT TestObject::LoadDump(const std::string& dump)
{
    const std::string out = tmpPath(dump + ".dcm");
    const std::string command = "dump2dcm -q '" + dataPath(dump) + "' '" + out + "'";
    if (std::system(command.c_str()) != 0)
        return DCM_FAILURE;
    return LoadFile(out);
}

DCMRESULT TestObject::LoadFile(const std::string& path)
{
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(path.c_str()).bad())
        return DCM_FAILURE;
    if (m_nId)
        Close();
    {
        auto lock = dicomkit::Registry::lock();
        m_nId = dicomkit::Registry::instance().addFile(std::move(file));
    }
    m_nType = DCMOBJECT_FILE;
    int code = 0;
    if (GetNLS(&code) == DCM_SUCCESS && code > 0)
        m_nNLS = code;
    return DCM_SUCCESS;
}

bool TestObject::Save(const std::string& path) const
{
    auto lock = dicomkit::Registry::lock();
    dicomkit::ObjectEntry* entry = dicomkit::Registry::instance().find(m_nId);
    if (!entry)
        return false;
    if (entry->kind == dicomkit::ObjectKind::File)
        return static_cast<DcmFileFormat*>(entry->owner.get())->saveFile(path.c_str(), EXS_LittleEndianExplicit).good();
    DcmFileFormat file(static_cast<DcmDataset*>(entry->data));
    return file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good();
}

void ToolkitTest::SetUp()
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    MC_STATUS status = MC_NORMAL_COMPLETION;
    ASSERT_EQ(CDcmApp::DcmInit(nullptr, nullptr, nullptr, &status), DCM_SUCCESS) << status;
}

void ToolkitTest::TearDown()
{
    TestObject::SetDefaultNLS(0);
    CDcmApp::DcmExit();
}

std::string tmpPath(const std::string& name)
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    return std::string(PELIDOR_TEST_TMP) + "/" + name;
}

std::string dataPath(const std::string& name)
{
    return std::string(PELIDOR_TEST_DATA) + "/" + name;
}

std::string run(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), n);
    return output;
}

std::string dcmdump(const std::string& path, bool utf8)
{
    return run(std::string("dcmdump -q -Un ") + (utf8 ? "+U8 " : "") + "+L '" + path + "'");
}

std::string dumpedValue(const std::string& listing, const std::string& tag)
{
    size_t at = listing.find("\n" + tag);
    if (at == std::string::npos) {
        if (listing.compare(0, tag.size(), tag) != 0)
            return "<absent>";
        at = 0;
    } else {
        ++at;
    }
    const size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    const size_t open = line.find('[', tag.size());
    const size_t hash = line.rfind('#');
    if (open != std::string::npos && open < hash) {
        const size_t close = line.rfind(']', hash);
        return line.substr(open + 1, close - open - 1);
    }
    std::string value = line.substr(tag.size() + 4, hash - tag.size() - 4);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

std::string utf8(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_UTF8);
}

CString fromUtf8(const std::string& text)
{
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

} // namespace test
