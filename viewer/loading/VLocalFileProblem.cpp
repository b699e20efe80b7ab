#include "viewer/loading/VLocalFileProblem.h"

#include "Ambrel/DcmApp.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <sys/stat.h>

namespace vloader {

namespace {

constexpr wchar_t kFromServer[] = L"Err:Insufficient information from server";

CString ProblemOfFile(const CString& path, int frame)
{
    struct stat status {};
    const CStringA narrow(path);
    if (::stat(narrow.GetString(), &status) != 0 || !S_ISREG(status.st_mode))
        return L"the file cannot be found";
    if (status.st_size == 0)
        return L"the file is empty";
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, path, 0) != DTM_SUCCESS)
        return L"no DICOM file, or its header is damaged";
    const CString problem = parser.FrameProblem(frame);
    return problem.IsEmpty() ? CString(L"its frame cannot be read") : problem;
}

} // namespace

bool IsLocalFile(CVDataInstanceInfo* instance)
{
    return instance != nullptr && !instance->GetFileLocation(0).IsEmpty() && instance->GetShareName(0).IsEmpty() &&
           instance->GetVolumeCode(0).IsEmpty();
}

CString NoBytesMessage(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    if (!IsLocalFile(instance) || frame == nullptr)
        return kFromServer;
    const CString known = frame->GetLoaderErrorMsg();
    if (!known.IsEmpty() && known != kFromServer)
        return known;
    const CString path = instance->GetFileLocation(0);
    const int slash = path.ReverseFind(L'/');
    const CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    const CString folder = slash > 0 ? path.Left(slash) : CString(L".");
    CString text;
    text.Format(L"%s: %s (%s)", name.GetString(), ProblemOfFile(path, frame->GetFrameIndex()).GetString(),
                folder.GetString());
    ZeltoTraceEx(L"[ CVLoader ] %s", text.GetString());
    return text;
}

} // namespace vloader
