/*
 * Builds a 3D unit from its name and links it to the pane's data. The constructor chooses the
 * camera parameter and the engine, then wires camera, view and signal together with callbacks.
 * SetRelation stores the key through which DataUnit later finds the data, and CheckSeries judges
 * that data and leaves its reason with the view. Reset and refresh both run this check before they
 * redraw. The destructor undoes the wiring in an order that keeps running render threads from
 * reaching freed objects.
 */
#include "units3d/common/V3DUnit.h"

#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render3d/VDataUnit.h"
#include "units3d/common/Units3DEntry.h"
#include "units3d/capture/V3DUnitCapture.h"
#include "units3d/vr/V3DUnitCaster.h"
#include "units3d/colon/V3DUnitColonParam.h"
#include "units3d/mpr/V3DUnitMPRParam.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/common/V3DUnitSignal.h"
#include "units3d/vr/V3DUnitSculptTools.h"
#include "units3d/view/V3DUnitView.h"
#include "units3d/view/V3DUnitViewCurves.h"
#include "units3d/common/VolumeSeriesCheck.h"

namespace v3dunit {

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

// The names that get a ray caster. MPR gets a raw image as its engine instead, and MIP has
// neither.
bool Renders(const CString& name) { return name == L"VR" || name == L"Endo" || name == L"Colon"; }

} // namespace v3dunit

CV3DUnit::CV3DUnit(const CString& name, CVDisplay* display) : CVFunctionUnit(display), m_name(name)
{
    SetFUName(name);
    // MPR and MIP share one parameter class and Colon has its own; VR and Endo take the plain one.
    if (name == L"MPR" || name == L"MIP")
        m_camera = std::make_unique<CV3DUnitMPRParam>();
    else if (name == L"Colon")
        m_camera = std::make_unique<CV3DUnitColonParam>();
    else
        m_camera = std::make_unique<CV3DUnitParam>();
    units3d::SendCurvesToShownMPR(name, *m_camera);
    AddParameter(m_camera.get());
    if (v3dunit::Renders(name))
        m_caster = std::make_unique<CV3DUnitCaster>(name);
    // The view keeps plain pointers to the camera and the caster, which are declared before it in
    // the class and so are destroyed after it.
    m_view = std::make_unique<CV3DUnitView>(name, m_camera.get(), m_caster.get());
    m_view->SetParentFU(this);
    AddView(m_view.get());
    m_signal = std::make_unique<CV3DUnitSignal>([view = m_view.get()] { view->Redraw(); });
    m_camera->SetWake([signal = m_signal.get()] { signal->Wake(); });
    if (name == L"MPR") {
        m_raw = std::make_unique<CV3DUnitRawImage>(m_view.get());
        m_view->SetRawImage(m_raw.get());
        m_camera->SetAnswers([raw = m_raw.get()](std::uint64_t id, void* value) { return raw->Answer(id, value); });
    } else {
        m_camera->SetAnswers([view = m_view.get()](std::uint64_t id, void* value) {
            const CV3DUnitSculptTools* sculpt = view->GetSculptTools();
            // The sculpt tools are asked first, and an answer of 2 from them is final. Any other
            // answer, or no tools, passes the question on to the picture.
            return sculpt != nullptr && sculpt->Answer(id, value) == 2 ? 2 : view->AnswerPicture(id, value);
        });
    }
    // Registered last, so a constructor that throws earlier leaves no dangling pointer in the
    // list.
    units3d::RegisterUnit(this);
}

CV3DUnit::~CV3DUnit()
{
    units3d::UnregisterUnit(this);
    // The render threads end before the wake they call goes.
    if (m_caster != nullptr)
        m_caster->Halt();
    // The camera is the first of the owned objects declared and so the last destroyed; its
    // callbacks hold plain pointers to the signal, view or raw image, which go before it.
    m_camera->SetWake(nullptr);
    m_camera->SetAnswers(nullptr);
}

CVDataUnit* CV3DUnit::DataUnit() const
{
    // Null until SetRelation has given a key, since the key starts at -1.
    IVRelationManager* relations = v3dunit::Relations();
    return relations != nullptr && m_relationKey >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(m_relationKey, 0))
                                                      : nullptr;
}

bool CV3DUnit::CheckSeries()
{
    CVDataUnit* data = DataUnit();
    // The judgement is kept per data unit pointer, so repeated calls for the same data cost no new
    // check. When the data goes away the old reason is cleared.
    if (data != m_checkedData) {
        m_checkedData = data;
        m_view->SetReason(data != nullptr ? volumeseriescheck::WhyNoVolume(data->GetVolumeSeriesInfo()) : CString());
        if (!m_view->GetReason().IsEmpty())
            ZeltoTraceEx(L"units3d reason %s\n", m_view->GetReason().GetString());
    }
    return data != nullptr && m_view->GetReason().IsEmpty();
}

int CV3DUnit::GetValue(std::uint64_t id, void* value, void* extra)
{
    (void)extra;
    if (value == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kUnitName:
        *static_cast<CString*>(value) = m_name;
        return 2;
    case corbant::kUnitUsesVolume:
        // A series that cannot make a volume is not asked for: the view tells why instead.
        *static_cast<int*>(value) = DataUnit() == nullptr || CheckSeries() ? 1 : 0;
        return 2;
    default:
        return 0;
    }
}

int CV3DUnit::SetValue(std::uint64_t id, void* value, void* extra)
{
    switch (id) {
    case corbant::kUnitPosition:
        if (value != nullptr) {
            // The view gets the address of a copy, so the caller's rectangle stays as it was.
            RECT rect = *static_cast<const RECT*>(value);
            m_view->SetPosition(&rect, extra != nullptr ? *static_cast<int*>(extra) : 0);
        }
        return 2;
    case corbant::kUnitReset:
        return ResetFU();
    default:
        // Layout, property and display values of the 2D units mean nothing here.
        return 2;
    }
}

int CV3DUnit::SetRelation(int relationKey, int reserved)
{
    (void)reserved;
    if (IVRelationManager* relations = v3dunit::Relations()) {
        relations->SetParamSet(relationKey, m_camera.get(), 0);
        relations->SetView(relationKey, m_view.get(), 0);
        // At most one engine is set: the caster for a rendering, the raw image for MPR, none for
        // MIP.
        if (m_caster != nullptr)
            relations->SetEngine(relationKey, m_caster.get(), 0);
        else if (m_raw != nullptr)
            relations->SetEngine(relationKey, m_raw.get(), 0);
    }
    m_relationKey = relationKey;
    return 2;
}

int CV3DUnit::Start() { return 1; }

int CV3DUnit::Stop()
{
    if (m_caster != nullptr)
        m_caster->Halt();
    return 1;
}

int CV3DUnit::ResetFU()
{
    // Forgetting the data makes CheckSeries judge the same series again; RefreshFU keeps the
    // earlier judgement.
    m_checkedData = nullptr;
    CheckSeries();
    m_view->ResetVolume();
    m_view->Redraw();
    return 2;
}

int CV3DUnit::ReloadFU() { return ResetFU(); }

int CV3DUnit::RefreshFU()
{
    CheckSeries();
    m_view->Redraw();
    return 2;
}
