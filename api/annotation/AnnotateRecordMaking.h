// Pieces the annotation text readers and writers share: points read in the text's fixed
// widths, records filled from them, the element under construction with its style groups, the
// walk over a text's records and the joining of written bodies.
#pragma once

#include "api/annotation/AnnotateRecords.h"
#include "api/annotation/AnnotationText.h"
#include "api/framework/ZeltoTrace.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vparamannotate2drecords {

using Pts = std::vector<AnnotatePoint>;

inline Pts ReadInts(const CString& head, int values)
{
    Pts points(static_cast<size_t>(values / 2 + 1));
    CVAnnotationText::ParseXYValue(head, values, points.data());
    return points;
}

inline Pts ReadDecimals(const CString& head, int values)
{
    Pts points(static_cast<size_t>(values / 2 + 1));
    CVAnnotationText::ParseXYValue3(head, values, points.data());
    return points;
}

template <typename Record>
inline void FillAt(Record* r, const Pts& read, std::initializer_list<int> targets)
{
    size_t k = 0;
    for (int target : targets)
        r->p[target] = read[k++];
}

template <typename Record>
inline void FillFirst(Record* r, const Pts& read, int count)
{
    for (int i = 0; i < count; ++i)
        r->p[i] = read[static_cast<size_t>(i)];
}

template <typename Record>
inline void Feet(Record* r)
{
    const double dx = r->p[1].x - r->p[0].x;
    for (int from : {2, 4}) {
        AnnotatePoint& foot = r->p[from + 1];
        if (std::fabs(dx) < 0.0001) {
            foot = {r->p[0].x, r->p[from].y, 0};
            continue;
        }
        const double m = (r->p[1].y - r->p[0].y) / dx;
        const double x = (r->p[0].x * m * m + r->p[from].x - m * (r->p[0].y - r->p[from].y)) / (m * m + 1);
        foot = {x, r->p[0].y + m * (x - r->p[0].x), 0};
    }
}

inline void Curve(CVCurve& curve, const Pts& points, int count)
{
    for (int i = 0; i < count && i < static_cast<int>(points.size()); ++i)
        curve.AddPoint(points[static_cast<size_t>(i)]);
    curve.MakeSamplePoint(1.0);
}

// n segments of a start and an end point: the first start, then every end.
inline void SegmentsToLine(CVFreehandLine& line, const Pts& read, int count)
{
    if (count < 1)
        return;
    line.AddPoint(read[0]);
    for (int i = 0; i < count; ++i)
        line.AddPoint(read[static_cast<size_t>(2 * i + 1)]);
}

// Element and record under construction; the groups decide SetProperties.
struct Made {
    OwnedAnnotateElement element = NewAnnotateElement();
    int line = 0, fill = 0, font = 0, box = 0;
    const wchar_t* forced7 = nullptr;
    const wchar_t* forced8 = nullptr;
    void Groups(int l, int f, int t, int b) { line = l, fill = f, font = t, box = b; }
};

template <typename T>
T* Make(Made& made, int kind)
{
    auto* record = new T;
    made.element->kind = kind;
    made.element->record = record;
    return record;
}

inline ANNOTATE_GRAPHIC_OBJECT* MakeGraphic(Made& made, int type, ANNOTATE_BASIC* shape)
{
    auto* g = Make<ANNOTATE_GRAPHIC_OBJECT>(made, annotatekind::kGraphic);
    g->graphicType = type;
    g->shape = shape;
    return g;
}

} // namespace vparamannotate2drecords

namespace annotaterecordwalk {

// Calls visit(record) for every record of an annotation text: the text between a backslash
// and the next one, from the first backslash on. Walked by position: a long text stays one
// pass; text after the last backslash is no record.
template <typename Visit>
void ForEachRecord(const CString& text, Visit visit)
{
    const int first = text.Find(L'\\');
    if (first < 0)
        return;
    for (int at = first, end = text.Find(L'\\', first + 1); end > at; at = end, end = text.Find(L'\\', end + 1))
        visit(text.Mid(at + 1, end - at - 1));
}

// The body of a 3D-form record cut into its head and style fields 1 to 14 (left-trimmed) and,
// when more follows, 15 to 20; body keeps what remains after them.
inline void SplitBody3D(CString& body, CLOB_INFO& split)
{
    CVAnnotationText::ParseCommonElement(body, split.head, 0);
    for (int i = 0; i < 14; ++i)
        CVAnnotationText::ParseCommonElement(body, split.fields[i], 1);
    if (body.IsEmpty())
        return;
    for (int i = 14; i < 20; ++i)
        CVAnnotationText::ParseCommonElement(body, split.fields[i], 0);
}

// A 3D-form head of exactly that many points of 33 characters, or of at least those and a
// text's length when texted; a head of another length is refused with a trace line.
inline bool HeadFits3D(const CString& code, const CString& head, int points, bool texted)
{
    // A count beyond what any text holds is refused before it is multiplied.
    const bool counted = points >= 0 && points <= 1000000;
    const int need = counted ? 33 * points + (texted ? 8 : 0) : -1;
    const bool fits = counted && (texted ? head.GetLength() >= need : head.GetLength() == need);
    if (!fits)
        ZeltoTraceEx(L"Annotation text: the %s element's head has %d characters where its kind needs %d; skipped\n",
                     code.GetString(), head.GetLength(), need);
    return fits;
}

// The count, a backslash and each element's code and body, and the closing backslash.
template <typename Body>
CString JoinedText(const std::vector<OwnedAnnotateElement>& elements, Body body)
{
    CString text;
    text.Format(L"%d", static_cast<int>(elements.size()));
    for (const OwnedAnnotateElement& element : elements) {
        CString code;
        const CString written = body(element.get(), code);
        text += L"\\" + code + written;
    }
    return text + L"\\";
}

} // namespace annotaterecordwalk
