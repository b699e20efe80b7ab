/*
 * Builds the graph from its components and keeps a row of edit fields below it in step with the
 * selected line. Parameter changes arrive in Update, which creates or refreshes the row, and Enter
 * goes the other way through ApplyNumericRow, which writes the line back to the volume object.
 * Both directions look up the volume object and the current transfer function afresh on each call.
 * The last shown thresholds and opacity are remembered only to tell whether an edit changed
 * something.
 */
#include "otf/OTFView.h"

#include "otf/VUIOTFAddButton.h"
#include "otf/VUIOTFColor.h"
#include "otf/VUIOTFDelButton.h"
#include "otf/VUIOTFLineSet.h"
#include "otf/VUIOTFPreset.h"
#include "otf/VUIOTFSelectButton.h"
#include "otf/VUIOTFShade.h"
#include "otf/VUIOTFTool.h"
#include "view3d/VUIDensityHistogram.h"
#include "view3d/VUISpectrum.h"

#include "Gorvane/GorvaneEntry.h"
#include "Wendril/EXMaskEdit.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"
#include "api/framework/VOTFInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdio>

namespace otfview {

constexpr UINT kEditTheme = 904000011;
constexpr UINT kLabelTheme = 912000011;
constexpr int kRowHeight = 16;
// The range a threshold field takes: below air's values up to the highest unsigned sample.
constexpr int kLowestThreshold = -5000;
constexpr int kHighestThreshold = 65535;

// The parameter changes after which the texts of the numeric row are read again. Update handles 11
// and 10417 apart from these, since they create the row.
bool IsRefreshId(unsigned int id)
{
    static const unsigned int ids[] = {10202, 10206, 10209, 10210, 10213, 10217, 10218, 10227, 10228, 10230, 10232};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

CString FieldText(CEXMaskEdit* field)
{
    CString text;
    if (field != nullptr && ::IsWindow(field->GetSafeHwnd()))
        field->GetWindowText(text);
    return text;
}

// Gives 0 for a missing field and for text that does not start with a number, because value then
// keeps its initial 0.
int FieldInt(CEXMaskEdit* field)
{
    int value = 0;
    std::swscanf(FieldText(field).GetString(), L"%d", &value);
    return value;
}

} // namespace otfview

CVOTFView::CVOTFView(const CString& ownerName, CVWndFUToolBase* toolPanel, CWnd* parent) : m_parentWindow(parent)
{
    CString name;
    name.Format(L"%s.%s", ownerName.GetString(), L"OTF");
    m_fuName = name;
    m_stateName = name;
    // No relation yet: until one is set here or through SetDataRelationID, GetViewParamSet answers
    // null and the row stays unfilled.
    IVRelationEntity::SetRelationID(-1);
    m_select = new CVUIOTFSelectButton(toolPanel);
    m_tool = new CVUIOTFTool();
    m_add = new CVUIOTFAddButton();
    m_delete = new CVUIOTFDelButton();
    m_lineSet = new CVUIOTFLineSet();
    m_color = new CVUIOTFColor();
    m_spectrum = new CVUISpectrum();
    m_histogram = new CVUIDensityHistogram();
    // The preset and shade components are reachable only through the component list, the others
    // also through the members set above.
    CVUIComponent* const order[] = {m_select,
                                    m_tool,
                                    m_add,
                                    m_delete,
                                    m_lineSet,
                                    m_color,
                                    new CVUIOTFPreset(parent),
                                    new CVUIOTFShade(parent),
                                    m_spectrum,
                                    m_histogram};
    for (CVUIComponent* c : order) {
        c->SetPriority(0);
        AddComponent(c);
    }
}

// Defined here, where the field and label classes are complete; the header only declares them, and
// unique_ptr needs the whole type to delete.
CVOTFView::~CVOTFView()
{
    DestroyNumericRow();
}

IVParameter* CVOTFView::GetViewParamSet()
{
    IVRelationManager* relations = otfview::Relations();
    // A data relation of 0 or more wins over the graph's own relation.
    const int relation = m_dataRelation >= 0 ? m_dataRelation : GetRelationID();
    if (relations == nullptr || relation < 0)
        return nullptr;
    // The cast gives null when the relation's first data is not a data unit, so callers must
    // expect null at any time.
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0));
    return unit != nullptr ? unit->GetVolumeObject() : nullptr;
}

// Goes through the root of the component tree, so a component needs no pointer to the view or to
// the volume object.
IVParameter* CVOTFView::FindParamSet(CVComposite* component)
{
    auto* view = component != nullptr ? dynamic_cast<CVOTFView*>(component->GetRoot()) : nullptr;
    return view != nullptr ? view->GetViewParamSet() : nullptr;
}

int CVOTFView::ReadSetInt(IVParameter* params, unsigned int id, int fallback)
{
    int value = fallback;
    // An answer below 2 counts as not answered, and whatever the call may have left in value is
    // dropped.
    if (params == nullptr || params->GetParam(CVParamIDGen::GenID(CString(), id), &value, nullptr) < 2)
        return fallback;
    return value;
}

// Reads which transfer function is current and packs that number into the id. An id should
// therefore not be kept across a change of the set kind, as it would still name the former
// function. With null params the kind is 0.
std::uint64_t CVOTFView::CurrentId(IVParameter* params, unsigned int id)
{
    return CVParamIDGen::GenID(CString(), 0, id, ReadSetInt(params, corbant::kOTFSetKind, 0));
}

CRect CVOTFView::GraphRect(CVComposite* component)
{
    auto* root = component != nullptr ? dynamic_cast<CVUIComponent*>(component->GetRoot()) : nullptr;
    return root != nullptr ? root->GetPosition() : CRect();
}

CVWnd* CVOTFView::GetViewWindow(int /*ignored*/)
{
    IVRelationManager* relations = otfview::Relations();
    return relations != nullptr ? relations->GetWnd(this, 0) : nullptr;
}

// Selects on the left button, then offers the press to the components in turn. An answer of 1 or
// more asks for a redraw, and 2 or more also ends the round, so later components do not see the
// press. For answers 0, 1, 2 the result is 2 after one redraw.
int CVOTFView::StartDragging(unsigned int flags, POINT* point)
{
    m_dragging = 1;
    if ((flags & MK_LBUTTON) != 0)
        Select(point);
    int result = 0;
    bool acted = false;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIComponent* child = GetUIComponent(i);
        const int answer = child != nullptr ? child->StartDragging(flags, point) : 0;
        if (answer != 0)
            result = answer;
        // The redraw waits until the loop is over, so several acting components cause one redraw.
        acted = acted || answer >= 1;
        if (answer >= 2)
            break;
    }
    if (acted)
        ReDrawView(-1);
    return result;
}

int CVOTFView::EndDragging(unsigned int flags, POINT* point)
{
    CVView::EndDragging(flags, point);
    // Answers 2 whatever the base class returned.
    return 2;
}

// Handles the row first and then lets the base class pass the change on. The larger of the two
// answers is returned, so creating the row reports 2 even when the base reports less.
int CVOTFView::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (otfview::Relations() == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    int own = 0;
    if (id == 11 || id == 10417) {
        CreateNumericRow();
        own = 2;
    } else if (otfview::IsRefreshId(id)) {
        RefreshNumericRow();
    }
    const int base = CVView::Update(subject, packedId);
    // Redraws only when the row was handled here and the base answered below 2.
    if (own == 2 && base < 2)
        ReDrawView(-1);
    return std::max(own, base);
}

int CVOTFView::SetPosition(RECT* rect, int flag)
{
    const int result = CVView::SetPosition(rect, flag);
    if (flag != 0)
        ReDrawView(-1);
    // The fields get their place only when they are created, and CreateNumericRow leaves a living
    // row alone. The row must therefore be destroyed first to follow the new rectangle, and
    // refilled afterwards because new fields are empty.
    DestroyNumericRow();
    CreateNumericRow();
    RefreshNumericRow();
    return result;
}

// Passes a context menu command to the component it belongs to: 32774 and 32775 to the colour
// component, 32776 and 32781 to the line set. Other ids do nothing, yet the answer is 2 for them
// too.
int CVOTFView::ProcessCommand(UINT id)
{
    if (id == 32774 || id == 32775)
        m_color->ContextCommand(id);
    else if (id == 32776 || id == 32781)
        m_lineSet->ContextCommand(id);
    return 2;
}

CEXMaskEdit* CVOTFView::GetField(int index) const
{
    if (index >= 0 && index < 4)
        return m_thresholdFields[static_cast<std::size_t>(index)].get();
    return index == 4 ? m_opacityField.get() : nullptr;
}

// Creates labels and fields as children of the parent window, not of the view. Returns 2 when the
// row exists afterwards and 0 when there is no parent or the view has no width yet; a later call
// can then succeed.
int CVOTFView::CreateNumericRow()
{
    // The opacity field stands for the whole row, as it is created last.
    if (m_opacityField != nullptr && ::IsWindow(m_opacityField->GetSafeHwnd()))
        return 2;
    if (m_parentWindow == nullptr || m_position.Width() <= 0)
        return 0;
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI2(corbant::kGlobalResMngrOrdinary));
    ITheme* editTheme = resources != nullptr ? resources->GetTheme(otfview::kEditTheme) : nullptr;
    ITheme* labelTheme = resources != nullptr ? resources->GetTheme(otfview::kLabelTheme) : nullptr;
    // For a view 600 wide x0 is 146 - 45 = 101: the threshold label starts at 101, the fields at
    // 154, 197, 240 and 283, the opacity label at 329 and its field at 372.
    const int x0 = (m_position.Width() - 308) / 2 - 45;
    const int top = m_position.bottom - 20;
    const auto label = [&](std::unique_ptr<CEXStatic>& out, LPCWSTR text, int left, int right) {
        out = std::make_unique<CEXStatic>();
        out->Create(text, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER,
                    CRect(left, top, right, top + otfview::kRowHeight), m_parentWindow, 0xFFFF);
        // A missing theme is no error; the control keeps its default look.
        if (labelTheme != nullptr)
            out->SetTheme(labelTheme);
        out->TransparentBk(0);
        out->SetBkColor(0);
    };
    const auto field = [&](std::unique_ptr<CEXMaskEdit>& out, UINT type, int left) {
        out = std::make_unique<CEXMaskEdit>();
        out->CreateEdit(WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_CENTER, type,
                        CRect(left, top, left + 40, top + otfview::kRowHeight), m_parentWindow, 0);
        if (editTheme != nullptr)
            out->SetTheme(editTheme);
        out->SetNcBkColor(0);
    };
    label(m_thresholdLabel, L"Threshold", x0, x0 + 50);
    for (int k = 0; k < 4; ++k) {
        field(m_thresholdFields[static_cast<std::size_t>(k)], CEXMaskEdit::TYPE_INTEGER, x0 + 53 + 43 * k);
        m_thresholdFields[static_cast<std::size_t>(k)]->SetEditBox(otfview::kLowestThreshold,
                                                                   otfview::kHighestThreshold);
    }
    label(m_opacityLabel, L"Opacity", x0 + 228, x0 + 268);
    field(m_opacityField, CEXMaskEdit::TYPE_REAL, x0 + 271);
    m_opacityField->SetEditBox(0.0f, 1.0f);
    return 2;
}

void CVOTFView::DestroyNumericRow()
{
    for (auto& f : m_thresholdFields)
        f.reset();
    m_opacityField.reset();
    m_thresholdLabel.reset();
    m_opacityLabel.reset();
}

void CVOTFView::SetRowReadOnly(bool readOnly)
{
    for (int k = 0; k < 5; ++k)
        if (CEXMaskEdit* f = GetField(k); f != nullptr && ::IsWindow(f->GetSafeHwnd()))
            f->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// Fills the row from the selected line and remembers the shown values for ApplyNumericRow to
// compare with. Without a selected line the old texts stay but can no longer be edited.
int CVOTFView::RefreshNumericRow()
{
    IVParameter* params = GetViewParamSet();
    if (m_opacityField == nullptr || !::IsWindow(m_opacityField->GetSafeHwnd()) || params == nullptr)
        return 0;
    int selected = -1;
    params->GetParam(CurrentId(params, corbant::kOTFSelectedLine), &selected, nullptr);
    if (selected < 0) {
        SetRowReadOnly(true);
        return 2;
    }
    _OTFLINEINFO line;
    // The last argument carries the index of the line to read; the same index is used when the
    // line is written.
    params->GetParam(CurrentId(params, corbant::kOTFLine), &line, &selected);
    int shade = 1;
    params->GetParam(CurrentId(params, corbant::kOTFShadeMode), &shade, nullptr);
    // A line with fewer than four points leaves the remaining fields as they were; further points
    // are not shown.
    const int points = std::min(4, line.line.GetNumPoint());
    for (int k = 0; k < points; ++k) {
        // The cast cuts the fraction, so a point at 99.7 is shown and remembered as 99.
        m_thresholds[static_cast<std::size_t>(k)] = static_cast<int>(line.line.GetPointAt(k).x);
        CString text;
        text.Format(L"%d", m_thresholds[static_cast<std::size_t>(k)]);
        m_thresholdFields[static_cast<std::size_t>(k)]->SetWindowText(text);
        m_thresholdFields[static_cast<std::size_t>(k)]->SendMessage(EM_SETREADONLY, FALSE, 0);
    }
    // A line holds two opacities; the shade mode decides which one is shown here and written by
    // ApplyNumericRow.
    m_opacity = shade == 1 ? line.ShadedOpacity : line.UnShadedOpacity;
    CString text;
    text.Format(L"%.2lf", static_cast<double>(m_opacity));
    m_opacityField->SetWindowText(text);
    m_opacityField->SendMessage(EM_SETREADONLY, FALSE, 0);
    return 2;
}

bool CVOTFView::FocusInRow() const
{
    const HWND focus = ::GetFocus();
    for (int k = 0; k < 5; ++k)
        if (CEXMaskEdit* f = GetField(k); f != nullptr && focus != nullptr && f->GetSafeHwnd() == focus)
            return true;
    return false;
}

// Returns 0 when there is nothing to apply to: no row, no volume object, no selected line, or the
// focus outside the row. Otherwise returns 2, also when the values are unchanged and nothing is
// written.
int CVOTFView::ApplyNumericRow()
{
    IVParameter* params = GetViewParamSet();
    if (m_opacityField == nullptr || params == nullptr || !FocusInRow())
        return 0;
    int selected = -1;
    params->GetParam(CurrentId(params, corbant::kOTFSelectedLine), &selected, nullptr);
    if (selected < 0)
        return 0;
    int shade = 1;
    params->GetParam(CurrentId(params, corbant::kOTFShadeMode), &shade, nullptr);
    std::array<int, 4> t{};
    for (int k = 0; k < 4; ++k)
        t[static_cast<std::size_t>(k)] = otfview::FieldInt(GetField(k));
    float opacity = 0.0f;
    std::swscanf(otfview::FieldText(m_opacityField.get()).GetString(), L"%f", &opacity);
    if (opacity < 0.0f || opacity > 1.0f) {
        opacity = std::clamp(opacity, 0.0f, 1.0f);
        CString text;
        text.Format(L"%.2f", static_cast<double>(opacity));
        m_opacityField->SetWindowText(text);
    }
    // Runs from the right so that each threshold is compared with an already settled neighbour;
    // the highest one stays as typed. 100, 300, 200, 400 becomes 100, 199, 200, 400, and four
    // times 50 becomes 47, 48, 49, 50.
    for (int k = 2; k >= 0; --k)
        if (t[static_cast<std::size_t>(k)] >= t[static_cast<std::size_t>(k) + 1])
            t[static_cast<std::size_t>(k)] = t[static_cast<std::size_t>(k) + 1] - 1;
    for (int k = 0; k < 4; ++k) {
        CString text;
        text.Format(L"%d", t[static_cast<std::size_t>(k)]);
        GetField(k)->SetWindowText(text);
    }
    // Compared after clamping and ordering, so input that is corrected back to the remembered
    // values causes no write.
    if (t == m_thresholds && opacity == m_opacity)
        return 2;
    m_thresholds = t;
    m_opacity = opacity;
    _OTFLINEINFO line;
    // The line is read first so that its other settings survive; only the points and one opacity
    // are replaced below.
    params->GetParam(CurrentId(params, corbant::kOTFLine), &line, &selected);
    line.line.Reset();
    // The points form a trapezoid: zero at the outer thresholds and the full opacity between the
    // inner two.
    const float heights[4] = {0.0f, opacity, opacity, 0.0f};
    for (int k = 0; k < 4; ++k)
        line.line.AddPoint(t[static_cast<std::size_t>(k)], heights[k], 0.0);
    (shade == 1 ? line.ShadedOpacity : line.UnShadedOpacity) = opacity;
    params->SetParam(CurrentId(params, corbant::kOTFLine), &line, &selected);
    return 2;
}
