#include "api/render2d/VParamAnnotate2D.h"

#include "api/annotation/AnnotationText.h"
#include "api/render2d/VTICManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVRelationEntity.h"
#include "api/render2d/VParam2D.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "Florvant/VConvertAnnotation.h"
#include "Wendril/EXResMngr.h"
#include "api/annotation/AnnotationParamIds.h"
#include "base/PtrArray.h"
#include "api/config/OptionIds.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

namespace vparamannotate2d {

// One element of an annotation text with its closing "\" (its code and what follows up to
// the next backslash); empty when there is none. The shutter record counts only in a text
// longer than 27 characters.
CString RecordOf(const CString& text, LPCWSTR marker)
{
    const int at = text.Find(marker);
    if (at < 0)
        return CString();
    const int next = text.Find(L'\\', at + 1);
    return (next < 0 ? text.Mid(at + 1) : text.Mid(at + 1, next - at - 1)) + L"\\";
}

template <typename T>
ANNOTATE_BASIC* CopyPlain(const ANNOTATE_BASIC* source, ANNOTATE_BASIC* target, bool create)
{
    T* to = create ? new T : static_cast<T*>(target);
    *to = *static_cast<const T*>(source);
    return to;
}

ANNOTATE_BASIC* CopyTextObject(const ANNOTATE_BASIC* source, ANNOTATE_BASIC* target, bool create)
{
    const auto* from = static_cast<const ANNOTATE_TEXT_OBJECT*>(source);
    auto* to = create ? new ANNOTATE_TEXT_OBJECT : static_cast<ANNOTATE_TEXT_OBJECT*>(target);
    to->hasBox = from->hasBox;
    if (from->hasBox != 0) {
        to->p0 = from->p0;
        to->p1 = from->p1;
    }
    to->boxFromPresentationState = from->boxFromPresentationState;
    to->text = from->text;
    to->justification = from->justification;
    to->hasAnchor = from->hasAnchor;
    if (from->hasAnchor != 0) {
        to->anchorVisible = from->anchorVisible;
        to->p2 = from->p2;
    }
    return to;
}

ANNOTATE_BASIC* CopyMeasureCurve(const ANNOTATE_BASIC* source, ANNOTATE_BASIC* target, bool create, bool deep)
{
    const auto* from = static_cast<const ANNOTATE_MEASURE_CURVE*>(source);
    auto* to = create ? new ANNOTATE_MEASURE_CURVE : static_cast<ANNOTATE_MEASURE_CURVE*>(target);
    to->curve = from->curve;
    to->curveState = from->curveState;
    to->furtherValue = from->furtherValue;
    to->labels.clear();
    for (const auto& label : from->labels)
        to->labels.push_back(deep ? std::make_shared<AnnotatePoint>(*label) : label);
    return to;
}

// The copied record, or null for a kind without a 2D record (graphic objects apart).
ANNOTATE_BASIC* CopyRecord(int kind, const ANNOTATE_BASIC* s, ANNOTATE_BASIC* t, bool create, bool deep)
{
    using namespace annotatekind;
    switch (kind) {
    case kTextBox:
        return CopyPlain<ANNOTATE_ANNOTATION>(s, t, create);
    case kMemo:
        return CopyPlain<ANNOTATE_MEMO>(s, t, create);
    case kMarking:
        return CopyPlain<ANNOTATE_MARKING>(s, t, create);
    case kArrow:
    case kStraightArrow:
    case kLine:
    case kProfile:
        // One copy for the two-point kinds: points and status.
        if (kind == kLine)
            return CopyPlain<ANNOTATE_ANNOTATION_LINE>(s, t, create);
        if (kind == kProfile)
            return CopyPlain<ANNOTATE_MEASURE_PROFILE>(s, t, create);
        return CopyPlain<ANNOTATE_ANNOTATION_ARROW>(s, t, create);
    case kMeasureLine:
    case kMeasureLine2: {
        auto* to = static_cast<ANNOTATE_MEASURE_LINE*>(CopyPlain<ANNOTATE_MEASURE_LINE>(s, t, create));
        to->furtherValue = 0;
        return to;
    }
    case kAngle:
        return CopyPlain<ANNOTATE_MEASURE_ANGLE>(s, t, create);
    case kCurve:
        return CopyMeasureCurve(s, t, create, deep);
    case kAreaRectangle:
        return CopyPlain<ANNOTATE_MEASURE_AREA_RECTANGLE>(s, t, create);
    case kAreaEllipse:
        return CopyPlain<ANNOTATE_MEASURE_AREA_ELLIPSE>(s, t, create);
    case kAreaFreehand:
        return CopyPlain<ANNOTATE_MEASURE_AREA_FREEHAND>(s, t, create);
    case kTextObject:
        return CopyTextObject(s, t, create);
    case kCobb:
        return CopyPlain<ANNOTATE_MEASURE_COBB_ANGLE>(s, t, create);
    case kSpineCobb:
        return CopyPlain<ANNOTATE_MEASURE_SPINE_COBB_ANGLE>(s, t, create);
    case kPelvicIncidence:
        return CopyPlain<ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE>(s, t, create);
    case kCenterLine:
        return CopyPlain<ANNOTATE_MEASURE_CENTER_LINE>(s, t, create);
    case kLimbLD:
        return CopyPlain<ANNOTATE_MEASURE_LIMB_LD>(s, t, create);
    case kParallelLine:
        return CopyPlain<ANNOTATE_MEASURE_PARALLEL_LINE>(s, t, create);
    case kAcetabular:
        return CopyPlain<ANNOTATE_MEASURE_ACETABULAR_ANGLE>(s, t, create);
    case kCTRatio:
        return CopyPlain<ANNOTATE_MEASURE_CT_RATIO>(s, t, create);
    case kCTRatio2:
        return CopyPlain<ANNOTATE_MEASURE_CT_RATIO2>(s, t, create);
    case kRatio:
        return CopyPlain<ANNOTATE_MEASURE_RATIO>(s, t, create);
    case kCenterLineAngle:
        return CopyPlain<ANNOTATE_MEASURE_CENTER_LINE_ANGLE>(s, t, create);
    case kSpineBalance:
        return CopyPlain<ANNOTATE_MEASURE_SPINE_BALANCE>(s, t, create);
    case kMultipleCobb:
        return CopyPlain<ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE>(s, t, create);
    case kMultipleCircle:
        return CopyPlain<ANNOTATE_MULTIPLE_CIRCLE>(s, t, create);
    case kAnnotationCurve:
        return CopyPlain<ANNOTATE_ANNOTATION_CURVE>(s, t, create);
    case kAreaCircle:
        return CopyPlain<ANNOTATE_MEASURE_AREA_CIRCLE>(s, t, create);
    case kTable:
        return CopyPlain<ANNOTATE_MEASURE_TABLE>(s, t, create);
    default:
        return nullptr;
    }
}

ANNOTATE_BASIC* CopyShape(int type, const ANNOTATE_BASIC* s, ANNOTATE_BASIC* t, bool create)
{
    switch (type) {
    case 1:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_POINT>(s, t, create);
    case 2:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_POLYLINE>(s, t, create);
    case 3:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED>(s, t, create);
    case 4:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_CIRCLE>(s, t, create);
    case 5:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_ELLIPSE>(s, t, create);
    case 6:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_RECTANGLE>(s, t, create);
    case 7:
        return CopyPlain<ANNOTATE_GRAPHIC_OBJECT_FREEHAND>(s, t, create);
    default:
        return nullptr;
    }
}

// Copies a stored element out into the caller's; a caller's record of another kind is
// replaced rather than written over as the wrong type.
int CopyOut(const ANNOTATE_INFO* from, ANNOTATE_INFO* to, int deep)
{
    auto sameType = [](const ANNOTATE_BASIC* a, const ANNOTATE_BASIC* b) {
        return a != nullptr && b != nullptr && typeid(*a) == typeid(*b);
    };
    if (to->record != nullptr && !sameType(to->record, from->record))
        CVParamAnnotate2D::ReleaseRecord(to);
    const auto* shapeFrom = dynamic_cast<const ANNOTATE_GRAPHIC_OBJECT*>(from->record);
    if (auto* shapeTo = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(to->record);
        shapeTo != nullptr && shapeTo->shape != nullptr && !sameType(shapeTo->shape, shapeFrom->shape)) {
        delete shapeTo->shape;
        shapeTo->shape = nullptr;
    }
    return CVParamAnnotate2D::AssignAnnotateInfo(from, to, deep, to->record == nullptr ? 1 : 0);
}

} // namespace vparamannotate2d

CVParamAnnotate2D::CVParamAnnotate2D(CVParam2D* owner) : m_owner(owner)
{
    // Heads and ticks are drawn at the resource manager's zoom on ordinary monitors.
    if (const auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary))
        if (resources->GetZoom() > 0.0F)
            m_zoomRatio = resources->GetZoom();
}

CVParamAnnotate2D::~CVParamAnnotate2D() = default;

void CVParamAnnotate2D::InitPropertyValue(ANNOTATE_INFO* element)
{
    if (element == nullptr)
        return;
    constexpr int white = 0xFFFFFF;
    const int valid = element->property.valid;
    _ANNOTATE_PROPERTY& p = element->property;
    p.line = {1, 255 | (255 << 8) | (80 << 16), 1, 1, 0, 0, 0};
    p.fill = {1, 1, white, 1};
    p.font.applicable = 1;
    p.font.colour = white;
    p.font.colourSet = 1;
    p.font.size = 9;
    p.font.faceName = L"Tahoma";
    p.font.bold = 0;
    p.font.italic = 0;
    p.textBox = {1, 0, 1, white, 1, white, 1};
    p.valid = valid;
}

int CVParamAnnotate2D::AssignGraphicObjInfo(const ANNOTATE_GRAPHIC_OBJECT* source, ANNOTATE_GRAPHIC_OBJECT* target,
                                            int createShape)
{
    if (source == nullptr || target == nullptr)
        return 0;
    target->graphicType = source->graphicType;
    target->filled = source->filled;
    if (source->shape == nullptr || (createShape == 0 && target->shape == nullptr))
        return source->graphicType >= 1 && source->graphicType <= 7 ? 2 : 0;
    ANNOTATE_BASIC* shape = vparamannotate2d::CopyShape(source->graphicType, source->shape,
                                                        createShape != 0 ? nullptr : target->shape, createShape != 0);
    if (shape == nullptr)
        return 0;
    target->shape = shape;
    return 2;
}

int CVParamAnnotate2D::AssignAnnotateInfo(const ANNOTATE_INFO* source, ANNOTATE_INFO* target, int deepCopy,
                                          int createRecord)
{
    if (source == nullptr || target == nullptr || source->record == nullptr)
        return 0;
    target->id = source->id;
    target->kind = source->kind;
    target->ownerIdLow = source->ownerIdLow;
    target->ownerIdHigh = source->ownerIdHigh;
    target->frameIndex = source->frameIndex;
    if (createRecord == 0 && target->record == nullptr)
        return 0;
    if (source->kind == annotatekind::kGraphic) {
        auto* graphic =
            createRecord != 0 ? new ANNOTATE_GRAPHIC_OBJECT : static_cast<ANNOTATE_GRAPHIC_OBJECT*>(target->record);
        AssignGraphicObjInfo(static_cast<const ANNOTATE_GRAPHIC_OBJECT*>(source->record), graphic, createRecord);
        target->record = graphic;
    } else {
        ANNOTATE_BASIC* record =
            vparamannotate2d::CopyRecord(source->kind, source->record, createRecord != 0 ? nullptr : target->record,
                                         createRecord != 0, deepCopy != 0);
        if (record == nullptr)
            return 0;
        target->record = record;
    }
    target->property = source->property;
    target->note1 = source->note1;
    target->note2 = source->note2;
    return 2;
}

void CVParamAnnotate2D::ReleaseRecord(ANNOTATE_INFO* element)
{
    if (element == nullptr)
        return;
    if (auto* graphic = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(element->record)) {
        delete graphic->shape;
        graphic->shape = nullptr;
    }
    delete element->record;
    element->record = nullptr;
}

void CVParamAnnotate2D::TakeMadeRecord(ANNOTATE_INFO* target, ANNOTATE_INFO* made)
{
    if (target == nullptr || made == nullptr) {
        ReleaseElement(made);
        return;
    }
    ReleaseRecord(target);
    target->kind = made->kind;
    target->record = std::exchange(made->record, nullptr);
    target->property = made->property;
    ReleaseElement(made);
}

void CVParamAnnotate2D::ReleaseElement(ANNOTATE_INFO* element)
{
    ReleaseRecord(element);
    delete element;
}

void AnnotateElementDeleter::operator()(ANNOTATE_INFO* element) const
{
    CVParamAnnotate2D::ReleaseElement(element);
}

OwnedAnnotateElement NewAnnotateElement()
{
    return OwnedAnnotateElement(new ANNOTATE_INFO());
}

void CVParamAnnotate2D::DestoryArray()
{
    m_elements.clear();
}

ANNOTATE_INFO* CVParamAnnotate2D::GetAt(int position) const
{
    return position >= 0 && position < GetCount() ? m_elements[static_cast<size_t>(position)].get() : nullptr;
}

void CVParamAnnotate2D::AddElement(ANNOTATE_INFO* element)
{
    if (element != nullptr)
        m_elements.emplace_back(element);
}

int CVParamAnnotate2D::LastNumber() const
{
    return m_elements.empty() ? -1 : m_elements.back()->id;
}

ANNOTATE_INFO* CVParamAnnotate2D::FindElement(int id, int kind, int frame, bool anyFrame) const
{
    const auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const OwnedAnnotateElement& e) {
        return e->id == id && (kind == -1 || e->kind == kind) && (anyFrame || e->frameIndex == frame);
    });
    return it != m_elements.end() ? it->get() : nullptr;
}

int CVParamAnnotate2D::RemoveFirstOf(std::vector<OwnedAnnotateElement>& elements, int id)
{
    const auto it =
        std::find_if(elements.begin(), elements.end(), [&](const OwnedAnnotateElement& e) { return e->id == id; });
    if (it == elements.end())
        return 0;
    elements.erase(it);
    return 1;
}

int CVParamAnnotate2D::GetParam(std::uint64_t id, void* value, void* extra)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value == nullptr)
        return 0;
    const int frame = extra != nullptr ? *static_cast<const int*>(extra) : 0;
    switch (param) {
    case corbant::kAnnotate2DElement: {
        auto* asked = static_cast<ANNOTATE_INFO*>(value);
        const ANNOTATE_INFO* found =
            FindElement(asked->id, asked->kind, frame, Option(corbant::kOptionShowAllAnnotations) != 0);
        return found != nullptr ? vparamannotate2d::CopyOut(found, asked, 1) : 0;
    }
    case corbant::kAnnotate2DLastId:
        *static_cast<int*>(value) = m_lastId;
        return 2;
    case corbant::kAnnotate2DCount:
        *static_cast<int*>(value) = GetCount();
        return 2;
    case corbant::kAnnotate2DElementAt: {
        auto* out = static_cast<ANNOTATE_INFO*>(value);
        const ANNOTATE_INFO* element = GetAt(out->id);
        if (element == nullptr || (element->frameIndex != frame && Option(corbant::kOptionShowAllAnnotations) == 0))
            return 0;
        return vparamannotate2d::CopyOut(element, out, 0);
    }
    case corbant::kAnnotate2DToolValue:
        *static_cast<int*>(value) = m_toolValue;
        return 2;
    case corbant::kAnnotate2DTorsiometerTemplate:
        static_cast<void**>(value)[1] = &m_templatePoints;
        return 2;
    default:
        return CVParameter::GetParam(id, value, extra);
    }
}

int CVParamAnnotate2D::SetParam(std::uint64_t id, void* value, void* extra)
{
    int answer = 2;
    {
        std::lock_guard<CVParamAnnotate2D> lock(*this);
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kAnnotate2DElement: {
            const auto* given = static_cast<const ANNOTATE_INFO*>(value);
            OwnedAnnotateElement copy = NewAnnotateElement();
            if (given == nullptr || AssignAnnotateInfo(given, copy.get(), 1, 1) != 2)
                return 0;
            m_lastId = given->id;
            const auto it =
                given->id == -1
                    ? m_elements.end()
                    : std::find_if(m_elements.begin(), m_elements.end(), [&](const OwnedAnnotateElement& e) {
                          return e->id == given->id && e->frameIndex == given->frameIndex;
                      });
            if (it != m_elements.end()) {
                *it = std::move(copy);
            } else {
                if (copy->id == -1)
                    copy->id = GetCount();
                m_elements.push_back(std::move(copy));
            }
            // A drawn element is the instance's annotation from now on.
            m_prepared = true;
            break;
        }
        case corbant::kAnnotate2DRemove:
            if (value != nullptr && RemoveFirstOf(m_elements, *static_cast<const int*>(value)) != 0)
                m_prepared = true;
            return 0;
        case corbant::kAnnotate2DClear:
        case corbant::kAnnotateDeleteAllInImage:
            DestoryArray();
            m_prepared = true;
            break;
        case corbant::kAnnotate2DToolValue:
            if (value == nullptr)
                return 0;
            m_toolValue = *static_cast<const int*>(value);
            break;
        case corbant::kAnnotate2DRemoveList: {
            const auto* ids = static_cast<const CPtrArray*>(value);
            for (INT_PTR i = 0; ids != nullptr && i < ids->GetSize(); ++i)
                if (const auto* number = static_cast<const int*>(ids->GetAt(i));
                    number != nullptr && RemoveFirstOf(m_elements, *number) != 0)
                    m_prepared = true;
            return 0;
        }
        case corbant::kAnnotateDeleteSelected:
        case corbant::kAnnotateCopy:
        case corbant::kAnnotateResync:
        case corbant::kAnnotateProperties:
        case corbant::kAnnotateImageMarker:
        case corbant::kAnnotateShowCurve:
        case corbant::kAnnotateExportCSV:
        case corbant::kAnnotateAreaMenuFirst:
            break;
        default:
            return CVParameter::SetParam(id, value, extra);
        }
    }
    Notify(id);
    return answer;
}

int CVParamAnnotate2D::Reset(int /*flag*/)
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    DestoryArray();
    m_keptRecords.clear();
    m_prepared = false;
    m_lastId = -1;
    m_toolValue = 0;
    m_imageWidth = 0;
    m_imageHeight = 0;
    return 2;
}

int CVParamAnnotate2D::Refresh()
{
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    DestoryArray();
    return 2;
}

IVParameter* CVParamAnnotate2D::Duplicate()
{
    return new CVParamAnnotate2D(nullptr);
}

int CVParamAnnotate2D::OwnerInt(unsigned int id, int fallback)
{
    int value = fallback;
    if (m_owner == nullptr || m_owner->GetParam(CVParamIDGen::GenID(CString(), id), &value, nullptr) != 2)
        return fallback;
    return value;
}

CVDataInstanceInfo* CVParamAnnotate2D::ShownInstance(CVDataUnit** unitOut)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVComposite* root = m_owner != nullptr ? m_owner->GetRoot() : nullptr;
    if (relations == nullptr || root == nullptr || m_owner->GetComponentID() < 0)
        return nullptr;
    const int relation = relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root));
    auto* unit = relation != -1 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
    if (unitOut != nullptr)
        *unitOut = unit;
    return unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(m_owner->GetComponentID())) : nullptr;
}

int CVParamAnnotate2D::UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* /*frame*/)
{
    if (instance == nullptr)
        return 0;
    const int burning = Option(corbant::kOptionSaveAnnotationText);
    const int current = GetMultiFrameIndex();
    const int perFrame = IsMultiAnnoMode(instance);
    std::lock_guard<CVParamAnnotate2D> lock(*this);
    // Before it holds the instance's annotations, writing would empty the instance's text.
    if (!m_prepared)
        return 2;
    const CString old = instance->GetAnnotation();
    CString text;
    // Without the writer's services the elements cannot be written: the old text stays.
    if (ConvertAnnotation2CLOBData(text, burning) == 0 && !m_elements.empty())
        return 0;
    const CString shutter = old.GetLength() > 27 ? vparamannotate2d::RecordOf(old, L"\\SD") : CString();
    if (perFrame == 0) {
        if (burning != 0)
            CVConvertAnnotation().ConvertCLOBDataforBurning(text);
        instance->SetOldAnnotation(text);
        AddKeptRecords(instance, text, false);
        if (!shutter.IsEmpty())
            instance->AddOldAnnotation(shutter);
        return 2;
    }
    CVDataFrameInfo* shown = instance->GetFrameInfo(current);
    if (shown == nullptr)
        return 0;
    shown->SetFrameAnnotation(text);
    instance->SetOldAnnotation(CString());
    CVConvertAnnotation converter;
    CString frameList;
    for (int index = 0; index < instance->GetFrameCount(); ++index) {
        CVDataFrameInfo* frame = instance->GetFrameInfo(index);
        CString copy = frame != nullptr ? frame->GetFrameAnnotation() : CString();
        if (burning != 0)
            converter.ConvertCLOBDataforBurning(copy);
        if (copy.IsEmpty())
            continue;
        if (instance->GetAnnotation().IsEmpty())
            instance->SetOldAnnotation(copy);
        else
            instance->AddOldAnnotation3(copy);
        if (burning != 0)
            for (int entry = CVAnnotationText::ReadInt(copy.Left(std::max(0, copy.Find(L'\\')))); entry > 0; --entry)
                frameList.AppendFormat(L"%4d", index);
    }
    // The frames' texts still hold the kept records of the other frames: only those no frame
    // holds go back, once, with the whole image.
    AddKeptRecords(instance, instance->GetAnnotation(), true);
    if (!shutter.IsEmpty()) {
        instance->AddOldAnnotation(shutter);
        if (burning != 0)
            frameList += L"   0";
    }
    if (burning != 0 && !frameList.IsEmpty())
        instance->AddOldAnnotation2(frameList + L"\\");
    return 2;
}

void CVParamAnnotate2D::AddKeptRecords(CVDataInstanceInfo* instance, const CString& written, bool missingOnly) const
{
    for (const CString& kept : m_keptRecords) {
        // A palette only while the view writes none of its own.
        if (kept.Left(2) == L"PS" && written.Find(L"\\PS") >= 0)
            continue;
        if (missingOnly && instance->GetAnnotation().Find(L"\\" + kept) >= 0)
            continue;
        instance->AddOldAnnotation(kept);
    }
}

int CVParamAnnotate2D::AddTICInfo(const ANNOTATE_INFO* element)
{
    if (m_owner == nullptr)
        return 1;
    CVView* view = ShownView();
    CVDataUnit* unit = nullptr;
    CVDataInstanceInfo* instance = ShownInstance(&unit);
    if (view == nullptr || unit == nullptr)
        return 0;
    CString name;
    view->GetFUName(name);
    // Only a 2D view's image has the keys the curve manager groups and deletes its entries by.
    if (name == L"2D" && instance == nullptr)
        return 0;
    auto* manager = GetViewerObject<CVTICManager>(corbant::kViewerTICManager);
    if (manager == nullptr || element == nullptr || element->record == nullptr)
        return 1;
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = element->kind;
    entry->regionNumber = element->id;
    if (name == L"2D") {
        entry->instanceKey = instance->GetInstanceKey();
        if (const CVDataSeriesInfo* series = instance->GetParentSeries())
            entry->seriesKey = series->GetSeriesKey();
        if (const CVDataStudyInfo* study = instance->Identity().GetParentStudy())
            entry->studyKey = study->GetStudyKey();
        const CString combination = unit->GenerateSelecteCombineUID();
        entry->ticKey = combination.IsEmpty() ? entry->studyKey : combination;
    }
    if (element->kind == annotatekind::kAreaRectangle || element->kind == annotatekind::kAreaEllipse) {
        const auto* area = static_cast<const ANNOTATE_MEASURE_AREA_RECTANGLE*>(element->record);
        entry->firstCorner = {area->c0.x, area->c0.y, area->c0.z, area->c0.w};
        entry->secondCorner = {area->c1.x, area->c1.y, area->c1.z, area->c1.w};
    } else if (element->kind == annotatekind::kAreaFreehand) {
        const auto* area = static_cast<const ANNOTATE_MEASURE_AREA_FREEHAND*>(element->record);
        for (int i = 0; i < area->outline.GetNumPoint(); ++i) {
            const AnnotatePoint point = area->outline.GetPointAt(i);
            entry->outline.push_back({point.x, point.y});
        }
    }
    manager->AddTICInfo(std::move(entry), 0);
    return 1;
}
