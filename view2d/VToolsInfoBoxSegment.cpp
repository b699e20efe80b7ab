#include "view2d/VToolsInfoBoxSegment.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/config/VGUIController.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVGUIControllerManager.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Tool2DIds.h"
#include "view2d/V2DGUIController.h"

#include <memory>

namespace vtoolsinfoboxsegment {

CV2DGUIController* Controller()
{
    auto* manager = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
    return manager != nullptr ? dynamic_cast<CV2DGUIController*>(manager->GetGUIController(Get2DModuleInstance()))
                              : nullptr;
}

// Rows of the panel in pixels at ratio 100.
CRect Row(int ratio, int left, int top, int width, int height)
{
    auto s = [ratio](int v) { return v * ratio / 100; };
    return CRect(s(left), s(top), s(left + width), s(top + height));
}

} // namespace vtoolsinfoboxsegment

CVToolsInfoBoxSegment::CVToolsInfoBoxSegment(int value) : m_ratio(value > 0 ? value : 100) {}

CVToolsInfoBoxSegment::~CVToolsInfoBoxSegment()
{
    if (m_record != nullptr)
        m_record->Detach(this);
}

void CVToolsInfoBoxSegment::Observe(CVToolsInfoData* record)
{
    if (m_record != nullptr)
        m_record->Detach(this);
    m_record = record;
    if (record != nullptr)
        record->Attach(this);
}

BOOL CVToolsInfoBoxSegment::CreatePanel(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, caption, style, rect, parent, id))
        return FALSE;
    CreateControls();
    return TRUE;
}

void CVToolsInfoBoxSegment::CreateControls()
{
    using vtoolsinfoboxsegment::Row;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const int r = m_ratio;
    auto check = [&](UINT id, const CString& text, int top) {
        auto box = std::make_unique<CButton>();
        box->Create(text, child | BS_AUTOCHECKBOX, Row(r, 4, top, 180, 18), this, id);
        m_controls.push_back(std::move(box));
    };
    auto button = [&](UINT id, const CString& text, int left, int top) {
        auto push = std::make_unique<CButton>();
        push->Create(text, child | BS_PUSHBUTTON, Row(r, left, top, 88, 22), this, id);
        m_controls.push_back(std::move(push));
    };
    auto edit = [&](UINT id, int left) {
        auto box = std::make_unique<CEdit>();
        box->Create(child | WS_BORDER | ES_CENTER, Row(r, left, 48, 60, 20), this, id);
        m_controls.push_back(std::move(box));
    };
    check(plimsor::kSegmentShowOutline, CV2DMLSupport::GetString(1167), 4);
    check(plimsor::kSegmentToleranceMode, CV2DMLSupport::GetString(1131), 24);
    auto slider = std::make_unique<CEXMultiSliderCtrl>();
    slider->Create(child, Row(r, 4, 72, 180, 28), this, plimsor::kSegmentSlider);
    slider->SetPreventCrossing(FALSE);
    slider->SetRange(-1024, 3071, FALSE);
    m_controls.push_back(std::move(slider));
    edit(plimsor::kSegmentLowEdit, 4);
    edit(plimsor::kSegmentHighEdit, 124);
    edit(plimsor::kSegmentSingleEdit, 64);
    button(plimsor::kSegmentApply, CV2DMLSupport::GetString(1169), 4, 104);
    check(plimsor::kSegmentConnectedOnly, CV2DMLSupport::GetString(1168), 130);
    button(plimsor::kSegmentReset, L"Reset", 4, 152);
    button(plimsor::kSegmentResetAll, L"Reset All", 96, 152);
    for (int i = 0; i < 3; ++i) {
        auto list = std::make_unique<CComboBox>();
        list->Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, Row(r, 4 + 62 * i, 180, 58, 120), this,
                     static_cast<UINT>(plimsor::kSegmentFirstList + i));
        m_controls.push_back(std::move(list));
    }
    if (CV2DGUIController* controller = vtoolsinfoboxsegment::Controller())
        controller->UpdatePanel(m_hWnd);
}

int CVToolsInfoBoxSegment::Update(CVSubject* subject, std::uint64_t packedId)
{
    (void)subject;
    (void)packedId;
    if (m_hWnd == nullptr)
        return 0;
    CV2DGUIController* controller = vtoolsinfoboxsegment::Controller();
    return controller != nullptr ? controller->UpdatePanel(m_hWnd) : 0;
}

BOOL CVToolsInfoBoxSegment::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    // Edits report when their text is committed, lists when a choice changes: neither is a
    // command of its own.
    const bool isEdit = id >= plimsor::kSegmentLowEdit && id <= plimsor::kSegmentSingleEdit;
    if (lParam != 0 && ((isEdit && code != EN_KILLFOCUS) || (id >= plimsor::kSegmentFirstList && id < plimsor::kSegmentFirstList + 3)))
        return CWnd::OnCommand(wParam, lParam);
    Forward(id);
    return TRUE;
}

void CVToolsInfoBoxSegment::Forward(UINT command)
{
    if (CV2DGUIController* controller = vtoolsinfoboxsegment::Controller())
        controller->OnCmd(m_hWnd, Get2DModuleInstance(), command);
}

// A grip that moves shows its values in the edits; when the drag ends they take effect.
LRESULT CVToolsInfoBoxSegment::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_EXMULTISLIDER_MOVED || message == WM_EXMULTISLIDER_DONE) {
        Forward(plimsor::kSegmentSlider);
        CV2DGUIController* controller = vtoolsinfoboxsegment::Controller();
        if (message == WM_EXMULTISLIDER_DONE && controller != nullptr)
            Forward(controller->GetPanelValue(25) != 0 ? plimsor::kSegmentSingleEdit : plimsor::kSegmentLowEdit);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CVToolsInfoBoxSegment::PostNcDestroy()
{
    delete this;
}
