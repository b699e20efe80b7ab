// The exam_close report of closed exams to the worklist side.
#pragma once

#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/host/XmlHelpers.h"
#include "base/CString.h"

// The exam_close document with its sender's record; the report goes out only when a study
// was found (the record's context then names its server data handle).
class CVExamCloseReport {
public:
    static constexpr UINT kMsgExamClose = 1712;

    CVExamCloseReport() : m_root(CreateXMLDocument(L"exam_close", TRUE)) {}

    IXMLDOMNodePtr Append(const wchar_t* name, const CString& key, const CString& csCode = CString())
    {
        IXMLDOMNodePtr element = m_root ? AppendChildElement(m_root, name, key, 0) : IXMLDOMNodePtr();
        if (element && !csCode.IsEmpty())
            SetAttribute(element, L"cs_code", csCode);
        return element;
    }
    IXMLDOMNodePtr Root() const { return m_root; }
    // The study found: its server data handle goes with the report (which may be null).
    void SetContext(void* context)
    {
        m_context = context;
        m_found = true;
    }
    bool HasContext() const { return m_found; }
    void Send() const
    {
        auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
        if (studyList == nullptr || !m_root)
            return;
        _WORKLIST_MSG message;
        message.context = m_context;
        message.request = GetOwnerDocument(m_root);
        message.answer = CreateEmptyXMLDocument(FALSE);
        studyList->Send(kMsgExamClose, nullptr, &message);
    }

private:
    IXMLDOMNodePtr m_root;
    void* m_context = nullptr;
    bool m_found = false;
};
