// The document pane of a view that shows an encapsulated PDF instance; idle until the view holds one.
// It keeps the PDF viewer dialog for its lifetime; the documents open in the desktop's own PDF
// program, so that dialog's window is never made.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

#include <memory>

class cvDlgPDFViewer;

class CORBANT_EXPORT CVUIEncapsulatedPDFctrl : public CVUIComponent {
public:
    CVUIEncapsulatedPDFctrl();
    ~CVUIEncapsulatedPDFctrl() override;

    cvDlgPDFViewer* GetPDFViewer() const { return m_pdfViewer.get(); }

private:
    std::unique_ptr<cvDlgPDFViewer> m_pdfViewer;
};
