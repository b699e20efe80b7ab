// A document template ties a document class to the frame and view classes that show it,
// under one resource id (frame title, accelerators, document strings).
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

class CDocument;
class CFrameWnd;

class PLATFORM_UI_EXPORT CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    // docStrings: the seven "\n"-separated fields of the template's document string.
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass, LPCWSTR docStrings = nullptr);
    ~CDocTemplate() override = default;

    UINT GetResourceId() const { return m_nIDResource; }
    BOOL GetDocString(CString& out, DocStringIndex index) const;

    virtual CDocument* CreateNewDocument();
    // A frame for the document with a view of the view class; null when it cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* doc);
    // Null path: a new empty document. Null answer: the open failed.
    virtual CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) = 0;
    virtual CDocument* GetOpenDocument() const = 0;
    virtual void CloseAllDocuments(BOOL endSession) = 0;

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};
