#include "utility/VyxHtmlElement.h"

#include "utility/VyxHtmlSelection.h"

#include "common/VyxGF.h"

#include "base/File.h"

#include <algorithm>
#include <string>

namespace {

bool IsHtmlBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool SameHtmlName(const CString& a, LPCTSTR b) { return b && a.CompareNoCase(b) == 0; }

CString TrimmedHtml(CString text)
{
    VyxGF::Trim(text);
    return text;
}

// A character above 255 (set by a caller, never read from a file) goes out as UTF-8; every
// other character is the byte it was read from.
void AppendHtmlBytes(const CString& text, std::string& bytes)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c < 0x100) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

} // namespace

VyxHtmlElement::VyxHtmlElement(VyxHtmlElement* parent) : m_pParent(parent) { Clear(); }

VyxHtmlElement::~VyxHtmlElement() { Clear(); }

void VyxHtmlElement::Clear()
{
    RemoveChildAll();
    m_Attributes.clear();
    m_strTagName.Empty();
    m_strEndTagName.Empty();
    m_nType = VyxHTML_TEXT;
    m_nInsertPos = -1;
}

VyxHtmlElement* VyxHtmlElement::GetChild(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_Children[static_cast<size_t>(index)] : nullptr;
}

const __Vyx_HTML_ATTRIBUTE* VyxHtmlElement::GetAttributeAt(int index) const
{
    return index >= 0 && index < GetAttributeCount() ? &m_Attributes[static_cast<size_t>(index)] : nullptr;
}

CString VyxHtmlElement::GetFullText() const
{
    CString text = m_strHtml;
    for (const VyxHtmlElement* child : m_Children)
        text += child->GetFullText();
    return text;
}

VyxHtmlElement* VyxHtmlElement::FindChild(LPCTSTR tagName, int index) const
{
    if (index < 0)
        return nullptr;
    for (VyxHtmlElement* child : m_Children)
        if (SameHtmlName(child->m_strTagName, tagName) && index-- == 0)
            return child;
    return nullptr;
}

VyxHtmlElement* VyxHtmlElement::FindChildFormPath(LPCTSTR tagPath, int index) const
{
    CStringArray parts;
    VyxGF::SplitText(tagPath, L"/", 1, parts);
    if (parts.GetSize() < 1)
        return nullptr;
    const VyxHtmlElement* step = this;
    for (int i = 0; i + 1 < parts.GetSize(); ++i) {
        step = step->FindChild(parts[i], 0);
        if (!step)
            return nullptr;
    }
    return step->FindChild(parts[parts.GetSize() - 1], index);
}

VyxHtmlElement* VyxHtmlElement::FindParent(LPCTSTR endTagName)
{
    for (VyxHtmlElement* e = this; e; e = e->m_pParent)
        if (SameHtmlName(e->m_strEndTagName, endTagName))
            return e;
    return nullptr;
}

int VyxHtmlElement::FindAttribute(LPCTSTR name) const
{
    for (size_t i = 0; i < m_Attributes.size(); ++i)
        if (SameHtmlName(m_Attributes[i].strName, name))
            return static_cast<int>(i);
    return -1;
}

CString VyxHtmlElement::GetAttribute(LPCTSTR name) const
{
    const int at = FindAttribute(name);
    if (at < 0)
        return CString();
    CString value = m_Attributes[static_cast<size_t>(at)].strValue;
    value.Remove(L'"');
    return value;
}

void VyxHtmlElement::SetAttribute(LPCTSTR name, LPCTSTR value, BOOL update)
{
    const CString stored = CString(L"\"") + (value ? value : L"") + L"\"";
    const int at = FindAttribute(name);
    if (at >= 0)
        m_Attributes[static_cast<size_t>(at)].strValue = stored;
    else
        m_Attributes.push_back({CString(name ? name : L""), stored});
    if (update)
        UpdateElement(TRUE);
}

void VyxHtmlElement::DeleteAttribute(LPCTSTR name, BOOL update)
{
    const int at = FindAttribute(name);
    if (at < 0)
        return;
    m_Attributes.erase(m_Attributes.begin() + at);
    if (update)
        UpdateElement(TRUE);
}

void VyxHtmlElement::UpdateElement(BOOL fromAttributes)
{
    if (m_strTagName.IsEmpty())
        return;
    if (!fromAttributes) {
        const CString own = m_strHtml;
        SetHtmlText(own);
        return;
    }
    CString text = L"<" + m_strTagName + L" ";
    for (const auto& attribute : m_Attributes) {
        text += attribute.strName;
        if (!attribute.strValue.IsEmpty())
            text += L"=" + attribute.strValue;
        text += L" ";
    }
    VyxGF::Trim(text);
    m_strHtml = text + (m_nType == VyxHTML_SINGLE ? L"/>" : L">");
}

int VyxHtmlElement::AddChild(VyxHtmlElement* child, BOOL insert)
{
    child->m_pParent = this;
    if (insert && m_nInsertPos != -1) {
        const int at = std::clamp(m_nInsertPos, 0, GetChildCount());
        m_Children.insert(m_Children.begin() + at, child);
        m_nInsertPos = at + 1;
        return m_nInsertPos;
    }
    m_Children.push_back(child);
    return GetChildCount() - 1;
}

void VyxHtmlElement::RemoveChild(VyxHtmlElement* child)
{
    const auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return;
    const int at = static_cast<int>(it - m_Children.begin());
    m_Children.erase(it);
    if (m_nInsertPos > at)
        --m_nInsertPos;
    delete child;
}

void VyxHtmlElement::RemoveChildAll()
{
    std::vector<VyxHtmlElement*> children;
    children.swap(m_Children);
    for (VyxHtmlElement* child : children)
        delete child;
}

int VyxHtmlElement::SelectChild(LPCTSTR tagName, VyxHtmlSelection* selection)
{
    if (selection)
        selection->Reset();
    int count = 0;
    for (VyxHtmlElement* child : m_Children) {
        if (!SameHtmlName(child->m_strTagName, tagName))
            continue;
        ++count;
        if (selection)
            selection->AddElement(child);
    }
    return count;
}

int VyxHtmlElement::SplitElement(const CString& text, std::vector<CString>& tokens)
{
    tokens.clear();
    std::wstring current;
    const auto flush = [&] {
        if (!current.empty())
            tokens.emplace_back(current.c_str(), static_cast<int>(current.size()));
        current.clear();
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'<') {
            flush();
            current.push_back(c);
        } else if (c == L'>') {
            current.push_back(c);
            flush();
        } else {
            current.push_back(c);
        }
    }
    flush();
    return static_cast<int>(tokens.size());
}

void VyxHtmlElement::SetFromHtml(const CString& token)
{
    Clear();
    m_strHtml = token;
    const CString trimmed = TrimmedHtml(token);
    if (trimmed.IsEmpty())
        return;
    if (trimmed.GetLength() >= 7 && trimmed.Left(4) == L"<!--") {
        m_strTagName = L"!--";
        m_nType = VyxHTML_COMMENT;
        return;
    }
    if (trimmed[0] != L'<')
        return;
    int end = 1;
    while (end < trimmed.GetLength() && trimmed[end] != L'>' && !IsHtmlBlank(trimmed[end]))
        ++end;
    m_strTagName = trimmed.Mid(1, end - 1);
    CString rest = end < trimmed.GetLength() ? trimmed.Mid(end + 1) : CString();
    rest.Remove(L'>');
    VyxGF::Trim(rest);
    if (rest.IsEmpty()) {
        if (!m_strTagName.IsEmpty() && m_strTagName[0] == L'/') {
            m_nType = VyxHTML_END;
        } else {
            m_nType = VyxHTML_START;
            m_strEndTagName = L"/" + m_strTagName;
        }
        return;
    }
    if (rest[rest.GetLength() - 1] == L'/') {
        m_nType = VyxHTML_SINGLE;
        rest = rest.Left(rest.GetLength() - 1);
    } else {
        m_nType = VyxHTML_START;
        m_strEndTagName = L"/" + m_strTagName;
    }
    VyxGF::Trim(rest);
    ReadAttributes(rest);
}

// Attributes in source order: name="value", name=value (kept without quotation marks, so that
// rebuilding the tag loses nothing) and a bare name.
void VyxHtmlElement::ReadAttributes(const CString& rest)
{
    CString word;
    CString name;
    CString bare;
    bool inQuotes = false;
    bool haveName = false;
    const auto addBare = [&] {
        if (!bare.IsEmpty())
            m_Attributes.push_back({bare, CString()});
        bare.Empty();
    };
    const auto endWord = [&] {
        if (word.IsEmpty())
            return;
        if (haveName) {
            m_Attributes.push_back({name, word});
            haveName = false;
        } else {
            addBare();
            bare = word;
        }
        word.Empty();
    };
    for (int i = 0; i < rest.GetLength(); ++i) {
        const wchar_t c = rest[i];
        if (inQuotes) {
            word += c;
            if (c == L'"') {
                inQuotes = false;
                if (haveName)
                    m_Attributes.push_back({name, word});
                haveName = false;
                word.Empty();
            }
        } else if (c == L'"' && word.IsEmpty()) {
            if (!haveName)
                addBare();
            inQuotes = true;
            word = c;
        } else if (c == L'=') {
            if (!word.IsEmpty()) {
                addBare();
                name = word;
                word.Empty();
                haveName = true;
            } else if (!bare.IsEmpty()) {
                name = bare;
                bare.Empty();
                haveName = true;
            }
        } else if (IsHtmlBlank(c)) {
            endWord();
        } else {
            if (word.IsEmpty() && !haveName)
                addBare();
            word += c;
        }
    }
    endWord();
    addBare();
}

void VyxHtmlElement::BuildTree(const std::vector<CString>& tokens, size_t first, BOOL insertBeforeEnd)
{
    VyxHtmlElement* current = this;
    for (size_t i = first; i < tokens.size(); ++i) {
        auto* element = new VyxHtmlElement(current);
        element->SetFromHtml(tokens[i]);
        if (element->m_nType != VyxHTML_END) {
            current->AddChild(element, TRUE);
            if (element->m_nType == VyxHTML_START)
                current = element;
            continue;
        }
        VyxHtmlElement* opener = current->FindParent(element->m_strTagName);
        if (!opener) {
            // An end tag that closes nothing open stays where it stands.
            current->AddChild(element, TRUE);
            continue;
        }
        // Every element left open below the one closed never got its end tag.
        for (VyxHtmlElement* e = current; e != opener; e = e->m_pParent)
            e->m_nType = VyxHTML_SINGLE;
        current = opener;
        const int at = current->AddChild(element, TRUE);
        if (insertBeforeEnd)
            current->m_nInsertPos = at;
        current = current->m_pParent ? current->m_pParent : this;
    }
}

int VyxHtmlElement::AddChild_Html(LPCTSTR text)
{
    std::vector<CString> tokens;
    SplitElement(CString(text ? text : L""), tokens);
    BuildTree(tokens, 0, FALSE);
    return static_cast<int>(tokens.size());
}

void VyxHtmlElement::SetHtmlText(LPCTSTR text)
{
    Clear();
    m_strHtml.Empty();
    std::vector<CString> tokens;
    SplitElement(CString(text ? text : L""), tokens);
    for (size_t i = 0; i < tokens.size(); ++i) {
        SetFromHtml(tokens[i]);
        if (m_nType != VyxHTML_TEXT || !m_strTagName.IsEmpty()) {
            BuildTree(tokens, i + 1, TRUE);
            return;
        }
        // Text before the first tag goes beside this element, not into it.
        Clear();
        m_strHtml.Empty();
        if (m_pParent) {
            auto* sibling = new VyxHtmlElement(m_pParent);
            sibling->SetFromHtml(tokens[i]);
            m_pParent->AddChild(sibling, FALSE);
        }
    }
}

BOOL VyxHtmlElement::WriteToFile(CFile& file) const
{
    std::string bytes;
    AppendHtmlBytes(m_strHtml, bytes);
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    for (const VyxHtmlElement* child : m_Children)
        if (!child->WriteToFile(file))
            return FALSE;
    return TRUE;
}
