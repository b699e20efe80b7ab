#include "Corveth/EcgConvert.h"

#include "Corveth/EcgRecord.h"

#include "common/VyxGF.h"
#include "ecg/VyxREFile.h"

#include "base/CString.h"
#include "base/NewFile.h"
#include "base/FileSystem.h"


namespace ecg_convert {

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
        if (WriteNewFile(path, "", 0, 0600))
            return path;
    }
    return CString();
}

} // namespace ecg_convert

int ConvertRecord(VyxREFile& file, tagECG_RECORD& record, const CString& folder)
{
    if (folder.IsEmpty() || !file.New())
        return 0;
    if (!ReadEcgObservation(record.xmlpath, file) || !ReadMferWaves(record.mferpath, file))
        return 0;
    const CString path = ecg_convert::ClaimReportPath(folder, record.mferpath);
    if (path.IsEmpty())
        return 0;
    if (!file.SaveAs(path)) {
        ::DeleteFile(path);
        return 0;
    }
    record.reportpath = path;
    return 1;
}
