/*
 * Opens images in a simple view, either from an instance the caller owns or from an XML request.
 * For a request it builds its own study, series and instance, checks where the files lie, and
 * holds the three until the next request or destruction. Both paths cancel running loads, ask the
 * core for the frame and hand the answer to Deliver. Image attributes such as the confidential
 * flag reach the view through the parameter set of the relation.
 */
#include "viewer/viewmodel/VSimpleViewContainer.h"

#include "Ostrel/LData.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "gui/Ylvane/HostObjectIds.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/VSimpleParamSet.h"
#include "viewer/viewmodel/VSimpleView.h"

#include <cwchar>
#include <filesystem>
#include <system_error>

namespace simplecontainer {

// The waveform objects the simple view cannot show.
const wchar_t* const kWaveformClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.9.1.1",
    L"1.2.840.10008.5.1.4.1.1.9.2.1",
    L"1.2.840.10008.5.1.4.1.1.9.1.2",
};

constexpr unsigned int kConfidentialBit = 0x100;

// A null node gives an empty string, so callers need to test only for that.
CString NodeText(IXMLDOMNodePtr node, const wchar_t* xpath)
{
    CString text;
    if (node != nullptr)
        GetNodeTextByXPath(node, xpath, text);
    return text;
}

bool IsWaveform(const CString& sopClass)
{
    for (const wchar_t* waveform : kWaveformClasses)
        if (sopClass == waveform)
            return true;
    return false;
}

// The loader's temporary loading is paused for the life of the guard.
class LoaderPause {
public:
    // If the viewer has no loader of this type, the pointer is null and the guard does nothing.
    LoaderPause() : m_loader(dynamic_cast<CVLoader*>(GetViewerObject<IVLoader>(corbant::kViewerLoader)))
    {
        if (m_loader != nullptr)
            m_loader->StopTempLoading();
    }
    ~LoaderPause()
    {
        if (m_loader != nullptr)
            m_loader->StartTempLoading();
    }
    // A copy would start the loading a second time, and possibly too early.
    LoaderPause(const LoaderPause&) = delete;
    LoaderPause& operator=(const LoaderPause&) = delete;

private:
    CVLoader* m_loader;
};

// Resolves links and dot parts, which requires the path to exist. A failure gives an empty path,
// which LiesInside refuses.
std::filesystem::path Resolved(const CString& path)
{
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(std::filesystem::path(std::wstring(path.GetString())), error);
    return error ? std::filesystem::path() : resolved;
}

// Compares whole path elements, not characters: /mnt/cd2/a is not inside /mnt/cd, because cd2
// differs from cd. A file equal to the folder counts as inside.
bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    if (file.empty() || folder.empty())
        return false;
    auto f = file.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++f) {
        // A trailing separator yields an empty last element, which has no counterpart in the file
        // path.
        if (part->empty())
            continue;
        if (f == file.end() || *f != *part)
            return false;
    }
    return true;
}

// Stays empty without the system info object; LiesInside then refuses every file.
CString MediumFolder()
{
    CString medium;
    if (auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        system->GetInfo(corbant::kSystemInfoMediumFolder, &medium, nullptr);
    return medium;
}

} // namespace simplecontainer

CVSimpleViewContainer::CVSimpleViewContainer(CWnd* parent, int index)
    : CVSimpleViewContainerCore(parent, index, std::make_unique<CVSimpleView>(0), std::make_unique<CVSimpleParamSet>())
{
}

CVSimpleViewContainer::~CVSimpleViewContainer()
{
    DropHeld();
}

CVSimpleView* CVSimpleViewContainer::GetView() const
{
    // The constructor hands the core a CVSimpleView, which is what the unchecked cast relies on.
    return static_cast<CVSimpleView*>(m_view.get());
}

int CVSimpleViewContainer::ProcessCommand(UINT command, void* data, void* extra)
{
    if (command == CVSimpleView::kScoutSource || command == CVSimpleView::kScoutCurrent)
        GetView()->ProcessCommand(command, data, extra);
    return 2;
}

int CVSimpleViewContainer::MoveWindow(int left, int top, int right, int bottom)
{
    // Placed first, because FitToView sends the view's current rectangle.
    PlaceWindow(left, top, right, bottom);
    GetView()->FitToView();
    return 2;
}

void CVSimpleViewContainer::Fit(int /*percent*/)
{
    GetView()->FitToView();
}

// Shows an instance that stays the caller's; the held one is not touched. A null instance still
// cancels the loading and clears the scout lines' frame, but nothing is delivered.
int CVSimpleViewContainer::OpenImage(CVDataInstanceInfo* instance, int fit)
{
    CancelLoading();
    CLImage* image = nullptr;
    const int answer = RequestFrame(instance, image);
    GetView()->SetFrameInfo(instance != nullptr ? instance->GetFrameInfo(0) : nullptr);
    CVParameter* set = RelationSet();
    if (set == nullptr || instance == nullptr)
        return 2;
    // The flag and the modality are set before Deliver, so the set already has them when the image
    // arrives.
    int hidden = instance->GetOldHide() > 0 ? 1 : 0;
    set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kConfidential, 0), &hidden, nullptr);
    if (CVDataSeriesInfo* series = instance->GetParentSeries()) {
        CString modality = series->GetModality();
        set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kModality, 0), &modality, nullptr);
    }
    if (fit != 0)
        set->Reset(0);
    m_view->SetMovieFlag(0);
    return Deliver(instance, answer, image, fit != 0, 0);
}

void CVSimpleViewContainer::DropHeld()
{
    if (m_instance) {
        // The in-use mark of frame 0 is cleared under the frame lock, and before the image data is
        // released.
        if (CLImage* image = m_instance->GetImageData()) {
            if (image->GetFrameDataCount() > 0) {
                image->LockFrameData(0)->m_nInUse = 0;
                image->UnlockFrameData(0);
            }
        }
        m_instance->ReleaseImageData();
    }
    // Released from the inside out: the instance was built with a plain pointer to the series, and
    // the series with one to the study.
    m_instance.reset();
    m_series.reset();
    m_study.reset();
}

int CVSimpleViewContainer::BlankView()
{
    m_view->ClearImage(-1);
    m_view->ReDrawView(-1);
    return 2;
}

// Takes the number after the last bar of the image info, or the whole text without a bar, and
// tests one bit: "a|b|300" gives 1 because 300 contains 256, "a|b|255" gives 0.
int CVSimpleViewContainer::ReadConfidential(IXMLDOMNodePtr request)
{
    const CString info = simplecontainer::NodeText(request, L"//image_info");
    if (info.IsEmpty())
        return 2;
    const int bar = info.ReverseFind(L'|');
    const CString last = bar >= 0 ? info.Mid(bar + 1) : info;
    if (last.IsEmpty())
        return 2;
    int hidden = (static_cast<unsigned int>(std::wcstol(last.GetString(), nullptr, 10)) & simplecontainer::kConfidentialBit) != 0 ? 1 : 0;
    if (CVParameter* set = RelationSet())
        set->SetParam(CVParamIDGen::GenID(CString(), simpleview::kConfidential, 0), &hidden, nullptr);
    return 2;
}

// Builds study, series and instance in that order, as each later one points to the one before.
// DropHeld must have run, since replacing the study would leave an old series with a dangling
// pointer. It returns 2 even when no header was read, so the caller has to inspect the instance.
int CVSimpleViewContainer::BuildInstance(IXMLDOMNodePtr request, int kind)
{
    m_study = std::make_unique<CVDataStudyInfo>();
    if (IXMLDOMNodePtr dbType = SelectSingleNode(request, L"//db_type")) {
        CString code;
        if (GetNodeTextByXPath(dbType, L"cs_code", code))
            m_study->Record().SetCSCode(code);
    }
    m_series = std::make_unique<CVDataSeriesInfo>();
    m_series->SetModality(CString());
    m_series->SetParentStudy(m_study.get());
    IXMLDOMNodePtr worklist = SelectSingleNode(request, L"worklist");
    // Without a worklist node, the request itself describes the instance.
    m_instance = std::make_unique<CVDataInstanceInfo>(0, worklist != nullptr ? worklist : request, m_series.get(), kind);
    if (kind != 1 && kind != 3)
        return 2;
    IVLoader* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    // Checked before the header request, so the loader is not asked to read from a refused
    // location.
    if (loader == nullptr || !IsAllowedLocation(*m_instance))
        return 2;
    CString none;
    CString noType;
    void* header = nullptr;
    loader->Request(LTT_LUMEQ_HEADER, m_instance.get(), none, noType, &header, 0, 0, 1);
    if (header != nullptr) {
        if (kind == 1)
            m_instance->ParseDICOMInstanceInfo(static_cast<CDcmObject*>(header));
        else
            m_instance->ParseDICOMDIRInfo(static_cast<CDcmObject*>(header));
    }
    return 2;
}

// Each location must pass on its own: either its volume code has a root path and the instance
// yields a location, or the resolved file lies inside the medium folder. One refusal, or an empty
// list, refuses the instance.
bool CVSimpleViewContainer::IsAllowedLocation(CVDataInstanceInfo& instance)
{
    auto* site = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    const std::filesystem::path medium = simplecontainer::Resolved(simplecontainer::MediumFolder());
    const std::vector<CString>& paths = instance.Locations().GetFileLocations();
    if (paths.empty())
        return false;
    CVDataStudyInfo* study = instance.GetParentStudyInfo();
    for (int k = 0; k < static_cast<int>(paths.size()); ++k) {
        const CString code = instance.Locations().GetVolumeCode(k);
        // A volume's location is kept below its root by the instance itself.
        if (!code.IsEmpty() && site != nullptr && study != nullptr &&
            !site->GetVolumeRootPath(code, study->Record().GetCSCode()).IsEmpty() &&
            !instance.GetFileLocation(k).IsEmpty())
            continue;
        if (!simplecontainer::LiesInside(simplecontainer::Resolved(instance.GetFileLocation(k)), medium)) {
            ZeltoTraceEx(L"[CVSimpleViewContainer] a requested file lies outside the medium and the volumes\n");
            return false;
        }
    }
    return true;
}

// Returns 0 for a null request, a waveform or the instance already held, and 2 once the held
// instance has been dropped, even if the view ends up blank.
int CVSimpleViewContainer::OpenFromRequest(IXMLDOMNodePtr request)
{
    if (request == nullptr)
        return 0;
    m_view->SetMovieFlag(0);
    if (simplecontainer::IsWaveform(simplecontainer::NodeText(request, L"//sop_class_uid"))) {
        BlankView();
        return 0;
    }
    const CString uid = simplecontainer::NodeText(request, L"//sop_instance_uid");
    // Tested before CancelLoading and DropHeld, so a repeated request disturbs neither the running
    // load nor the held image.
    if (m_instance && !uid.IsEmpty() && uid == m_instance->GetSOPInstanceUID())
        return 0;
    // Declared before the lock, so on return the mutex is released first and temporary loading
    // starts again afterwards.
    simplecontainer::LoaderPause pause;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const CString dbType = simplecontainer::NodeText(request, L"//db_type");
    const int kind = dbType == L"LUMEQ" ? 1 : dbType == L"DIR" ? 3 : 0;
    ReadConfidential(request);
    // Loading is cancelled before DropHeld, because RequestFrame was given a plain pointer to the
    // held instance.
    CancelLoading();
    DropHeld();
    if (uid.IsEmpty())
        return BlankView();
    BuildInstance(request, kind);
    // The location check is needed here as well: BuildInstance skips its own for kind 0 and does
    // not report a refusal for kinds 1 and 3.
    if (m_instance->GetSOPInstanceUID().IsEmpty() || !IsAllowedLocation(*m_instance)) {
        DropHeld();
        return BlankView();
    }
    CLImage* image = nullptr;
    const int answer = RequestFrame(m_instance.get(), image);
    Deliver(m_instance.get(), answer, image, false, 0);
    return 2;
}
