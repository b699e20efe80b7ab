// The class library's document: the data that one or more views show, with its title and
// path. A document template makes it, opens it and ties it to its views.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

#include <vector>

class CDocTemplate;
class CView;

class PLATFORM_UI_EXPORT CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCWSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file name; addToMru puts the path into the recent-file list.
    virtual void SetPathName(LPCWSTR path, BOOL addToMru = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Views in the order they were added.
    void AddView(CView* view);
    void RemoveView(CView* view);
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    CView* GetView(int index) const;
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // The framework's steps: a new document empties the contents; an open first checks that
    // the file opens for reading (FALSE otherwise, with the standard message).
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCWSTR path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    // Commands reach the document after its view.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;

private:
    std::vector<CView*> m_views;
};

// The framework's message for a file that cannot be opened.
PLATFORM_UI_EXPORT void AfxReportOpenFailure(LPCWSTR path);
