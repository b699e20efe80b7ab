// The archive's annotation text of an instance: "N\record\...\" with an optional list of
// 4-character frame indexes after the records.
#include "api/instance/VDataInstanceInfo.h"

#include "api/framework/NumberText.h"
#include "api/instance/VDataFrameInfo.h"

namespace instanceannotation {

constexpr wchar_t kRemoveShutter[] = L"SDREMOVE";

using corbant::ToInt;

// The text with its leading count (before the first "\") replaced.
CString WithCount(const CString& text, int count)
{
    const int slash = text.Find(L'\\');
    CString result;
    result.Format(L"%d", count);
    return slash < 0 ? result : result + text.Mid(slash);
}

// The extent of the first shutter record: from its "\" up to the next "\" (not included), or
// to the end.
bool FindShutter(const CString& text, int* start, int* end)
{
    *start = text.Find(L"\\SD");
    if (*start < 0)
        return false;
    const int next = text.Find(L'\\', *start + 1);
    *end = next < 0 ? text.GetLength() : next;
    return true;
}

void CollapseSeparators(CString& text)
{
    while (text.Replace(L"\\\\", L"\\") > 0) {
    }
}

int CountBars(const CString& record)
{
    int bars = 0;
    for (int i = 0; i < record.GetLength(); ++i)
        bars += record.GetAt(i) == L'|' ? 1 : 0;
    return bars;
}

// The frame index of a record of the archive's text, by how many fields it has.
int RecordFrameIndex(const CString& record, const CString& code, const std::vector<int>& list, int position)
{
    switch (CountBars(record)) {
    case 23: {
        const int at = record.GetLength() - 4;
        return at >= 0 && std::iswdigit(record.GetAt(at)) ? record.GetAt(at) - L'0' : 0;
    }
    case 22: {
        if (code.CompareNoCase(L"PL") == 0 || code.CompareNoCase(L"FL") == 0)
            return 0;
        const int last = record.ReverseFind(L'|');
        const int before = last > 0 ? record.Left(last).ReverseFind(L'|') : -1;
        return before >= 0 ? ToInt(record.Mid(before + 1, last - before - 1)) : 0;
    }
    case 15:
        return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<size_t>(position)] : 0;
    default:
        return 0;
    }
}

// At most count 4-character fields, leading blanks trimmed.
std::vector<int> FrameIndexList(const CString& section, int count)
{
    std::vector<int> list;
    for (int at = 0; at + 4 <= section.GetLength() && static_cast<int>(list.size()) < count; at += 4) {
        CString field = section.Mid(at, 4);
        list.push_back(ToInt(field.TrimLeft()));
    }
    return list;
}

} // namespace instanceannotation

void CVDataInstanceInfo::AddOldAnnotation(CString record)
{
    using namespace instanceannotation;
    CVRareText::Slot slot = m_record.WriteRare().m_strOldAnnotation.Fill();
    CString& text = slot.Text();
    if (record == kRemoveShutter) {
        int start = 0;
        int end = 0;
        // Only the shutter record itself goes: its text may also occur inside other records.
        while (FindShutter(text, &start, &end)) {
            // A last record without its closing "\" leaves the separator before it.
            if (end == text.GetLength())
                ++start;
            text.Delete(start, end - start);
            const int count = ToInt(text) - 1;
            if (count <= 0) {
                text.Empty();
                break;
            }
            text = WithCount(text, count);
            CollapseSeparators(text);
        }
        return;
    }
    if (text.IsEmpty()) {
        text = L"1\\" + record;
        return;
    }
    if (record.Left(2) != L"SD") {
        text += record;
        text = WithCount(text, ToInt(text) + 1);
        return;
    }
    int start = 0;
    int end = 0;
    if (FindShutter(text, &start, &end)) {
        text = text.Left(start) + L"\\" + record + text.Mid(end);
        CollapseSeparators(text);
        return;
    }
    if (text.Right(1) != L"\\")
        text += L'\\';
    const int slash = text.Find(L'\\');
    const int count = ToInt(text.Left(slash));
    const CString rest = text.Mid(slash + 1);
    int nth = -1;
    for (int i = 0, from = 0; i < count; ++i) {
        nth = rest.Find(L'\\', from);
        if (nth < 0)
            return;
        from = nth + 1;
    }
    const CString records = nth < 0 ? CString() : rest.Left(nth);
    CString tail = nth < 0 ? rest : rest.Mid(nth + 1);
    if (!tail.IsEmpty())
        tail = tail.Left(tail.GetLength() - 1) + L"    0\\";
    CString counted;
    counted.Format(L"%d\\", count + 1);
    text = counted + records + (records.IsEmpty() ? L"" : L"\\") + record + tail;
}

void CVDataInstanceInfo::AddOldAnnotation3(CString text)
{
    using namespace instanceannotation;
    if (m_record.ReadRare().m_strOldAnnotation.IsEmpty())
        return;
    const int slash = text.Find(L'\\');
    if (slash < 0)
        return;
    m_record.WriteRare().m_strOldAnnotation += text.Mid(slash + 1);
    CVRareText& annotation = m_record.WriteRare().m_strOldAnnotation;
    annotation = WithCount(annotation, ToInt(annotation) + ToInt(text.Left(slash)));
}

void CVDataInstanceInfo::SetFrameAnnotation(CString text)
{
    using namespace instanceannotation;
    const int slash = text.Find(L'\\');
    if (text.IsEmpty() || slash < 0)
        return;
    const int count = ToInt(text.Left(slash));
    CString rest = text.Mid(slash + 1);
    std::vector<CString> records;
    for (int i = 0; i < count; ++i) {
        const int end = rest.Find(L'\\');
        if (end < 0)
            break;
        records.push_back(rest.Left(end));
        rest = rest.Mid(end + 1);
    }
    const int listEnd = rest.Find(L'\\');
    const std::vector<int> list = FrameIndexList(listEnd < 0 ? CString() : rest.Left(listEnd), count);
    for (int p = 0; p < static_cast<int>(records.size()); ++p) {
        const CString& record = records[static_cast<size_t>(p)];
        const CString code = record.Left(2);
        if (code.CompareNoCase(L"SL") == 0 || code.CompareNoCase(L"SD") == 0 || code.CompareNoCase(L"PS") == 0)
            continue;
        // A record naming no frame of this instance is left out; the later ones still go.
        if (CVDataFrameInfo* frame = GetFrameInfo(RecordFrameIndex(record, code, list, p)))
            frame->AddFrameAnnotation(record);
    }
}
