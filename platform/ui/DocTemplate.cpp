#include "ui/DocTemplate.h"

#include "ui/CreateContext.h"
#include "ui/Document.h"
#include "ui/FrameWnd.h"
#include "ui/FrameworkIds.h"
#include "ui/StringTable.h"
#include "ui/ResourceModule.h"
#include "ui/WinStyles.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass, LPCWSTR docStrings)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    if (docStrings != nullptr) {
        m_strDocStrings = docStrings;
    } else {
        wchar_t text[1024] = {};
        if (LoadStringW(AfxGetResourceHandle(), resourceId, text, static_cast<int>(std::size(text))) > 0)
            m_strDocStrings = text;
    }
}

BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const
{
    out.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        const int next = m_strDocStrings.Find(L'\n', start);
        if (next < 0)
            return FALSE;
        start = next + 1;
    }
    const int end = m_strDocStrings.Find(L'\n', start);
    out = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !out.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* made = m_pDocClass != nullptr ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(made);
    if (doc == nullptr) {
        delete made;
        return nullptr;
    }
    doc->m_pDocTemplate = this;
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    CObject* made = m_pFrameClass != nullptr ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (frame == nullptr) {
        delete made;
        return nullptr;
    }
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    frame->SetCreateContext(&context);
    // A frame that fails deletes itself with its window; one that never had a window does not.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (frame->GetSafeHwnd() == nullptr)
            delete frame;
        return nullptr;
    }
    frame->SetCreateContext(nullptr);
    frame->LoadAccelTable(m_nIDResource);
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    if (frame != nullptr)
        frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = L"Untitled";
    doc->SetTitle(title);
}
