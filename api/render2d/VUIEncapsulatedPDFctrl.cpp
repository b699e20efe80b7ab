#include "api/render2d/VUIEncapsulatedPDFctrl.h"

#include "api/dialogs/cvDlgPDFViewer.h"

CVUIEncapsulatedPDFctrl::CVUIEncapsulatedPDFctrl() : CVUIComponent(0), m_pdfViewer(std::make_unique<cvDlgPDFViewer>()) {}

CVUIEncapsulatedPDFctrl::~CVUIEncapsulatedPDFctrl() = default;
