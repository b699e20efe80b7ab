/*
 * Gives the tests emptied scratch folders, DICOM objects that are written to a file and read back
 * through the global application, and the exit status of Python scripts kept with the test data.
 */
#include "InstanceTestKit.h"

#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

namespace instancetest {

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    // Files of an earlier run go first, so a test cannot read stale output.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::unique_ptr<CDcmObject> ReadDicom(const std::filesystem::path& file)
{
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    auto object = std::make_unique<CDcmObject>();
    // Reading needs the application that a started Session registers; without it the answer is
    // null, as for a file that fails to open.
    if (app == nullptr || object->Open(CString(file.wstring().c_str())) != DCM_SUCCESS ||
        object->ReadFile(*app) != DCM_SUCCESS)
        return nullptr;
    return object;
}

std::unique_ptr<CDcmObject> MakeObject(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    return testkit::MakeDicom(file, lines) ? ReadDicom(file) : nullptr;
}

int RunOracle(const std::string& script, const std::string& arguments, std::string* output)
{
    return testkit::RunPython(testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / script) +
                                  " " + arguments,
                              output);
}

} // namespace instancetest
