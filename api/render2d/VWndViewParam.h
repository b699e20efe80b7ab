// The base of a function unit's view-parameter panel: it edits the unit's view properties,
// held as an XML text whose "//FU_Property" node the concrete panel works on.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"
#include "xml/XMLDOMDocument.h"

class CVSubject;
class IVObserver;

class CORBANT_EXPORT CVWndViewParam : public CWnd {
public:
    explicit CVWndViewParam(CSize size);
    ~CVWndViewParam() override;
    CVWndViewParam(const CVWndViewParam&) = delete;
    CVWndViewParam& operator=(const CVWndViewParam&) = delete;

    // Implemented by the concrete panel.
    virtual int SetViewParam(void* value) = 0;
    // Receives the "//FU_Property" node of the document (possibly empty).
    virtual int SetPropertyNode(IXMLDOMNodePtr node) = 0;
    virtual int ApplyViewParam(void* value) = 0;
    virtual int ResetViewParam(int flag) = 0;

    // Takes the property XML in a new document; a text that does not parse leaves the document
    // empty and a log entry.
    void SetXMLStringPtr(const CString& text);
    // The "//FU_Property" node, empty without a document.
    IXMLDOMNodePtr GetPropertyXML() const;

    void SetResRatio(float ratio) { m_resRatio = ratio; }
    float GetResRatio() const { return m_resRatio; }
    void SetLayout(CSize layout) { m_layout = layout; }
    CSize GetLayout() const { return m_layout; }
    CSize GetPanelSize() const { return m_panelSize; }
    void SetObserver(IVObserver* observer) { m_observer = observer; }
    IVObserver* GetObserver() const { return m_observer; }
    void SetSubject(CVSubject* subject) { m_subject = subject; }
    CVSubject* GetSubject() const { return m_subject; }
    void SetDisplayPageType(int type) { m_displayPageType = type; }
    int GetDisplayPageType() const { return m_displayPageType; }
    // Whether the image set the panel edits combines its series; a panel may offer less then.
    virtual void SetCombineMode(int combine) { m_combineMode = combine != 0 ? 1 : 0; }
    int GetCombineMode() const { return m_combineMode; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ReleaseDocument();

    float m_resRatio = 1.0f;
    CSize m_layout{1, 1};
    CSize m_panelSize;
    IXMLDOMDocumentPtr m_document;
    IVObserver* m_observer = nullptr;
    CVSubject* m_subject = nullptr;
    int m_displayPageType = 0;
    int m_combineMode = 0;
    // A word of the panel base that no panel reads.
    [[maybe_unused]] int m_reserved = 0;
};
