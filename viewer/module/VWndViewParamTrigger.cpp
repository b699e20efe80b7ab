/*
 * Receives the editor model's notices and writes the panel's settings into one of the model's
 * image boxes. The packed overload only splits its id and calls the other one, which stores the
 * property text for codes 1009 and 1012 and the layout for 10000.
 */
#include "viewer/module/VWndViewParamTrigger.h"

#include "api/render2d/VWndViewParam.h"
#include "viewer/protocol/HPUIRecords.h"
#include "viewer/protocol/VHPUIParam.h"

namespace vwndviewparamtrigger {

// The box at the model's current display-set position: the selected box, found by its key.
_HPUIIBINFO* CurrentDisplaySetBox(const CVHPUIParam& model)
{
    const int key = model.GetSelectedDisplaySet();
    const _HPUIIBINFO* selected = model.GetSelectedImageBox();
    // Steps through the boxes under the key until the selected one turns up; a null box ends the
    // search. A negative key or no selection skips it and gives null.
    for (int n = 0; key >= 0 && selected != nullptr; ++n) {
        _HPUIIBINFO* box = model.GetImageBoxByDisplaySet(key, n);
        if (box == nullptr || box == selected)
            return box;
    }
    return nullptr;
}

} // namespace vwndviewparamtrigger

int CVWndViewParamTrigger::Update(CVSubject* subject, std::uint64_t packedId)
{
    // 0x1000003F1 splits into code 1009 and extra 1, which is then ignored.
    return Update(subject, static_cast<unsigned int>(packedId & 0xFFFFFFFFu), static_cast<unsigned int>(packedId >> 32));
}

int CVWndViewParamTrigger::Update(CVSubject* subject, unsigned int code, unsigned int extra)
{
    auto* model = dynamic_cast<CVHPUIParam*>(subject);
    if (extra != 0 || model == nullptr)
        return 1;
    if (code == kSelectionChanging || code == kCellLayoutWanted) {
        if (m_panel == nullptr)
            return 1;
        CString property;
        m_panel->ApplyViewParam(&property);
        _HPUIIBINFO* box = code == kSelectionChanging ? model->GetSelectedImageBox()
                                                      : vwndviewparamtrigger::CurrentDisplaySetBox(*model);
        // A box without a view type, or an empty panel text, leaves the stored property as it was.
        if (box != nullptr && !box->ViewType.IsEmpty() && !property.IsEmpty())
            box->FUProperty = property;
    } else if (code == kPanelShown) {
        _HPUIIBINFO* box = vwndviewparamtrigger::CurrentDisplaySetBox(*model);
        if (box == nullptr || m_panel == nullptr)
            return 1;
        const CSize layout = m_panel->GetLayout();
        box->ImageColumns = layout.cx;
        box->ImageRows = layout.cy;
        // Sent after both counts are stored, so observers find the new layout.
        model->Notify(kLayoutTaken);
    }
    return 1;
}
