/*
 * Opens files into one document object and one frame, made on demand and then reused.
 * OpenDocumentFile finds the frame through the document's first view or makes a new one, then has
 * the document start empty or load the path, and runs InitialUpdateFrame only if that worked. The
 * destructor deletes the document.
 */
#include "ui/SingleDocTemplate.h"

#include "ui/Document.h"
#include "ui/FrameWnd.h"
#include "ui/View.h"
#include "ui/WinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass,
                                       LPCWSTR docStrings)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass, docStrings)
{
}

CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL makeVisible)
{
    bool created = false;
    if (m_pOnlyDoc == nullptr) {
        m_pOnlyDoc = CreateNewDocument();
        if (m_pOnlyDoc == nullptr)
            return nullptr;
        created = true;
    }
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    // A document without views, or whose first view has no CFrameWnd as its parent, gets a new
    // frame below.
    if (doc->GetViewCount() > 0)
        frame = dynamic_cast<CFrameWnd*>(doc->GetView(0)->GetParent());
    bool newFrame = false;
    if (frame == nullptr) {
        frame = CreateNewFrame(doc, nullptr);
        if (frame == nullptr) {
            // Only a document made in this call is taken back; one from an earlier call stays.
            if (created) {
                delete m_pOnlyDoc;
                m_pOnlyDoc = nullptr;
            }
            return nullptr;
        }
        newFrame = true;
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == nullptr)
            app->m_pMainWnd = frame;
    }
    // A frame made for a document that then fails goes again; it ends no program by that.
    auto dropFrame = [frame, newFrame] {
        if (!newFrame)
            return;
        CWinApp* app = AfxGetApp();
        // The main window pointer is cleared before DestroyWindow, so the program does not lose
        // its main window through this frame.
        if (app != nullptr && app->m_pMainWnd == frame)
            app->m_pMainWnd = nullptr;
        frame->DestroyWindow();
    };
    if (path == nullptr) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            dropFrame();
            return nullptr;
        }
    } else if (!doc->OnOpenDocument(path)) {
        dropFrame();
        return nullptr;
    } else {
        // Set only after a successful load, so this call does not give the document the name of a
        // file that failed.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CSingleDocTemplate::CloseAllDocuments(BOOL)
{
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->OnCloseDocument();
}
