// The template of a program that shows one document at a time: one document object and one
// frame, reused for every file it opens.
#pragma once

#include "ui/DocTemplate.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                       const CRuntimeClass* viewClass, LPCWSTR docStrings = nullptr);
    ~CSingleDocTemplate() override;

    // Makes the document and the frame on first use. A failed open of the first document
    // destroys the new frame; a failed open later keeps the frame and what the document did.
    CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) override;
    CDocument* GetOpenDocument() const override { return m_pOnlyDoc; }
    void CloseAllDocuments(BOOL endSession) override;

private:
    CDocument* m_pOnlyDoc = nullptr;
};
