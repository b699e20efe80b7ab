// Series handed over by the archive's programs in an "ulkviewer_export" document: the listed
// DICOM files join the study, and in the web variant go to the web server in batches with the
// extra files to the outside planning share.
#include "viewer/module/XQuenrrAdarov.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/FileSystem.h"
#include "base/Sleep.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace quenrr_adarov_series {

constexpr UINT kStoreFailedText = 1155;
// Waited after each transfer to the upload agent, failed ones included, on the calling thread.
constexpr DWORD kPauseMs = 100;

// What one hand-over document says. The defaults stand when nothing could be read, so callers see
// empty lists rather than an error.
struct ExportDocument {
    CString kind = L"Unknown";
    CString studyUID;
    CString storeID;
    std::vector<CString> files;
    std::vector<CString> extraFiles;
};

int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// As many names as the count says, from the matching elements in order; missing ones empty.
std::vector<CString> Names(IXMLDOMNodePtr root, const wchar_t* countPath, const wchar_t* namePath)
{
    std::vector<CString> names;
    // The count decides the length, not the elements: a count of 3 with two elements gives three
    // names, the last one empty, and a count of 1 drops the second. A missing, negative or
    // unreadable count gives no names.
    const int count = Number(GetChildText(root, countPath));
    if (count < 1)
        return names;
    IXMLDOMNodeListPtr nodes = SelectNodes(root, namePath);
    for (int i = 0; i < count; ++i)
        names.push_back(nodes && i < nodes->Getlength() ? GetNodeText(nodes->Getitem(i)) : CString());
    return names;
}

// The document's content; the file goes once read, and only when it is such a document.
ExportDocument ReadExport(const CString& path)
{
    ExportDocument read;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || LoadXMLFile(document, path) == FALSE)
        return read;
    IXMLDOMNodePtr root = SelectSingleNode(document, L"//ulkviewer_export");
    if (!root)
        return read;
    if (IXMLDOMNodePtr kind = SelectSingleNode(root, L"export_type"))
        read.kind = GetNodeText(kind);
    read.studyUID = GetChildText(root, L"exportfile/studyinstanceuid");
    read.storeID = GetChildText(root, L"exportfile/webstoreid");
    read.files = Names(root, L"exportfile/filecount", L"exportfile/filename");
    read.extraFiles = Names(root, L"exportfile/etc_filecount", L"exportfile/etc_filename");
    document = IXMLDOMDocumentPtr();
    // Everything needed has been copied into the result by now. The early returns above leave the
    // file in place, so a file of another kind survives.
    DeleteFile(path);
    return read;
}

void ShowStoreFailed()
{
    CXMsgBox(CVViewerMLSupport::GetString(kStoreFailedText), 2, nullptr).DoModal();
}

// The files in batches of SeriesBatchSize, one pause after each; false when the last, partial
// batch failed.
bool StoreInBatches(IVUlvant& agent, const std::vector<CString>& files)
{
    const int count = static_cast<int>(files.size());
    const int size = CXQuenrrAdarov::SeriesBatchSize(count);
    int at = 0;
    // Twelve files make a size of 2 and six full batches with no rest. The size is at least 1, so
    // the division holds for an empty list too.
    for (int batch = 0; batch < count / size; ++batch, at += size) {
        const std::vector<CString> part(files.begin() + at, files.begin() + at + size);
        const int stored = agent.StoreFiles(part);
        Sleep(kPauseMs);
        // A failed full batch is shown to the user, but the loop goes on and the result is not
        // affected.
        if (stored == 0)
            ShowStoreFailed();
    }
    if (at >= count)
        return true;
    const int stored = agent.StoreFiles(std::vector<CString>(files.begin() + at, files.end()));
    Sleep(kPauseMs);
    if (stored == 0) {
        ShowStoreFailed();
        return false;
    }
    return true;
}

// False means that the planning share is not set up. A failed upload shows a message and ends the
// loop, yet still gives true, so OpenSeries reports it as done.
bool UploadExtraFiles(IVUlvant& agent, const ExportDocument& read)
{
    CString host;
    CString share;
    CString protocol;
    int use = 0;
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (server != nullptr)
        server->GetPlanningShare(host, share, protocol, use);
    // Without server information the use flag is still 0 and ends here as well.
    if (use == 0 || host.IsEmpty() || share.IsEmpty() || protocol.IsEmpty()) {
        ZeltoTraceEx(L"Open series: no planning share (host %s, share %s, protocol %s, use %d)\n", host.GetString(),
                     share.GetString(), protocol.GetString(), use);
        return false;
    }
    // The agent is shared, so what an earlier upload set is cleared before the new target is
    // given. Clearing later would drop these values.
    agent.Clear();
    agent.SetServer(host);
    agent.SetShare(share);
    agent.SetProtocol(protocol);
    agent.SetStudyInstanceUID(read.storeID);
    for (const CString& file : read.extraFiles) {
        agent.SetLocalFile(file);
        const int uploaded = agent.UploadFile();
        Sleep(kPauseMs);
        if (uploaded == 0) {
            ShowStoreFailed();
            break;
        }
    }
    return true;
}

} // namespace quenrr_adarov_series

// A fifth of the files, held between 1 and 50: 4 files give 1, 100 give 20 and 300 give 50 instead
// of 60.
int CXQuenrrAdarov::SeriesBatchSize(int count)
{
    return std::clamp(count / 5, 1, 50);
}

// Returns 0 without a path, -1 when extra files have no planning share to go to, and otherwise 1,
// even if the document could not be read. Mode 6 is the one that also sends files to the server.
int CXQuenrrAdarov::OpenSeries(void* data, int mode)
{
    using namespace quenrr_adarov_series;
    ZeltoTraceEx(L"Open series Start\r\n");
    // The record's document carries the export document's path as its text.
    const auto* record = static_cast<const ModuleMessageRecord*>(data);
    // The record's second document goes before the first.
    IXMLDOMNodePtr node = record != nullptr ? (record->second ? record->second : record->first) : IXMLDOMNodePtr();
    CString path = node ? GetNodeText(node) : CString();
    path.Trim();
    if (path.IsEmpty())
        return 0;
    ExportDocument read = ReadExport(path);
    CVViewerObjectSet& objects = CVViewerObjectSet::Get();
    CVDataStudyInfo* current = objects.DataManager().GetCurrentStudy();
    // The layout is told about new series just when the document names the study now current.
    const bool forCurrent = current != nullptr && current->GetStudyUID() == read.studyUID;
    auto addToStudy = [&] {
        if (read.files.empty())
            return;
        objects.DataManager().CreateSeries(current, read.files.data(), static_cast<int>(read.files.size()));
        if (forCurrent)
            objects.LayoutManager().DoCommand(corbant::kLayoutStudyDataChanged, current, nullptr, nullptr);
    };
    if (mode != 6) {
        addToStudy();
        return 1;
    }
    // Both exits below put this cursor back; a new return in between must do so too.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    ZeltoTraceEx(L"Start Open series \r\n");
    auto* agent = GetViewerObject<IVUlvant>(corbant::kViewerUploadAgent);
    bool stored = true;
    if (!read.files.empty()) {
        addToStudy();
        // Without an upload agent the files count as stored, and the extra files are then skipped
        // as well.
        stored = agent == nullptr || StoreInBatches(*agent, read.files);
    }
    if (stored && !read.extraFiles.empty() && agent != nullptr && !UploadExtraFiles(*agent, read)) {
        ::SetCursor(previous);
        return -1;
    }
    ::SetCursor(previous);
    ZeltoTraceEx(L"Finish Open series \r\n");
    return 1;
}
