/*
 * Key object selections go to and from one folder per study here, while path building, writing and
 * listing are left to CVKeptPresentationStates. LoadInto reads each listed file, filters it by
 * class, study and series, and turns what passes into a series record for the study. Reading needs
 * the global CDcmApp; without it nothing is added.
 */
#include "api/study/VKeptKeyObjects.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataKOSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptPresentationStates.h"

#include <memory>
#include <vector>

namespace keptkeyobjects {

constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kStudyInstanceUID = 0x0020000D;
constexpr unsigned long kSeriesInstanceUID = 0x0020000E;
constexpr const wchar_t* kKeyObjectSelection = L"1.2.840.10008.5.1.4.1.1.88.59";

// Blanks around the value are cut because LoadInto compares the UIDs exactly.
CString TextOf(CDcmObject& object, unsigned long tag)
{
    CString value;
    object.GetValue(tag, value);
    return value.Trim();
}

} // namespace keptkeyobjects

CString CVKeptKeyObjects::FolderOf(const CString& studyUID)
{
    return CVKeptPresentationStates::FolderOf(L"key-objects", studyUID);
}

CString CVKeptKeyObjects::Keep(CDcmObject& document, const CString& studyUID)
{
    return CVKeptPresentationStates::KeepIn(document, FolderOf(studyUID));
}

int CVKeptKeyObjects::LoadInto(CVDataStudyInfo& study)
{
    using namespace keptkeyobjects;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (app == nullptr)
        return 0;
    int added = 0;
    for (const CString& path : CVKeptPresentationStates::FilesIn(FolderOf(study.GetStudyUID()))) {
        CDcmObject document;
        if (document.Open(path) != DCM_SUCCESS || document.ReadFile(*app) != DCM_SUCCESS)
            continue;
        const CString series = TextOf(document, kSeriesInstanceUID);
        // Lying in the folder proves nothing about a file's content, so its class and study are
        // checked again here.
        if (TextOf(document, kSOPClassUID) != kKeyObjectSelection ||
            TextOf(document, kStudyInstanceUID) != study.GetStudyUID() || series.IsEmpty() ||
            study.GetSeriesInfo(series, 0) != nullptr)
            continue;
        auto record = std::make_unique<CVDataKOSeriesInfo>(&document, &study);
        // A selection without instances, or one that AddSeries refuses with 0, is deleted by the
        // unique_ptr.
        if (record->GetInstanceCount() == 0 || study.AddSeries(record.get(), 0) == 0)
            continue;
        // The study holds the record from here on, so the unique_ptr must let go without deleting
        // it.
        record.release();
        ++added;
    }
    return added;
}
