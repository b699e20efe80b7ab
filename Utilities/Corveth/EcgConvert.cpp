/*
 * Turns a record's observation document and waveform file into one XML report. ConvertRecord
 * starts a new report, reads the observation, then the waves, claims a file name and saves under
 * it, stopping at the first step that fails. The record gets its report path only when all of them
 * succeed.
 */
#include "Corveth/EcgConvert.h"

#include "Corveth/EcgRecord.h"

#include "common/VyxGF.h"
#include "ecg/VyxREFile.h"

#include "base/CString.h"
#include "base/NewFile.h"
#include "base/FileSystem.h"


namespace ecg_convert {

// The owner alone reads and writes the file.
constexpr DWORD kOwnerReadWrite = 0600;

constexpr int kMaxNameTries = 1000;

// A report file name in the folder that nothing holds yet, taken by creating the file
// exclusively: "<name>_Vyx.xml", then "<name>_Vyx_2.xml" and on.
CString ClaimReportPath(const CString& folder, const CString& mferPath)
{
    const CString name = VyxGF::ExtractName(mferPath, 0) + L"_Vyx";
    for (int n = 1; n <= kMaxNameTries; ++n) {
        CString file = name;
        if (n > 1)
            file.AppendFormat(L"_%d", n);
        const CString path = VyxGF::MakePath(folder, file + L".xml");
        // Creating the empty file is both the test and the claim, so two conversions cannot pick
        // one name; a refusal moves on to the next number.
        if (WriteNewFile(path, "", 0, ecg_convert::kOwnerReadWrite))
            return path;
    }
    return CString();
}

} // namespace ecg_convert

int ConvertRecord(VyxREFile& file, tagECG_RECORD& record, const CString& folder, CString* reason)
{
    CString why;
    // Run as a lambda so that each early return still reaches the hand-over of the reason below.
    const int converted = [&] {
        if (folder.IsEmpty() || !file.New()) {
            why = L"The program has no folder to write the report into.";
            return 0;
        }
        if (!ReadEcgObservation(record.xmlpath, file)) {
            why = L"The ECG observation document " + record.xmlpath +
                  L" does not read, or names no ECGObservation or no patient id.";
            return 0;
        }
        if (!ReadMferWaves(record.mferpath, file, &why))
            return 0;
        const CString path = ecg_convert::ClaimReportPath(folder, record.mferpath);
        if (path.IsEmpty()) {
            why = L"No report file could be made in " + folder + L".";
            return 0;
        }
        // The claimed file already exists, so a failed save has to delete it or an empty or
        // partial report would stay behind.
        if (!file.SaveAs(path)) {
            ::DeleteFile(path);
            why = L"The report file " + path + L" could not be written.";
            return 0;
        }
        record.reportpath = path;
        return 1;
    }();
    if (reason != nullptr)
        *reason = why;
    return converted;
}
