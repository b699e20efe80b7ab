// Fixtures of the study and series tests: a started toolkit with a registered application as
// global object 1000, DICOM files made with dump2dcm, values as dcmdump prints them, and fakes of
// the loader, the relation manager and the site profile.
#pragma once

#include "api/framework/VParameter.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVLoader.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "base/CString.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace studytest {

// A scratch folder of its own for one test.
std::filesystem::path Scratch(const std::string& name);

// Writes the dump lines (dump2dcm's form) and makes a Part 10 file of them; false when
// dump2dcm refuses.
bool MakeDicom(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The value of the first element with that tag ("0020,0011") as dcmdump prints it between
// the brackets; empty when it prints none.
std::string DcmdumpValue(const std::filesystem::path& file, const std::string& tag);
std::vector<CString> Paths(const std::vector<std::filesystem::path>& files);

// The toolkit, one application and the lookups for the lifetime of a test.
class Session : public DcmTestSession {
public:
    Session() : DcmTestSession(L"STUDY_TEST") {}
};

class FakeLoader : public IVLoader {
public:
    struct Call {
        int code;
        void* target;
        std::wstring callerText;
        std::wstring modeText;
    };
    int Request(int code, void* target, CString& callerText, CString& modeText, void** result, int, int,
                int) override;
    int ReleaseRequest(int code, void** frames, CString* callerTexts, int count) override;

    std::vector<Call> requests;
    std::vector<Call> releases;
    void* header = nullptr;       // handed back for header requests
    void* image = nullptr;        // handed back for frame requests
    int frameAnswer = 1;
};

class FakeParameter : public CVParameter {
public:
    struct Set {
        std::uint64_t id;
        void* value;
        int extra[2];
    };
    int GetParam(std::uint64_t, void*, void*) override { return 0; }
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int) override { return 0; }
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override { return nullptr; }
    int SaveParam(void*) override { return 0; }
    int SaveParam(CVPresentationStateAgent*) override { return 0; }
    int LoadParam(void*) override { return 0; }
    int LoadParam(CVPresentationStateAgent*) override { return 0; }
    CVFunctionUnit* GetParentFU() override { return nullptr; }
    void SetParentFU(CVFunctionUnit*) override {}
    void Valid(int) override {}

    std::vector<Set> sets;
};

class FakeRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int relationID, int index) override;
    IVData* GetData(int relationID, int index) override;
    int SetData(int relationID, IVData* data, int index) override;
    int GetFirstRelationID(IVRelationEntity* entity) override;
    int GetNextRelationID(IVRelationEntity* entity) override;

    std::map<int, CVParameter*> parameters;  // entry 0 per relation
    std::map<int, IVData*> data;             // entry 0 per relation

private:
    std::map<int, IVData*>::iterator m_search;
};

class FakeProfile : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return mainDBCheck; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return compareFrames; }

    int mainDBCheck = 0;
    int compareFrames = 1;
};

} // namespace studytest
