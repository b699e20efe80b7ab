#include "api/render2d/VUIEncapsulatedPDFctrl.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VCineBitmaps.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "Ylvane/XMsgBox.h"
#include "base/CodePage.h"
#include "base/PrivateFolder.h"
#include "base/StartedProcess.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace vuiencapsulatedpdf {

constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kInstanceShown = 10424;
constexpr unsigned long kEncapsulatedDocument = 0x00420011;
constexpr unsigned long kEncapsulatedDocumentLength = 0x00420015;
constexpr unsigned int kRightButton = 0x2;

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// A UID of digits and single dots, at most 64 characters: nothing in it can leave the folder.
bool IsPlainUID(const CString& uid)
{
    if (uid.IsEmpty() || uid.GetLength() > 64 || uid[0] == L'.' || uid[uid.GetLength() - 1] == L'.')
        return false;
    for (int i = 0; i < uid.GetLength(); ++i) {
        const wchar_t c = uid[i];
        if (c == L'.' ? uid[i + 1] == L'.' : (c < L'0' || c > L'9'))
            return false;
    }
    return true;
}

MC_STATUS AppendDocumentChunk(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int, int)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(userInfo);
    if (dataSize > 0 && dataBuffer != nullptr) {
        const auto* first = static_cast<const unsigned char*>(dataBuffer);
        bytes->insert(bytes->end(), first, first + dataSize);
    }
    return MC_NORMAL_COMPLETION;
}

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

// What keeps the desktop from showing documents is told once a run: every showing of the
// cell and every click would otherwise bring the same box again.
bool g_missingTold = false;

void TellMissingOnce(const CString& missing)
{
    ZeltoTraceEx(L"[CVUIEncapsulatedPDFctrl] %s\n", missing.GetString());
    if (g_missingTold)
        return;
    g_missingTold = true;
    CXMsgBox box(CVAPIMLSupport::GetString(CVUIEncapsulatedPDFctrl::kOpenFailedText) + L"\n" + missing, 2, nullptr);
    box.DoModal();
}

// The opener last started, watched until it ends: the desktop's opener ends at once with its
// own code when no program for the document's type is set up; one that found a program either
// hands the document over and ends with 0 or waits for the program to end.
DWORD g_watched = 0;
UINT_PTR g_watchTimer = 0;
constexpr UINT kWatchMilliseconds = 100;
// xdg-open's code for "no method available for opening" (a required tool was not found).
constexpr DWORD kOpenerFoundNoProgram = 3;

void StopWatching()
{
    if (g_watchTimer != 0)
        KillTimer(nullptr, g_watchTimer);
    g_watchTimer = 0;
    g_watched = 0;
}

void CheckOpener(HWND, UINT, UINT_PTR, DWORD)
{
    DWORD code = 0;
    if (WaitRecordedProcess(g_watched, 0, &code) == FALSE) {
        // Still running, or no longer known here.
        if (IsRecordedProcessRunning(g_watched) == FALSE)
            StopWatching();
        return;
    }
    StopWatching();
    if (code == 0)
        return;
    CString missing;
    if (code == kOpenerFoundNoProgram)
        missing.Format(L"No program for PDF documents is set up on this desktop: %s found none. Install a PDF viewer.",
                       CVUIEncapsulatedPDFctrl::kOpenerName);
    else
        missing.Format(L"%s could not open it (exit code %u).", CVUIEncapsulatedPDFctrl::kOpenerName,
                       static_cast<unsigned>(code));
    TellMissingOnce(missing);
}

void WatchOpener(DWORD process)
{
    if (g_missingTold)
        return;
    StopWatching();
    g_watched = process;
    g_watchTimer = SetTimer(nullptr, 0, kWatchMilliseconds, CheckOpener);
}

} // namespace vuiencapsulatedpdf

CVUIEncapsulatedPDFctrl::CVUIEncapsulatedPDFctrl() : CVUICellControl(0) {}

CVUIEncapsulatedPDFctrl::~CVUIEncapsulatedPDFctrl() = default;

CVDataInstanceInfo* CVUIEncapsulatedPDFctrl::ShownInstance(CVView** cellOut)
{
    IVRelationManager* relations = vuiencapsulatedpdf::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    auto* cell = dynamic_cast<CVView*>(GetParent());
    if (relations == nullptr || root == nullptr || cell == nullptr)
        return nullptr;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    CVParameter* params = relations->GetParamSet(root, 0);
    if (unit == nullptr || unit->GetBaseStudy() == nullptr || params == nullptr)
        return nullptr;
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, vuiencapsulatedpdf::kFirstImage, -1), &first, nullptr);
    const int index = first + cell->GetComponentID();
    if (cellOut != nullptr)
        *cellOut = cell;
    return index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
}

int CVUIEncapsulatedPDFctrl::IsEncapsulatedPDF()
{
    CVDataInstanceInfo* instance = ShownInstance(nullptr);
    return instance != nullptr && instance->IsEncapsulatedPDF() != 0 ? 1 : 0;
}

int CVUIEncapsulatedPDFctrl::Draw(CDC* dc)
{
    CVView* cell = nullptr;
    CVDataInstanceInfo* instance = ShownInstance(&cell);
    if (dc == nullptr || instance == nullptr || instance->IsEncapsulatedPDF() == 0)
        return 0;
    const CRect rect = cell->GetPosition();
    if (rect.Width() < kSmallestCell || rect.Height() < kSmallestCell)
        return 0;
    CBitmap symbol;
    if (!CVCineBitmaps::Load(symbol, kSymbolBitmap))
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&symbol);
    // The page's top is placed from the cell's bottom alone, as the cell grid expects it.
    dc->TransparentBlt((rect.left + rect.right) / 2 - kSymbolWidth / 2, rect.bottom / 2 - kSymbolHeight / 2,
                       kSymbolWidth, kSymbolHeight, &memory, 0, 0, kSymbolWidth, kSymbolHeight, RGB(0, 0, 0));
    memory.SelectObject(old);
    dc->SetBkMode(oldMode);
    return 2;
}

CString CVUIEncapsulatedPDFctrl::TempFolder()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, nullptr);
    if (folder.IsEmpty())
        folder = UserTempFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'/' && folder[folder.GetLength() - 1] != L'\\')
        folder += L"/";
    return folder;
}

CString CVUIEncapsulatedPDFctrl::DocumentPath(const CString& folder, const CString& sopInstanceUID)
{
    const CString name = vuiencapsulatedpdf::IsPlainUID(sopInstanceUID) ? sopInstanceUID : CDcmUIDGenerator().Generate();
    return folder + L"DCM_PDF_" + name + L".pdf";
}

bool CVUIEncapsulatedPDFctrl::ReadDocument(const CString& location, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (app == nullptr)
        return false;
    CxDcmParser parser;
    if (parser.Initialize(app, location, 1) != 0 || parser.GetHeader() == nullptr)
        return false;
    unsigned long length = 0;
    // A data set without the document gives an empty one.
    if (parser.GetHeader()->GetValueLength(vuiencapsulatedpdf::kEncapsulatedDocument, 1, &length) != DCM_SUCCESS ||
        length == 0)
        return true;
    bytes.reserve(length);
    if (parser.GetHeader()->GetValue(vuiencapsulatedpdf::kEncapsulatedDocument, &bytes,
                                     vuiencapsulatedpdf::AppendDocumentChunk) != DCM_SUCCESS)
        bytes.clear();
    // The value is padded to an even length; the document's own length, when given, ends it.
    unsigned long documentLength = 0;
    if (parser.GetHeader()->GetValue(vuiencapsulatedpdf::kEncapsulatedDocumentLength, &documentLength) == DCM_SUCCESS &&
        documentLength < bytes.size())
        bytes.resize(documentLength);
    return true;
}

bool CVUIEncapsulatedPDFctrl::WriteDocument(const CString& path, const std::vector<unsigned char>& bytes)
{
    const std::string name = vuiencapsulatedpdf::Narrow(path);
    std::error_code ignored;
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        if (out && (bytes.empty() || out.write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()))))
            out.close();
        if (out.good())
            return true;
    }
    // A half-written document is no document.
    std::filesystem::remove(name, ignored);
    return false;
}

CString CVUIEncapsulatedPDFctrl::OpenerPath() { return FindProgramOnPath(kOpenerName); }

bool CVUIEncapsulatedPDFctrl::OpenDocument(const CString& opener, const CString& path)
{
    const DWORD started = StartRecordedProcess(opener, {path});
    ZeltoTraceEx(L"[CVUIEncapsulatedPDFctrl] document %s opened with '%s' (process %u)\n", path.GetString(),
                 opener.GetString(), static_cast<unsigned>(started));
    if (started != 0)
        vuiencapsulatedpdf::WatchOpener(started);
    return started != 0;
}

CString CVUIEncapsulatedPDFctrl::ShownLocation(CVDataInstanceInfo& instance)
{
    // A local medium's instance has no archive location: its file is the document's source.
    CString location = instance.GetXMLFileLocation();
    if (location.IsEmpty())
        location = instance.GetFileLocation(instance.GetLocationID());
    return location;
}

int CVUIEncapsulatedPDFctrl::EndDragging(unsigned int flags, POINT*)
{
    CVView* cell = nullptr;
    CVDataInstanceInfo* instance = ShownInstance(&cell);
    if (instance == nullptr || instance->IsEncapsulatedPDF() == 0 || (flags & vuiencapsulatedpdf::kRightButton) != 0)
        return 0;
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (root == nullptr || root->GetToolAttribute() != kPointerTool)
        return 0;
    const CString location = ShownLocation(*instance);
    if (location.IsEmpty())
        return 0;
    ZeltoTraceEx(L"strTag : %s\n", instance->GetSOPInstanceUID().GetString());
    if (location != m_lastLocation || m_lastDocument.IsEmpty() ||
        !std::filesystem::exists(vuiencapsulatedpdf::Narrow(m_lastDocument))) {
        m_lastLocation.Empty();
        m_lastDocument.Empty();
        std::vector<unsigned char> bytes;
        const CString folder = TempFolder();
        const CString path = DocumentPath(folder, instance->GetSOPInstanceUID());
        if (folder.IsEmpty() || !ReadDocument(location, bytes) || !WriteDocument(path, bytes)) {
            ZeltoTraceEx(L"[CVUIEncapsulatedPDFctrl] No document could be written from %s\n", location.GetString());
        } else {
            m_lastLocation = location;
            m_lastDocument = path;
        }
    }
    // Only what was written here is handed to the opener.
    const CString opener = OpenerPath();
    if (!m_lastDocument.IsEmpty() && opener.IsEmpty()) {
        // The user can mend a missing opener: the box names it and the package that brings it.
        vuiencapsulatedpdf::TellMissingOnce(L"No program opens it: " + CString(kOpenerName) +
                                            L" was not found (the desktop's xdg-utils).");
    } else if (m_lastDocument.IsEmpty() || !OpenDocument(opener, m_lastDocument)) {
        const CString text = CVAPIMLSupport::GetString(kOpenFailedText);
        ZeltoTraceEx(L"[CVUIEncapsulatedPDFctrl] %s\n", text.GetString());
        CXMsgBox box(text, 2, nullptr);
        box.DoModal();
    }
    return 2;
}

int CVUIEncapsulatedPDFctrl::Update(CVSubject*, std::uint64_t packedId)
{
    if (IsEnabled() == 0)
        return 0;
    CVDataInstanceInfo* instance = ShownInstance(nullptr);
    if (instance == nullptr || instance->IsEncapsulatedPDF() == 0) {
        // A document shown again later is a new showing.
        m_handedOver.Empty();
        return 0;
    }
    IVRelationManager* relations = vuiencapsulatedpdf::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (relations == nullptr || root == nullptr || relations->GetParamSet(root, 0) == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id != 0 && id != 1 && id != vuiencapsulatedpdf::kInstanceShown)
        return 0;
    // The cell's refreshes come many times a second: the document it comes to show is handed
    // over once, and again only on a click. Taken before the open, so that the notices that
    // come while its message box waits find it taken.
    const CString location = ShownLocation(*instance);
    if (location.IsEmpty() || location == m_handedOver)
        return 2;
    m_handedOver = location;
    POINT origin{0, 0};
    if (EndDragging(0x1, &origin) != 2)
        m_handedOver.Empty();
    return 2;
}

int CVUIEncapsulatedPDFctrl::Enable(int enable)
{
    m_enabled = enable;
    return 2;
}
