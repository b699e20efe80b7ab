// The theme archive of the resource manager: colours, fonts, images and grips.
#include "FuzzMain.h"

#include "Wendril/EXResMngr.h"
#include "base/Archive.h"
#include "base/File.h"
#include "base/Exception.h"

namespace fuzz {

std::string ReadOne(const std::string& path)
{
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeRead | CFile::typeBinary)) {
        return "cannot open";
    }
    CEXResMngr manager;
    try {
        CArchive ar(&file, CArchive::load);
        manager.Serialize(ar);
    } catch (const CException&) {
        // The archive's own refusal of a damaged file is a status, not a finding.
        return "refused";
    }
    return "read";
}

}  // namespace fuzz
