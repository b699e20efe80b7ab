/*
 * Keeps, for one report page, separate lists of its grids, waves and diagnosis objects, and uses
 * them to refresh, lay out and draw the recording. The lists hold plain pointers beside the base
 * page's own object store, so the add and remove hooks have to keep both in step. A refresh of the
 * waves rebuilds the ten-second rows from the first wave that has data, while drawing passes the
 * page's overlay and ten-second modes on to each wave. Speed and the date and time formats come
 * from the display settings, which the report document supplies when there is one.
 */
#include "ecg/VyxREPage.h"

#include "ecg/DraskenUtil.h"
#include "ecg/VyxREDocument.h"
#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"

#include "gdi/TolvaskXmlIO.h"
#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Object.h"
#include "gdi/Tolvask_Text.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxGF.h"
#include "ecg/VyxREValueIds.h"
#include "utility/VyxXml.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(VyxREPage, Tolvask_Page)

namespace vyx_re_page {
constexpr float kRowTop = 20;  // mm below the grid's top where the first ten-second row lies
}  // namespace vyx_re_page

VyxREPage::VyxREPage(unsigned id, Tolvask_Document* document) : Tolvask_Page(id, document) {}

VyxREPage::VyxREPage(unsigned id, Gdiplus::Unit unit, float width, float height, Tolvask_Document* document)
    : Tolvask_Page(id, unit, width, height, document)
{
}

VyxREPage::~VyxREPage()
{
    // The objects are destroyed by the base page after this; the lists only refer to them.
    m_Grids.clear();
    m_Waves.clear();
    m_Diagnoses.clear();
    m_Rows.clear();
}

CString VyxREPage::GetClassNameW() const { return L"VyxREPage"; }

void VyxREPage::InitPage(int, int) {}

VyxREDocument* VyxREPage::GetDocument() const
{
    // Null when the page has no document or one of another class, so callers test the result
    // before use.
    return DYNAMIC_DOWNCAST(VyxREDocument, Tolvask_Page::GetDocument());
}

__VYX_RE_DISPLAY_INFO* VyxREPage::GetDisplayInfo()
{
    // Inside a report document the document's settings lead, so every page follows them.
    if (VyxREDocument* document = GetDocument())
        return &document->GetDisplayInfo();
    return &m_DisplayInfo;
}

int VyxREPage::IsDiagnosisValue(unsigned valueId)
{
    // Both ends count, so the diagnosis ids must stay one unbroken run in which no other value id
    // lies.
    return valueId >= VYX_RE_VALUE_DIAGNOSIS && valueId <= VYX_RE_VALUE_BOTH_LISTS ? 1 : 0;
}

void VyxREPage::RemoveREObject(std::vector<Tolvask_Object*>& list, Tolvask_Object* object)
{
    // Drops the pointer only and never deletes the object; an object that is not in the list is no
    // error.
    const auto it = std::find(list.begin(), list.end(), object);
    if (it != list.end())
        list.erase(it);
}

void VyxREPage::OnAddObject(Tolvask_Object* object)
{
    if (!object)
        return;
    // The value id is looked at only here, so an object must carry its diagnosis id before it is
    // added to be found by RefreshDiagnosis. The three tests are independent, and one object may
    // enter more than one list.
    if (IsDiagnosisValue(object->GetValueID()))
        m_Diagnoses.push_back(object);
    if (object->IsKindOf(RUNTIME_CLASS(VyxREOBJ_Grid)))
        m_Grids.push_back(object);
    if (object->IsKindOf(RUNTIME_CLASS(VyxREOBJ_Wave)))
        m_Waves.push_back(object);
}

void VyxREPage::OnRemoveObject(Tolvask_Object* object)
{
    RemoveREObject(m_Diagnoses, object);
    RemoveREObject(m_Grids, object);
    RemoveREObject(m_Waves, object);
    // A generated row can also be removed from outside RefreshWaveObj; left in this list, it would
    // be used there again after its removal.
    RemoveREObject(m_Rows, object);
}

void VyxREPage::OnRemoveObjectAll()
{
    m_Diagnoses.clear();
    m_Grids.clear();
    m_Waves.clear();
    // The generated rows go with every other object.
    m_Rows.clear();
}

int VyxREPage::Copy(Tolvask_Page* source)
{
    // A null source, one of another class or the page itself skips the report fields, but the base
    // copy still runs. The object lists are not assigned here, as they point to the source page's
    // objects.
    if (auto* page = DYNAMIC_DOWNCAST(VyxREPage, source); page && page != this) {
        m_DisplayInfo = page->m_DisplayInfo;
        m_nDiagnosisDispCount = page->m_nDiagnosisDispCount;
        m_nDiagnosisStartIndex = page->m_nDiagnosisStartIndex;
        m_bScale12d5 = page->m_bScale12d5;
        m_bScale50 = page->m_bScale50;
        m_fFullWaveLength = page->m_fFullWaveLength;
    }
    return Tolvask_Page::Copy(source);
}

int VyxREPage::GetValueOffset(unsigned valueId)
{
    return IsDiagnosisValue(valueId) ? m_nDiagnosisStartIndex : Tolvask_Page::GetValueOffset(valueId);
}

float VyxREPage::GetFullWaveLength(VYX_ECG_SPEED speed, Gdiplus::Unit unit, int zoom, int pixelsPerMM)
{
    // The length is in seconds: it becomes paper millimetres at the given speed, then the target
    // unit, then zoomed. Ten seconds at 25 mm/s give 250 mm before the last two steps.
    const double mm = DraskenUtil::DurationToMM(m_fFullWaveLength, speed);
    const float perMM = Tolvask_Util::ConvertUnit(1, Gdiplus::UnitMillimeter, unit, pixelsPerMM);
    return Tolvask_Util::ZoomValue(static_cast<float>(mm) * perMM, zoom);
}

void VyxREPage::RefreshDiagnosis(Tolvask_DataSource* source, int startIndex)
{
    // Stored before the loop, so that GetValueOffset already answers with the new start while the
    // objects take their values.
    m_nDiagnosisStartIndex = startIndex;
    for (Tolvask_Object* object : m_Diagnoses) {
        object->SetDataValue(source);
        object->SetModify(1);
    }
}

void VyxREPage::RefreshWaveObj()
{
    // The old rows go first, or they could be picked as the template and would raise the wave
    // count that limits the new rows. Each pointer leaves the lists before RemoveObject, since
    // that call may change them through OnRemoveObject.
    while (!m_Rows.empty()) {
        Tolvask_Object* row = m_Rows.back();
        m_Rows.pop_back();
        RemoveREObject(m_Waves, row);
        RemoveObject(row->GetObjectID());
    }
    VyxREOBJ_Wave* templ = nullptr;
    for (Tolvask_Object* object : m_Waves) {
        // The cast needs no check because OnAddObject lets only VyxREOBJ_Wave objects into
        // m_Waves.
        auto* wave = static_cast<VyxREOBJ_Wave*>(object);
        if (wave->GetWave()) {
            templ = wave;
            break;
        }
    }
    if (!templ)
        return;
    // Undoes the hiding of an earlier refresh, and so must come before the return for pages no
    // longer in ten-second mode.
    templ->SetVisible(1);
    if (!m_bTenSecond || !(m_fFullWaveLength > 10))
        return;
    // Whole tens of seconds only, and no more rows than the page has waves: 35 s on a page with 12
    // waves give 3 rows, with 2 waves 2. The checks above ensure at least 1, so the division below
    // is sound.
    const int rows = std::min(static_cast<int>(m_fFullWaveLength / 10), static_cast<int>(m_Waves.size()));
    const auto* grid = m_Grids.empty() ? nullptr : m_Grids.front();
    float pitch = 20;
    float top = templ->GetDesignPosY();
    if (grid) {
        // A grid 170 mm high with 3 rows gives a pitch of 50, putting the rows 20, 70 and 120 mm
        // below its top. Without a grid the rows start at the template's own height, 20 mm apart,
        // and the template stays visible.
        pitch = (grid->GetDesignHeight() - vyx_re_page::kRowTop) / static_cast<float>(rows);
        top = grid->GetDesignPosY() + vyx_re_page::kRowTop;
        templ->SetVisible(0);
    }
    for (int j = 0; j < rows; ++j) {
        auto row = std::make_unique<VyxREOBJ_Wave>(Gdiplus::UnitMillimeter, this);
        row->SetValueID(VYX_RE_VALUE_LEAD_WAVE);
        row->CopyRowTemplate(*templ);
        // The position selects which ten seconds the row shows, counted from 0.
        row->SetSegmentPosition(j);
        row->SetLeftSeparator(VYX_ECG_SEPARATOR_NONE);
        row->SetRightSeparator(VYX_ECG_SEPARATOR_NONE);
        row->SetDesignPos(templ->GetDesignPosX(), top + static_cast<float>(j) * pitch);
        // On failure the unique_ptr still owns the row and destroys it; only a row the page
        // accepted is released and listed.
        if (!AddObject(row.get()))
            continue;
        m_Rows.push_back(row.release());  // the page holds it now
    }
}

void VyxREPage::OnDrawBackground(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF page, int zoom,
                                 float pixelsPerMM)
{
    if (!m_bOverlay)
        Tolvask_Page::OnDrawBackground(graphics, clip, page, zoom, pixelsPerMM);
}

void VyxREPage::OnDrawObject(Tolvask_Object* object, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float dx,
                             float dy, int zoom)
{
    if (auto* wave = DYNAMIC_DOWNCAST(VyxREOBJ_Wave, object)) {
        // Set again at every draw, so a wave follows the page's current modes however and whenever
        // it was added.
        wave->EnableOverlayMode(m_bOverlay, Gdiplus::Color(m_nOverlayColor));
        wave->EnableTenSecondMode(m_bTenSecond);
    } else if (m_bOverlay) {
        // In overlay mode only the waves are drawn; labels, grids and the rest are left out, as is
        // the background.
        return;
    }
    Tolvask_Page::OnDrawObject(object, graphics, clip, dx, dy, zoom);
}

void VyxREPage::OnGDIPage_UpdateScale(float& scaleX, float&)
{
    const float seconds = m_bTenSecond ? 10.0f : std::max(10.0f, m_fFullWaveLength);
    const float width = Tolvask_Util::ConvertUnit(GetDesignSize().Width, GetDesignUnit(), Gdiplus::UnitMillimeter,
                                                  GetPixelPerMM());
    // Extra paper width in millimetres over a ten-second page at 25 mm/s. For 30 s this is 500; at
    // 12.5 mm/s 375 is taken off, leaving 125, which is 30 s at 12.5 (375 mm) less the 250 mm
    // already there. At 50 mm/s 750 is added, making 1250.
    float extra = (seconds - 10) * 25;
    // The speed-dependent widths follow the report document's speed; a page alone keeps 25 mm/s.
    if (VyxREDocument* document = GetDocument()) {
        const VYX_ECG_SPEED speed = document->GetDisplayInfo().nSpeed;
        if (speed == VYX_ECG_SPEED_12_5 && m_bScale12d5)
            extra -= 12.5f * seconds;
        else if (speed == VYX_ECG_SPEED_50 && m_bScale50)
            extra += 25 * seconds;
    }
    // A page without width leaves the caller's scale as it was, which also avoids a division by
    // zero.
    if (width > 0)
        scaleX = (width + extra) / width;
}

CString VyxREPage::GetDateString(const _bstr_t& value)
{
    CString text(static_cast<const wchar_t*>(value));
    const CString& format = GetDisplayInfo()->strDateFormat;
    if (format.IsEmpty())
        return text;
    CString digits = text;
    digits.Remove(L'-');
    // Text that does not parse as a date is returned unchanged, dashes included, rather than as an
    // empty field.
    const COleDateTime date = VyxGF::DateFromString(digits, 0);
    return date.GetStatus() == COleDateTime::valid ? date.Format(format) : text;
}

CString VyxREPage::GetTimeString(const _bstr_t& value)
{
    CString text(static_cast<const wchar_t*>(value));
    const CString& format = GetDisplayInfo()->strTimeFormat;
    if (format.IsEmpty())
        return text;
    CString digits = text;
    digits.Remove(L':');
    // The parser is given a full date and time, so a fixed day is put in front: 12:34:56 becomes
    // 19740205123456. A format with date fields would print that day.
    const COleDateTime time = VyxGF::DateFromString(L"19740205" + digits, 1);
    return time.GetStatus() == COleDateTime::valid ? time.Format(format) : text;
}

void VyxREPage::OnGDIOage_RefreshData(Tolvask_DataSource* source)
{
    if (!source)
        return;
    for (int i = 0; i < GetObjectCount(); ++i) {
        Tolvask_Object* object = GetObjectAt(i);
        const unsigned id = object->GetValueID();
        const bool date = id == 202 || id == 302;
        const bool time = id == 203 || id == 303;
        auto* text = dynamic_cast<Tolvask_Text*>(object);
        // Only text objects with one of these four ids are touched, and the source is asked for
        // nothing else.
        if (!text || (!date && !time))
            continue;
        const _bstr_t value = source->GetValue(id);
        text->SetText2(date ? GetDateString(value) : GetTimeString(value));
    }
}

int VyxREPage::ReadFromXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    // The attribute names must match those in WriteToXML, or a saved layout loses the setting when
    // it is read back.
    m_nDiagnosisDispCount = VyxGF::StringToInt(Attribute(xml, node, L"diag_count"));
    m_bMergedDiagnosis = VyxGF::StringToBool(Attribute(xml, node, L"diag_merge"));
    m_bScale12d5 = VyxGF::StringToBool(Attribute(xml, node, L"scale_12"));
    m_bScale50 = VyxGF::StringToBool(Attribute(xml, node, L"scale_50"));
    return Tolvask_Page::ReadFromXML(xml, node);
}

int VyxREPage::WriteToXML(VyxXml& xml, IXMLDOMNodePtr& node)
{
    using namespace tolvask_xml;
    WriteInt(xml, node, L"diag_count", m_nDiagnosisDispCount);
    WriteBool(xml, node, L"diag_merge", m_bMergedDiagnosis);
    WriteBool(xml, node, L"scale_12", m_bScale12d5);
    WriteBool(xml, node, L"scale_50", m_bScale50);
    return Tolvask_Page::WriteToXML(xml, node);
}
