#include "utility/VyxHtml.h"

#include "common/VyxGF.h"

#include "base/File.h"
#include "base/FileException.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kHtmlReadBlock = 1024;

} // namespace

VyxHtml::VyxHtml() = default;

VyxHtml::~VyxHtml() { Close(); }

void VyxHtml::Close() { m_Root.RemoveChildAll(); }

BOOL VyxHtml::Open(LPCTSTR path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    // One character per byte: nothing is decoded, so every byte is written back as it came.
    std::wstring text;
    try {
        unsigned char block[kHtmlReadBlock];
        for (UINT got = file.Read(block, kHtmlReadBlock); got > 0; got = file.Read(block, kHtmlReadBlock))
            for (UINT i = 0; i < got; ++i)
                text.push_back(static_cast<wchar_t>(block[i]));
        file.Close();
    } catch (const CFileException&) {
        return FALSE;
    }
    std::vector<CString> tokens;
    VyxHtmlElement::SplitElement(CString(text.c_str(), static_cast<int>(text.size())), tokens);
    m_Root.BuildTree(tokens, 0, TRUE);
    return TRUE;
}

int VyxHtml::Load(LPCTSTR text)
{
    Close();
    return m_Root.AddChild_Html(text);
}

BOOL VyxHtml::Save(LPCTSTR path) const
{
    if (VyxGF::CreateFileW(path, 1, 1) < 0)
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate))
        return FALSE;
    try {
        const BOOL written = m_Root.WriteToFile(file);
        file.Close();
        return written;
    } catch (const CFileException&) {
        return FALSE;
    }
}

VyxHtmlElement* VyxHtml::FindElement(LPCTSTR tagPath, int index) const
{
    return m_Root.FindChildFormPath(tagPath, index);
}

VyxHtmlElement* VyxHtml::FindElement(VyxHtmlElement* parent, LPCTSTR tagName, int index) const
{
    return parent ? parent->FindChild(tagName, index) : nullptr;
}
