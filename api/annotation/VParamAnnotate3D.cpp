/*
 * Owns the annotation elements of the 3D views and converts them to and from the archive's text.
 * Writing runs from ConvertAnnotation2CLOBDatafor3D through ElementBody and GetProperties; reading
 * runs from PrepareCLOBDataProcessingfor3D through ReadRecord and SetProperties. Four codes are
 * known in both directions, BX, AR, L2 and MC, and the two sides must agree on their point counts
 * and style groups. Both conversions and Reset hold the object's lock while they work on the list.
 */
#include "api/annotation/VParamAnnotate3D.h"

#include "api/annotation/AnnotateRecordMaking.h"
#include "api/annotation/AnnotationText.h"
#include "api/annotation/VParamAnnotate2D.h"

#include <mutex>

namespace vparamannotate3d {

// A colour that does not apply becomes empty text, so its field stays in place and the ones after
// it keep their positions.
CString ColourOrNothing(int written, int colour)
{
    CString text;
    if (written != 0)
        CVAnnotationText::ConvertColor2strValue(colour, text);
    return text;
}

} // namespace vparamannotate3d

CVParamAnnotate3D::CVParamAnnotate3D() = default;

CVParamAnnotate3D::~CVParamAnnotate3D()
{
    DestoryArray();
}

int CVParamAnnotate3D::Reset(int /*flag*/)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    DestoryArray();
    return 2;
}

// The saved view state's 3D block comes with the 3D views; until then nothing is saved or
// loaded, so that a data unit's saved state stays whole.
int CVParamAnnotate3D::SaveParam(void* /*node*/)
{
    return 2;
}

int CVParamAnnotate3D::SaveParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

int CVParamAnnotate3D::LoadParam(void* /*node*/)
{
    return 2;
}

int CVParamAnnotate3D::LoadParam(CVPresentationStateAgent* /*agent*/)
{
    return 2;
}

ANNOTATE_INFO* CVParamAnnotate3D::GetAt(int position) const
{
    return position >= 0 && position < GetCount() ? m_elements[static_cast<size_t>(position)] : nullptr;
}

// The list owns the element from here on and releases it in DestoryArray, so the caller must
// neither free it nor add it twice. Null is ignored.
void CVParamAnnotate3D::AddElement(ANNOTATE_INFO* element)
{
    if (element != nullptr)
        m_elements.push_back(element);
}

void CVParamAnnotate3D::DestoryArray()
{
    for (ANNOTATE_INFO* element : m_elements)
        CVParamAnnotate2D::ReleaseElement(element);
    // The pointers are dead after the loop, and Reset goes on using the object, so they must leave
    // the list.
    m_elements.clear();
}

// Writes twenty fields, each closed by a bar, whatever the four switches say. A group switched off
// leaves its colours and face name empty and its numbers 0, so a reader can go by position.
void CVParamAnnotate3D::GetProperties(const ANNOTATE_INFO* element, CString& out, int line, int fill, int font, int box)
{
    using vparamannotate3d::ColourOrNothing;
    const _ANNOTATE_PROPERTY& p = element->property;
    // The strings behind these GetString calls are temporaries that live until Format returns, so
    // the pointers cannot be kept for later use.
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
    // The 3D style text carries neither the two line parameters nor the valid mark and the notes.
    // They are saved here and put back after the shared 2D reader has run, so the element keeps
    // what it had.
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

// Returns the head, a bar and the style fields, with the record's two-letter code in code. A kind
// without a 3D form gives an empty code and empty text.
CString CVParamAnnotate3D::ElementBody(const ANNOTATE_INFO* element, CString& code)
{
    using namespace annotatekind;
    code.Empty();
    const ANNOTATE_BASIC* r = element->record;
    CString head;
    int line = 1, font = 1, box = 1;
    switch (r != nullptr ? element->kind : 0) {
    case kText3D: {
        const auto* a = static_cast<const ANNOTATE_ANNOTATION*>(r);
        code = L"BX";
        CVAnnotationText::ConvertPoint2strValue2for3D(a->p, 3, head);
        head += CVAnnotationText::CountedText(a->text, 0);
        break;
    }
    case kArrow3D:
        // An arrow has no text, so its font and box fields are written blank; ReadRecord leaves
        // the same groups out for AR.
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
        // The count takes eight characters, so 12 is written as six blanks and 12. The reader cuts
        // off exactly eight before it splits the body.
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
    GetProperties(element, style, line, 0, font, box);
    return head + L"|" + style;
}

int CVParamAnnotate3D::ConvertAnnotation2CLOBDatafor3D(CString& out)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    // An empty list answers 0 and leaves out untouched, so the caller has to look at the result
    // before using the text.
    if (m_elements.empty())
        return 0;
    out = annotaterecordwalk::JoinedText(m_elements, &CVParamAnnotate3D::ElementBody);
    return 1;
}

// Builds one element from a split record, or returns null for an unknown code or a head that does
// not fit. The head is checked before any point is parsed. The caller takes ownership of the
// result.
ANNOTATE_INFO* CVParamAnnotate3D::ReadRecord(const CString& code, const CLOB_INFO& split, int count)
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
        // Each point has three coordinates, so the arrow's two points are six numbers.
        CVAnnotationText::ParseXYValue3for3D(h, 6, read.data());
        FillFirst(r, read, 2), r->status = 4, made.Groups(1, 0, 0, 0);
    } else if (code == L"L2" || code == L"BX") {
        // The point counts must match what ElementBody writes: four for L2, three for BX, making
        // 12 and 9 numbers.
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
        Pts read(static_cast<size_t>(count + 1));
        CVAnnotationText::ParseXYValue3for3D(h, 3 * count, read.data());
        Curve(r->curve, read, count), r->curveState = 4, made.Groups(1, 0, 1, 1);
    } else {
        return nullptr;
    }
    // Set before SetProperties, which carries the mark across the 2D reader.
    made.element->property.valid = 1;
    SetProperties(made.element.get(), split, made.line, made.fill, made.font, made.box);
    return made.element.release();
}

int CVParamAnnotate3D::PrepareCLOBDataProcessingfor3D(CString text)
{
    std::lock_guard<CVParamAnnotate3D> lock(*this);
    // New elements are appended and numbered on from the last one: after id 4 come 5 and 6, and an
    // empty list starts at 0.
    int number = m_elements.empty() ? -1 : m_elements.back()->id;
    annotaterecordwalk::ForEachRecord(text, [&](const CString& record) {
        const CString code = record.Left(2);
        CString body = record.Mid(2);
        int count = 0;
        if (code == L"MC") {
            // Only a curve has a varying number of points, so only MC has this count in front of
            // its body.
            count = CVAnnotationText::ReadInt(body.Left(8));
            body = body.Mid(8);
        }
        CLOB_INFO split;
        annotaterecordwalk::SplitBody3D(body, split);
        ANNOTATE_INFO* element = ReadRecord(CString(code).MakeUpper(), split, count);
        if (element == nullptr)
            return;
        // Numbered only after the null test, so a refused record leaves no gap in the ids.
        element->id = ++number;
        m_elements.push_back(element);
    });
    return 2;
}
