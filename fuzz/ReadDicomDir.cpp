// DICOMDIR file sets: the file read, then every record of every level walked.
#include "FuzzMain.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"

namespace fuzz {
namespace {

// Counts the records; a damaged file set may link records into a loop, so the walk stops
// after a bound.
struct CountingWalk : CDcmDir {
    int records = 0;

    DCMRESULT OnGetRecord(CDcmDirRecord* record, void* user) override
    {
        if (++records > 100000) {
            return DCM_FAILURE;
        }
        GetRecord(record, user);
        return DCM_SUCCESS;
    }
};

}  // namespace

std::string ReadOne(const std::string& path)
{
    CDcmApp::DcmInit();
    std::string status;
    {
        CDcmApp app;
        app.Register(L"PELIDOR_FUZZ");
        CountingWalk dir;
        const DCMRESULT opened = dir.Open(CString(path.c_str()));
        status = "open " + std::to_string(opened) + " " + std::to_string(dir.GetStatus());
        const DCMRESULT read = dir.ReadFile(app);
        status += ", read " + std::to_string(read) + " " + std::to_string(dir.GetStatus());
        if (read == DCM_SUCCESS) {
            int roots = 0;
            const DCMRESULT counted = dir.GetRootCount(&roots);
            status += ", roots " + std::to_string(counted) + " " + std::to_string(roots);
            const DCMRESULT walked = dir.GetRecord(nullptr, nullptr);
            status += ", walk " + std::to_string(walked) + " " + std::to_string(dir.records);
        }
    }
    CDcmApp::DcmExit();
    return status;
}

}  // namespace fuzz
