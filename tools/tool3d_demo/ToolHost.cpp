/*
 * Plays the viewer around the tools: ToolHost registers one static function, Lookup, which maps
 * object ids to the host's own members, so code that asks for a manager by id reaches these
 * recorders and small tables. Relate ties a view to its window, data, tool and the host's scripted
 * unit, and Relations answers from that entry. Lookup goes through a single global pointer, so one
 * host serves at a time and must outlive whatever asks through it.
 */
#include "tool3d_demo/ToolHost.h"
#include "tool3d_demo/SurfaceUnit.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "ui/DC.h"

#include <string>

namespace tool3d {

namespace {

ToolHost* g_host = nullptr;

const struct {
    const wchar_t* name;
    int code;
} kUnitCodes[] = {{L"MPR", 10}, {L"VR", 11}, {L"MIP", 12}, {L"3DMPR", 13}, {L"Colon", 14}, {L"Endo", 15}, {L"OPTION", 16}};

} // namespace

// Returns a code rather than yes or no: 0 for an empty name, the table's code for a known one (VR
// gives 11) and 1 for any other name.
int FUCodes::IsFUName(CString name)
{
    if (name.IsEmpty())
        return 0;
    for (const auto& entry : kUnitCodes)
        if (name == entry.name)
            return entry.code;
    return 1;
}

// Reverses IsFUName for the names in the table; code 1 comes back as Undefined, so an unlisted
// name is lost on the round trip, and an unlisted code such as 9 gives an empty string.
CString FUCodes::GetFUName(int code)
{
    if (code == 1)
        return L"Undefined";
    for (const auto& entry : kUnitCodes)
        if (entry.code == code)
            return entry.name;
    return CString();
}

// Which pointer is filled depends on the id: 1 fills both, 10600 fills only extra, and 10500 and
// 10100 fill only value. Ids 1 and 10600 answer 2 even when the pointers are null.
int ToolGroup::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (id == 1) {
        if (value != nullptr)
            *static_cast<DWORD*>(value) = group;
        if (extra != nullptr)
            *static_cast<DWORD*>(extra) = action;
        return 2;
    }
    if (id == 10600) {
        if (extra != nullptr)
            *static_cast<int*>(extra) = mprSync;
        return 2;
    }
    // Here a null value falls through to 0, as for an unknown id.
    if ((id == 10500 || id == 10100) && value != nullptr) {
        *static_cast<DWORD*>(value) = id == 10500 ? lastMPRTool : lastViewTool;
        return 2;
    }
    return 0;
}

void ScoutRecords::SetColonSyncPosition(const _COLON_SYNC_POSITION* position)
{
    // Null is neither stored nor counted, so colonWrites is the number of positions really taken.
    if (position != nullptr) {
        colon = *position;
        ++colonWrites;
    }
}

// Copies the record into the caller's buffer and returns that same pointer, so null in gives null
// out.
_COLON_SYNC_POSITION* ScoutRecords::GetColonSyncPosition(_COLON_SYNC_POSITION* out)
{
    if (out != nullptr)
        *out = colon;
    return out;
}

void ScoutRecords::SetMPRSyncPosition(const _MPR_SYNC_POSITION* position)
{
    if (position != nullptr) {
        mpr = *position;
        ++mprWrites;
    }
}

_MPR_SYNC_POSITION* ScoutRecords::GetMPRSyncPosition(_MPR_SYNC_POSITION* out)
{
    if (out != nullptr)
        *out = mpr;
    return out;
}

int ToolWindow::Process(int command, void* value, void* extra)
{
    (void)extra;
    // The flag tells a null value from a pointer to 0, since both are stored as 0. A value that is
    // not null must point to an int, whatever the command.
    messages.push_back({command, value != nullptr, value != nullptr ? *static_cast<int*>(value) : 0});
    return 2;
}

Layout::Layout() : mpr3d(nullptr)
{
    mpr3d.SetFUName(L"3DMPR");
    mpr3d.ShowFU();
}

// Case is ignored; any name but 3DMPR has no active unit.
CVFunctionUnit* Layout::GetActiveFU(CString name)
{
    return name.CompareNoCase(L"3DMPR") == 0 ? &mpr3d : nullptr;
}

int Log::WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message)
{
    // Level 2 and kind 5 give a line starting with 2/5. The three strings are appended unchecked,
    // so none may be null.
    lines.push_back(std::to_wstring(level) + L"/" + std::to_wstring(kind) + L" " + source + L" " + where + L" " + message);
    return 1;
}

HostView::HostView(const CString& fuName, int fuIndex, int relationId)
{
    m_fuName = fuName;
    m_stateName = fuName;
    SetFUIndex(fuIndex);
    SetRelationID(relationId);
}

int HostView::Draw(CDC* dc)
{
    if (dc == nullptr)
        return 0;
    // The fill has to come before the base class draws, or it would cover the picture.
    dc->FillSolidRect(&m_position, RGB(0, 0, 0));
    return CVView::Draw(dc);
}

// An entry is found by its view or by its window. Both are cast to IVRelationEntity first, so that
// the same base part is compared.
const Relations::Entry* Relations::Find(IVRelationEntity* entity) const
{
    for (const Entry& e : entries)
        if (static_cast<IVRelationEntity*>(e.view) == entity ||
            (e.window != nullptr && static_cast<IVRelationEntity*>(e.window) == entity))
            return &e;
    return nullptr;
}

// When several views share a relation id, the entry added first answers.
const Relations::Entry* Relations::Find(int relationId) const
{
    for (const Entry& e : entries)
        if (e.view != nullptr && e.view->GetRelationID() == relationId)
            return &e;
    return nullptr;
}

// An entry holds one object of each sort, so the getters answer index 0 and give null for other
// indexes; the exception is GetEngine by relation id.
CVWnd* Relations::GetWnd(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->window : nullptr;
}

CVView* Relations::GetView(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->view : nullptr;
}

CVView* Relations::GetView(int id, int index)
{
    const Entry* e = Find(id);
    return e != nullptr && index == 0 ? e->view : nullptr;
}

CVParameter* Relations::GetParamSet(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->params : nullptr;
}

CVParameter* Relations::GetParamSet(int id, int index)
{
    const Entry* e = Find(id);
    return e != nullptr && index == 0 ? e->params : nullptr;
}

IVData* Relations::GetData(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->data : nullptr;
}

IVData* Relations::GetData(int id, int index)
{
    const Entry* e = Find(id);
    return e != nullptr && index == 0 ? e->data : nullptr;
}

CVWndFUToolBase* Relations::GetToolWnd(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->tool : nullptr;
}

// Relate enters a null engine, so this gives null until the entry's engine is set.
CVRenderer* Relations::GetEngine(IVRelationEntity* entity, int index)
{
    const Entry* e = Find(entity);
    return e != nullptr && index == 0 ? e->engine : nullptr;
}

// By relation id the engine of a unit's other views is asked for with index 1.
CVRenderer* Relations::GetEngine(int id, int index)
{
    // Index 1 yields the engine of the same entry as index 0; no other view is searched.
    const Entry* e = Find(id);
    return e != nullptr && index <= 1 ? e->engine : nullptr;
}

int Relations::GetWndCount(IVRelationEntity* entity)
{
    const Entry* e = Find(entity);
    return e != nullptr && e->window != nullptr ? 1 : 0;
}

// Builds a series of the given number of instances. The uid counts from 0 and the image number
// from 1, so the third slice is 9.9.2 with image number 3. The series uid 9.9 is the one
// MakeVolume passes to the unit.
VolumeStudy::VolumeStudy(int slices)
{
    CString xml = L"<series><series_instance_uid>9.9</series_instance_uid><modality>CT</modality>";
    for (int i = 0; i < slices; ++i) {
        CString instance;
        instance.Format(L"<instance><sop_instance_uid>9.9.%d</sop_instance_uid><image_no>%d</image_no>"
                        L"<frame_info>1</frame_info></instance>",
                        i, i + 1);
        xml += instance;
    }
    xml += L"</series>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    document->loadXML(xml);
    Record().SetStudyUID(L"9");
    CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
}

int Layout::DoCommand(UINT id, void* p1, void* p2, void*)
{
    // p2 is read as a CString for these two commands only; for others it may be of another type
    // and is left alone. p1, when not null, is read as an int for every command.
    const bool hasStudy = p2 != nullptr && (id == corbant::kLayoutSelectStudyTab || id == corbant::kLayoutCapture);
    commands.push_back({id, p1 != nullptr ? *static_cast<int*>(p1) : 0, hasStudy,
                        hasStudy ? *static_cast<CString*>(p2) : CString()});
    return answer;
}

ToolHost::ToolHost()
{
    // Set before registering, because Lookup answers null without it.
    g_host = this;
    SetGlobalObjectInterface(&Lookup);
    SetViewerObjectInterface(&Lookup);
    SetGlobalObjectInterfaceUI2(&Lookup);
    SetViewerObjectInterfaceUI2(&Lookup);
}

ToolHost::~ToolHost()
{
    // Detaches the views still related while the unit is alive; the entries themselves go with the
    // members.
    for (const Relations::Entry& e : relations.entries)
        unit.Detach(e.view);
    // The state variables were given raw pointers, so they are removed before m_groups frees the
    // groups.
    for (auto& [name, group] : m_groups)
        states.RemoveStateVariable(group.get());
    SetViewerObjectInterfaceUI2(nullptr);
    SetGlobalObjectInterfaceUI2(nullptr);
    SetViewerObjectInterface(nullptr);
    SetGlobalObjectInterface(nullptr);
    g_host = nullptr;
}

// The result is an untyped pointer, so each cast fixes the base class whose address is handed out,
// and the asker must cast back to that same type. Unknown ids give null.
void* ToolHost::Lookup(int id)
{
    if (g_host == nullptr)
        return nullptr;
    switch (id) {
    case corbant::kGlobalLogManager: return static_cast<IXLogManager*>(&g_host->log);
    case corbant::kGlobalCaptureManager: return g_host->captures;
    case corbant::kGlobalSystemInfo: return g_host->systemInfo;
    case corbant::kGlobalStudyListModule: return g_host->studyList;
    case corbant::kGlobalDcmApp: return g_host->dcmApp;
    case corbant::kViewerLayoutManager: return static_cast<IVLayoutManager*>(&g_host->layout);
    case corbant::kViewerRelationManager: return static_cast<IVRelationManager*>(&g_host->relations);
    case corbant::kViewerFUManager: return static_cast<IVFUManager*>(&g_host->codes);
    case corbant::kViewerStateVariablesManager: return &g_host->states;
    case corbant::kViewerMeasureCalculator: return &g_host->calculator;
    case corbant::kViewerSculptManager: return static_cast<IVSculptManager*>(&g_host->sculpt);
    case corbant::kViewerScoutManager: return static_cast<IVScoutManager*>(&g_host->scouts);
    default: return nullptr;
    }
}

// The host owns the returned volume; the next call destroys it, so earlier pointers must be
// dropped by then.
CVDataUnit* ToolHost::MakeVolume(const VolumeGeometry& g)
{
    // The old volume was built on the old study, so it goes before that study is replaced.
    m_volume.reset();
    m_study = std::make_unique<VolumeStudy>(g.slices);
    m_volume = std::make_unique<SurfaceUnit>(m_study.get(), CString(L"9.9"), CString(), 3, 1, -1);
    if (m_volume->GetVolumeData() == nullptr)
        return nullptr;
    if (g.slices > 0) {
        // One slice of zeros, 262144 elements for 512 by 512, kept in a member so that the buffer
        // outlasts this call.
        m_slice.assign(static_cast<size_t>(g.x) * static_cast<size_t>(g.y), 0);
        m_volume->GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(m_slice.data()), g.x, g.y, 2, 0,
                                              1, std::vector<long long>(static_cast<size_t>(g.slices), 0));
    }
    m_volume->GetVolumeData()->SetVolumeGeometry(g.spacing, g.interval, g.row, g.column, g.stack, g.rowSpacing);
    return m_volume.get();
}

void ToolHost::Relate(CVView* view, CVWnd* window, CVDataUnit* data, CVWndFUToolBase* tool)
{
    // Dropping the old entry first keeps one entry and one attachment per view, so relating a view
    // again replaces its window, data and tool.
    Unrelate(view);
    relations.entries.push_back({view, window, &unit, data, tool, nullptr});
    unit.Attach(view);
}

void ToolHost::Unrelate(CVView* view)
{
    for (auto it = relations.entries.begin(); it != relations.entries.end(); ++it)
        if (it->view == view) {
            unit.Detach(view);
            relations.entries.erase(it);
            // Erasing invalidates the iterator, so the loop must end here; a view without an entry
            // is left alone.
            return;
        }
}

// Creates and registers the group on the first request for a name; later calls return the same
// object, valid until the host is destroyed.
ToolGroup& ToolHost::Group(const CString& stateName)
{
    std::unique_ptr<ToolGroup>& group = m_groups[std::wstring(static_cast<LPCWSTR>(stateName))];
    if (group == nullptr) {
        group = std::make_unique<ToolGroup>();
        states.AddStateVariable(group.get(), stateName);
    }
    return *group;
}

} // namespace tool3d
