// The DICOMDIR attributes the answers read, and the walk over the records of one level.
#pragma once

#include "Ambrel/DcmDir.h"
#include "Ambrel/DcmDirRecord.h"
#include "Marnoc/WLVtqDirManager.h"

namespace wldir {

constexpr unsigned long kPatientName = 0x00100010;
constexpr unsigned long kPatientId = 0x00100020;
constexpr unsigned long kPatientSex = 0x00100040;
constexpr unsigned long kBirthDate = 0x00100030;
constexpr unsigned long kStudyDate = 0x00080020;
constexpr unsigned long kStudyTime = 0x00080030;
constexpr unsigned long kStudyDesc = 0x00081030;
constexpr unsigned long kStudyId = 0x00200010;
constexpr unsigned long kStudyUid = 0x0020000D;
constexpr unsigned long kAccessNo = 0x00080050;
constexpr unsigned long kRequesting = 0x00321032;
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kSeriesNo = 0x00200011;
constexpr unsigned long kSeriesUid = 0x0020000E;
constexpr unsigned long kSeriesDesc = 0x0008103E;
constexpr unsigned long kSeriesDate = 0x00080021;
constexpr unsigned long kSeriesTime = 0x00080031;
constexpr unsigned long kImageNo = 0x00200013;
constexpr unsigned long kSopClass = 0x00041510;
constexpr unsigned long kSopInstance = 0x00041511;
// A report's record (SR DOCUMENT) names its title, when it was written and its states.
constexpr unsigned long kContentDate = 0x00080023;
constexpr unsigned long kContentTime = 0x00080033;
constexpr unsigned long kConceptName = 0x0040A043;
constexpr unsigned long kCompletionFlag = 0x0040A491;
constexpr unsigned long kVerificationFlag = 0x0040A493;

// Visits the records of the level that starts at `first`: that record, then the following
// ones, as many as the level's record count says. `first` steps along.
template <typename Visit>
void ForEachRecord(CDcmDir& dir, CDcmDirRecord& first, Visit visit)
{
    int count = 0;
    dir.GetEntityCount(&first, &count);
    char* type = nullptr;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && dir.GetNextRecord(&first, &first, &type, &last) != DCM_SUCCESS)
            break;
        visit(first);
    }
}

// Visits the records of the level below the parent, none when it has no such level.
template <typename Visit>
void ForEachSubRecord(CDcmDir& dir, CDcmDirRecord& parent, Visit visit)
{
    CDcmDirRecord record;
    char* type = nullptr;
    int last = 0;
    if (dir.GetSubRecord(&parent, &record, &type, &last) == DCM_SUCCESS)
        ForEachRecord(dir, record, visit);
}

} // namespace wldir

namespace wldir {

// Closes the DICOMDIR and drops what the answer kept when an answer ends, also when a DOM
// error cuts it short.
class CloseGuard {
public:
    explicit CloseGuard(CWLVtqDirManager& manager) : m_manager(manager) {}
    ~CloseGuard() { m_manager.CloseDicomdir(); }
    CloseGuard(const CloseGuard&) = delete;
    CloseGuard& operator=(const CloseGuard&) = delete;

private:
    CWLVtqDirManager& m_manager;
};

} // namespace wldir
