/*
 * Keeps a volume's 3D annotations in one owning list. GetParam and SetParam pass elements in and
 * out as copies made by AssignAnnotateInfo, so callers do not share a record with the list. Saving
 * turns each element into a two-letter code and a body through ElementBody; loading cuts the text
 * into records, which ReadRecord turns back into elements appended to the list. These two must
 * agree on codes, point counts and style groups. GetAt, AddElement and DestoryArray take no lock
 * themselves, so a caller that shares the object must hold it around them.
 */
#include "api/render3d/VParamAnnotate3D.h"

#include "api/annotation/AnnotateRecordMaking.h"
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include "api/annotation/AnnotationBlock.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace vparamannotate3d {

// A group that is not written gives an empty string, not colour 0, so its field stays blank
// between two bars and the fields after it keep their places.
CString ColourOrNothing(int written, int colour)
{
    CString text;
    if (written != 0)
        CVAnnotationText::ConvertColor2strValue(colour, text);
    return text;
}

// Saving and loading share this one set of tags, so a change here alters both what is written and
// what is looked for.
constexpr CVAnnotationBlock::Tags kBlock3D{5835, 60000, 60001, 5836};

// With create set, to is ignored and the new record belongs to whoever receives the pointer.
// Without it, to is cast unchecked and written over, so it must already be a Record; CopyOutSafely
// compares the types first for that reason.
template <typename Record>
ANNOTATE_BASIC* CopyRecord(const ANNOTATE_BASIC* from, ANNOTATE_BASIC* to, int create)
{
    Record* target = create != 0 ? new Record : static_cast<Record*>(to);
    *target = *static_cast<const Record*>(from);
    return target;
}

// A caller's record of another kind is replaced rather than written over as the wrong type.
int CopyOutSafely(const ANNOTATE_INFO* from, ANNOTATE_INFO* to)
{
    // The caller's record is reused only when its dynamic type equals the source's, so an arrow
    // record passed in for a text element is released. The next line asks for a new record only
    // where none is left.
    if (to->record != nullptr && (from->record == nullptr || typeid(*to->record) != typeid(*from->record)))
        CVParamAnnotate2D::ReleaseRecord(to);
    return CVParamAnnotate3D::AssignAnnotateInfo(from, to, to->record == nullptr ? 1 : 0);
}

} // namespace vparamannotate3d

CVParamAnnotate3D::CVParamAnnotate3D() = default;

CVParamAnnotate3D::~CVParamAnnotate3D() = default;

int CVParamAnnotate3D::Reset(int /*flag*/)
{
    // lock_guard locks the parameter itself through the class's lock and unlock. The list is
    // emptied without a Notify, unlike the clear in SetParam.
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    DestoryArray();
    m_resetFlag = 1;
    return 2;
}

int CVParamAnnotate3D::Refresh()
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    DestoryArray();
    return 2;
}

IVParameter* CVParamAnnotate3D::Duplicate()
{
    // The new parameter takes over no elements from this one; the caller owns it.
    return new CVParamAnnotate3D();
}

// The ids and the kind are written before the record is looked at, so an answer of 0 can leave
// target partly changed. With createRecord set, the pointer in target is overwritten without being
// freed, so target must come without a record; with 0, its record must already be of the source's
// kind.
int CVParamAnnotate3D::AssignAnnotateInfo(const ANNOTATE_INFO* source, ANNOTATE_INFO* target, int createRecord)
{
    using namespace annotatekind;
    if (source == nullptr || target == nullptr)
        return 0;
    target->id = source->id;
    target->kind = source->kind;
    target->ownerIdLow = source->ownerIdLow;
    target->ownerIdHigh = source->ownerIdHigh;
    const ANNOTATE_BASIC* from = source->record;
    if (from == nullptr || (createRecord == 0 && target->record == nullptr))
        return 0;
    switch (source->kind) {
    case kText3D: target->record = vparamannotate3d::CopyRecord<ANNOTATE_ANNOTATION>(from, target->record, createRecord); break;
    case kArrow3D:
        target->record = vparamannotate3d::CopyRecord<ANNOTATE_ANNOTATION_ARROW>(from, target->record, createRecord);
        break;
    case kMeasureLine3D:
        target->record = vparamannotate3d::CopyRecord<ANNOTATE_MEASURE_LINE>(from, target->record, createRecord);
        break;
    case kCurve3D: {
        const auto* curve = static_cast<const ANNOTATE_MEASURE_CURVE*>(from);
        auto* to = createRecord != 0 ? new ANNOTATE_MEASURE_CURVE : static_cast<ANNOTATE_MEASURE_CURVE*>(target->record);
        // The label points are the 2D curve's; the 3D tool keeps none.
        to->curve = curve->curve;
        to->curveState = curve->curveState;
        to->furtherValue = curve->furtherValue;
        target->record = to;
        break;
    }
    default:
        return 0;
    }
    target->property = source->property;
    target->note1 = source->note1;
    target->note2 = source->note2;
    return 2;
}

void CVParamAnnotate3D::InitPropertyValue(ANNOTATE_INFO* element)
{
    if (element == nullptr)
        return;
    // The 2D initialiser runs between saving and restoring, so the two line parameters come out as
    // they went in, whatever it sets.
    const _ANNOTATE_PROPERTY_LINE kept = element->property.line;
    CVParamAnnotate2D::InitPropertyValue(element);
    element->property.line.lineParam1 = kept.lineParam1;
    element->property.line.lineParam2 = kept.lineParam2;
}

int CVParamAnnotate3D::GetParam(std::uint64_t id, void* value, void* extra)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value == nullptr)
        return 0;
    // Nothing is read through this pointer yet: the id and count cases below take value as an int
    // instead.
    auto* asked = static_cast<ANNOTATE_INFO*>(value);
    switch (param) {
    case corbant::kAnnotate3DElement: {
        const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                     [&](const OwnedAnnotateElement& e) { return e->id == asked->id; });
        return it != m_elements.end() ? vparamannotate3d::CopyOutSafely(it->get(), asked) : 0;
    }
    case corbant::kAnnotate3DLastId:
        *static_cast<int*>(value) = m_lastId;
        return 2;
    case corbant::kAnnotate3DRemove:
        *static_cast<int*>(value) = m_lastRemovedId;
        return 2;
    case corbant::kAnnotate3DLast:
        return m_elements.empty() ? 0 : vparamannotate3d::CopyOutSafely(m_elements.back().get(), asked);
    case corbant::kAnnotate3DCount:
        *static_cast<int*>(value) = GetCount();
        return 2;
    case corbant::kAnnotate3DElementAt: {
        // The id field goes in as a position and comes back as the element's own id: asking with 2
        // when the third element has id 7 leaves 7 there. A loop must set the position again
        // before each call.
        const ANNOTATE_INFO* element = GetAt(asked->id);
        return element != nullptr ? vparamannotate3d::CopyOutSafely(element, asked) : 0;
    }
    default:
        return CVParameter::GetParam(id, value, extra);
    }
}

int CVParamAnnotate3D::SetParam(std::uint64_t id, void* value, void* extra)
{
    {
        std::lock_guard<CVParamAnnotate3D> lock(*this);
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kAnnotate3DElement: {
            const auto* given = static_cast<const ANNOTATE_INFO*>(value);
            // The copy is complete before anything is stored, so a refused element leaves the list
            // and m_lastId as they were.
            OwnedAnnotateElement copy = NewAnnotateElement();
            if (given == nullptr || AssignAnnotateInfo(given, copy.get(), 1) != 2)
                return 0;
            m_lastId = given->id;
            const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                         [&](const OwnedAnnotateElement& e) { return e->id == given->id; });
            // Replacing keeps the element's place, so positions used with GetAt do not shift; a
            // new id goes to the end.
            if (it != m_elements.end())
                *it = std::move(copy);
            else
                m_elements.push_back(std::move(copy));
            break;
        }
        case corbant::kAnnotate3DRemove:
            if (value == nullptr)
                return 0;
            // Recorded before the search, so it names the last id asked for, whether or not an
            // element had it.
            m_lastRemovedId = *static_cast<const int*>(value);
            CVParamAnnotate2D::RemoveFirstOf(m_elements, m_lastRemovedId);
            break;
        case corbant::kAnnotate3DClear:
        case corbant::kAnnotateDeleteAllInSeries:
            DestoryArray();
            break;
        case corbant::kAnnotate3DRemoveList: {
            const auto* ids = static_cast<const CPtrArray*>(value);
            // A null list or a null entry removes nothing, yet the call still notifies and answers
            // 2. The last removed id is not updated here.
            for (INT_PTR i = 0; ids != nullptr && i < ids->GetSize(); ++i)
                if (const auto* number = static_cast<const int*>(ids->GetAt(i)))
                    CVParamAnnotate2D::RemoveFirstOf(m_elements, *number);
            break;
        }
        default:
            return CVParameter::SetParam(id, value, extra);
        }
    }
    // The inner block has ended, so the lock taken there is released before the notification.
    // Refused input and ids passed to the base class return earlier and do not get here.
    Notify(id);
    return 2;
}

int CVParamAnnotate3D::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr parent = *element;
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    CString text;
    // The lock is already held and this call takes it again, so the parameter lock must let the
    // same thread in twice.
    ConvertAnnotation2CLOBDatafor3D(text);
    AppendChildElement(parent, L"Annotation3D", text, 0);
    return 2;
}

int CVParamAnnotate3D::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    CString text;
    ConvertAnnotation2CLOBDatafor3D(text);
    // The elements stay: they are the volume's, shared by all its views.
    CVAnnotationBlock::Save(*agent, vparamannotate3d::kBlock3D, text);
    return 2;
}

int CVParamAnnotate3D::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const IXMLDOMNodePtr found = SelectSingleNode(*element, L"Annotation3D");
    // A missing or empty child is no error: the list is left alone and the answer is still 2.
    // Elements that are found join those already there, so a caller that wants only the stored
    // ones empties the list first.
    const CString text = found ? GetNodeText(found) : CString();
    if (!text.IsEmpty())
        PrepareCLOBDataProcessingfor3D(text);
    return 2;
}

int CVParamAnnotate3D::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    CString text;
    int answer = 0;
    // A result of 0 or less ends the load before the list is touched.
    if (CVAnnotationBlock::Load(*agent, vparamannotate3d::kBlock3D, text, answer) <= 0)
        return answer;
    PrepareCLOBDataProcessingfor3D(text);
    return CVAnnotationBlock::Finish(*agent);
}

ANNOTATE_INFO* CVParamAnnotate3D::GetAt(int position) const
{
    // The element still belongs to the list, so the pointer must not be kept past its removal, its
    // replacement or a clear.
    return position >= 0 && position < GetCount() ? m_elements[static_cast<size_t>(position)].get() : nullptr;
}

void CVParamAnnotate3D::AddElement(ANNOTATE_INFO* element)
{
    // The element goes to the end with the id it carries; the list is not searched for an equal
    // id.
    if (element != nullptr)
        m_elements.emplace_back(element);
}

void CVParamAnnotate3D::DestoryArray()
{
    m_elements.clear();
}

void CVParamAnnotate3D::GetProperties(const ANNOTATE_INFO* element, CString& out, int line, int fill, int font, int box)
{
    using vparamannotate3d::ColourOrNothing;
    const _ANNOTATE_PROPERTY& p = element->property;
    // The order is fixed because the style is read back by field number. Field 9 is 1 for a filled
    // shape, the reverse of noFill, while field 20 is the text box's noFill as it stands. An arrow
    // of colour c, style 2 and width 1 has only the line group and gives
    // c|||2|0|1|0|0|0||0|0|||0|0||0||0| here.
    out.Format(L"%s|%s|%s|%d|0|%d|0|0|%d|%s|%d|0|||%d|%d|%s|%d|%s|%d|",
               ColourOrNothing(line, p.line.colour).GetString(), ColourOrNothing(fill, p.fill.colour).GetString(),
               ColourOrNothing(font, p.font.colour).GetString(), line != 0 ? p.line.style : 0,
               line != 0 ? p.line.width : 0, fill != 0 && p.fill.noFill == 0 ? 1 : 0,
               font != 0 ? CVAnnotationText::Escape(p.font.faceName).GetString() : L"", font != 0 ? p.font.size : 0,
               font != 0 ? p.font.bold : 0, font != 0 ? p.font.italic : 0,
               ColourOrNothing(box, p.textBox.borderColour).GetString(), box != 0 ? p.textBox.boxShown : 0,
               ColourOrNothing(box, p.textBox.backgroundColour).GetString(), box != 0 ? p.textBox.noFill : 0);
}

void CVParamAnnotate3D::SetProperties(ANNOTATE_INFO* element, const CLOB_INFO& split, int line, int fill, int font,
                                      int box)
{
    // GetProperties writes none of these five values, so the text has nothing to restore them
    // from. They are set aside before the 2D reader runs and put back after it.
    const _ANNOTATE_PROPERTY_LINE kept = element->property.line;
    const int valid = element->property.valid;
    const CString note1 = element->note1;
    const CString note2 = element->note2;
    CVParamAnnotate2D::SetProperties(element, split, line, fill, font, box);
    element->property.line.lineParam1 = kept.lineParam1;
    element->property.line.lineParam2 = kept.lineParam2;
    element->property.valid = valid;
    element->note1 = note1;
    element->note2 = note2;
}

// An unknown kind gives an empty code and body. The line, font and box flags say which style
// groups a kind has; ReadRecord sets the same groups per code, and the two must change together.
CString CVParamAnnotate3D::ElementBody(const ANNOTATE_INFO* element, CString& code)
{
    using namespace annotatekind;
    code.Empty();
    const ANNOTATE_BASIC* r = element->record;
    CString head;
    int line = 1, font = 1, box = 1;
    // A missing record selects 0 instead of the element's kind, because each of the four cases
    // reads the record.
    switch (r != nullptr ? element->kind : 0) {
    case kText3D: {
        const auto* a = static_cast<const ANNOTATE_ANNOTATION*>(r);
        code = L"BX";
        CVAnnotationText::ConvertPoint2strValue2for3D(a->p, 3, head);
        head += CVAnnotationText::CountedText(a->text, 0);
        break;
    }
    case kArrow3D:
        code = L"AR", font = 0, box = 0;
        CVAnnotationText::ConvertPoint2strValue2for3D(static_cast<const ANNOTATE_ANNOTATION_ARROW*>(r)->p, 2, head);
        break;
    case kMeasureLine3D: {
        const auto* m = static_cast<const ANNOTATE_MEASURE_LINE*>(r);
        code = L"L2";
        CVAnnotationText::ConvertPoint2strValue2for3D(m->p, 4, head);
        head += CVAnnotationText::CountedText(m->text, 0);
        break;
    }
    case kCurve3D: {
        const auto* c = static_cast<const ANNOTATE_MEASURE_CURVE*>(r);
        code = L"MC";
        // The count has a fixed width of 8, for 12 points six spaces and then 12, because the
        // reader cuts off exactly 8 characters before the coordinates.
        head.Format(L"%8ld", static_cast<long>(c->curve.GetNumPoint()));
        for (int i = 0; i < c->curve.GetNumPoint(); ++i) {
            const AnnotatePoint point = c->curve.GetPointAt(i);
            CVAnnotationText::ConvertPoint2strValue2for3D(&point, 1, head);
        }
        break;
    }
    default:
        return CString();
    }
    CString style;
    // Fill is passed as 0 for all four kinds, which leaves the fill colour blank and field 9 at 0.
    GetProperties(element, style, line, 0, font, box);
    return head + L"|" + style;
}

int CVParamAnnotate3D::ConvertAnnotation2CLOBDatafor3D(CString& out)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    if (m_elements.empty())
        return 0;
    out = annotaterecordwalk::JoinedText(m_elements, &CVParamAnnotate3D::ElementBody);
    return 1;
}

// Answers null for an unknown code or a head that does not fit. Each branch checks the head before
// it makes a record or parses coordinates. The code must come in capitals.
OwnedAnnotateElement CVParamAnnotate3D::ReadRecord(const CString& code, const CLOB_INFO& split, int count)
{
    using namespace vparamannotate2drecords;
    using namespace annotatekind;
    const CString& h = split.head;
    Made made;
    CString unused;
    if (code == L"AR") {
        if (!annotaterecordwalk::HeadFits3D(code, h, 2, false))
            return nullptr;
        auto* r = Make<ANNOTATE_ANNOTATION_ARROW>(made, kArrow3D);
        Pts read(3);
        // Six values are two points of three coordinates each.
        CVAnnotationText::ParseXYValue3for3D(h, 6, read.data());
        FillFirst(r, read, 2), r->status = 4, made.Groups(1, 0, 0, 0);
    } else if (code == L"L2" || code == L"BX") {
        // ElementBody writes 4 points for a distance and 3 for a text, so 12 or 9 values are read.
        // The check's last argument is true here because these two heads carry text after the
        // points.
        const int points = code == L"L2" ? 4 : 3;
        if (!annotaterecordwalk::HeadFits3D(code, h, points, true))
            return nullptr;
        Pts read(static_cast<size_t>(points));
        if (code == L"L2") {
            auto* r = Make<ANNOTATE_MEASURE_LINE>(made, kMeasureLine3D);
            CVAnnotationText::ParseXYValue2for3D(code, h, 3 * points, read.data(), r->text, unused);
            FillFirst(r, read, points), r->status = 4;
        } else {
            auto* r = Make<ANNOTATE_ANNOTATION>(made, kText3D);
            CVAnnotationText::ParseXYValue2for3D(code, h, 3 * points, read.data(), r->text, unused);
            FillFirst(r, read, points), r->status = 4;
        }
        made.Groups(1, 0, 1, 1);
    } else if (code == L"MC") {
        if (!annotaterecordwalk::HeadFits3D(code, h, count, false))
            return nullptr;
        auto* r = Make<ANNOTATE_MEASURE_CURVE>(made, kCurve3D);
        // count comes from the text itself, so the check above stands before the vector sized by
        // it. The extra slot keeps the vector from being empty when count is 0.
        Pts read(static_cast<size_t>(count + 1));
        CVAnnotationText::ParseXYValue3for3D(h, 3 * count, read.data());
        Curve(r->curve, read, count), r->curveState = 4, made.Groups(1, 0, 1, 1);
    } else {
        return nullptr;
    }
    // SetProperties preserves this flag, so the 1 is still there after the style is read.
    made.element->property.valid = 1;
    SetProperties(made.element.get(), split, made.line, made.fill, made.font, made.box);
    // The element is a member of made, which a plain return would not move.
    return std::move(made.element);
}

int CVParamAnnotate3D::PrepareCLOBDataProcessingfor3D(CString text)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    // Ids are given out here, going on from the last element: after 7 come 8 and 9, and an empty
    // list starts at 0. An element can therefore have another id after loading than it had when
    // saved.
    int number = m_elements.empty() ? -1 : m_elements.back()->id;
    annotaterecordwalk::ForEachRecord(text, [&](const CString& record) {
        const CString code = record.Left(2);
        CString body = record.Mid(2);
        int count = 0;
        if (code == L"MC") {
            count = CVAnnotationText::ReadInt(body.Left(8));
            // The count is cut off so that the head starts with the first coordinate, as it does
            // for the other codes.
            body = body.Mid(8);
        }
        CLOB_INFO split;
        annotaterecordwalk::SplitBody3D(body, split);
        OwnedAnnotateElement element = ReadRecord(CString(code).MakeUpper(), split, count);
        // A record that cannot be read is left out and uses up no id.
        if (element == nullptr)
            return;
        element->id = ++number;
        m_elements.push_back(std::move(element));
    });
    return 2;
}
