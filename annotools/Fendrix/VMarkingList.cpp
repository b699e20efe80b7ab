/*
 * Reads, edits and writes a list of text marks in the viewer configuration. Load replaces the list
 * in memory, Add and RemoveAt change only that memory, and Save writes the joined text back, so
 * edits are lost without a Save. Split and Joined are the two directions of one format, which is
 * why Add refuses a mark that contains the separator.
 */
#include "Fendrix/VMarkingList.h"

#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"

namespace vmarkinglist {

constexpr const wchar_t* kConfig = L"//viewer_config";

} // namespace vmarkinglist

std::vector<CString> CVMarkingList::Split(const CString& list, const CString& separator)
{
    std::vector<CString> pieces;
    int start = 0;
    while (start <= list.GetLength()) {
        int found = list.Find(separator, start);
        // The end of the list acts as a last separator: "a//b" split at "/" gives "a" and "b", and
        // stepping past the end stops the loop.
        if (found < 0)
            found = list.GetLength();
        const CString piece = list.Mid(start, found - start);
        if (!piece.IsEmpty())
            pieces.push_back(piece);
        start = found + separator.GetLength();
    }
    return pieces;
}

int CVMarkingList::Load(IXSettingManager* settings)
{
    m_marks.clear();
    IXMLDOMNodePtr config = settings != nullptr ? settings->GetSettingNode(vmarkinglist::kConfig) : nullptr;
    if (!config)
        return 0;
    std::vector<CString> pieces;
    if (IXMLDOMNodePtr old = SelectSingleNode(config, L"Marking"))
        pieces = Split(GetAttributeText(old, L"List"), L"/");
    else if (IXMLDOMNodePtr current = SelectSingleNode(config, L"Marking2"))
        pieces = Split(GetAttributeText(current, L"List"), kSeparator);
    // Entries beyond kMaxMarks are dropped here, so the next Save writes only those kept.
    for (const CString& piece : pieces)
        if (static_cast<int>(m_marks.size()) < kMaxMarks)
            m_marks.push_back(piece);
    return static_cast<int>(m_marks.size());
}

int CVMarkingList::Add(const CString& mark)
{
    if (mark.IsEmpty())
        return kEmpty;
    if (mark.Find(kSeparator) >= 0)
        return kHoldsSeparator;
    if (static_cast<int>(m_marks.size()) >= kMaxMarks)
        return kFull;
    m_marks.push_back(mark);
    return kAdded;
}

void CVMarkingList::RemoveAt(int index)
{
    if (index >= 0 && index < static_cast<int>(m_marks.size()))
        m_marks.erase(m_marks.begin() + index);
}

CString CVMarkingList::Joined() const
{
    CString joined;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        if (i != 0)
            joined += kSeparator;
        joined += m_marks[i];
    }
    return joined;
}

int CVMarkingList::Save(IXSettingManager* settings) const
{
    IXMLDOMNodePtr config = settings != nullptr ? settings->GetSettingNode(vmarkinglist::kConfig) : nullptr;
    if (!config)
        return 0;
    // Load prefers the old node, so leaving it in place would hide the list written below.
    if (IXMLDOMNodePtr old = SelectSingleNode(config, L"Marking")) {
        RemoveNode(old);
        settings->SetSettingNode(L"viewer_config", L"Marking", nullptr);
    }
    IXMLDOMNodePtr marks = SelectSingleNode(config, L"Marking2");
    if (!marks)
        marks = AppendChildElement(config, L"Marking2", CString(), 0);
    if (!marks)
        return 0;
    SetAttribute(marks, L"List", Joined());
    settings->SetSettingNode(L"viewer_config", L"Marking2", marks);
    settings->SaveSetting();
    return 1;
}
