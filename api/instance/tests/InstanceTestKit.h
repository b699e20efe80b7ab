// Fixtures of the instance, frame and pixel store tests: a started toolkit with a registered
// application as global object 1000, DICOM objects read from files made with dump2dcm, the
// records with the fields a test sets, and the Python oracles.
#pragma once

#include "api/framework/tests/DcmTestSession.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CDcmObject;

namespace instancetest {

// A scratch folder of its own for one test.
std::filesystem::path Scratch(const std::string& name);

// The whole Part 10 file as an object; null when it does not read.
std::unique_ptr<CDcmObject> ReadDicom(const std::filesystem::path& file);
// A file made with dump2dcm from the lines and read back; null when either fails.
std::unique_ptr<CDcmObject> MakeObject(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Runs a script of the test data with /usr/bin/python3; its exit status, output in output.
int RunOracle(const std::string& script, const std::string& arguments, std::string* output);

// The toolkit, one application and the lookups for the lifetime of a test.
class Session : public DcmTestSession {
public:
    Session() : DcmTestSession(L"INSTANCE_TEST") {}
};

class TestInstance : public CVDataInstanceInfo {
public:
    void SetSeries(CVDataSeriesInfo* series) { m_record.m_pParentSeries = series; }
    void SetSOPClass(const CString& uid) { m_record.m_strSOPClassUID = uid; }
    void SetDimension(const CString& uid) { m_record.WriteRare().m_strDimensionUID = uid; }
    void SetOpenTypeForTest(int type) { m_record.m_nOpenType = type; }
    void SetEnhanced(int enhanced) { m_record.m_nEnhanced = enhanced; }
};

class TestStudy : public CVDataStudyInfo {
public:
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
    void SetLumeq(int lumeq) { Record().SetLumeq(lumeq); }
};

} // namespace instancetest
