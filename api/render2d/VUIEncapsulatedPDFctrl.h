// The document symbol of a cell that shows an encapsulated PDF instance; a click with the
// pointer tool writes the document to the program's temporary folder and opens it in the
// desktop's own PDF program; a cell that comes to show a document hands it over once, not on
// every refresh.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUICellControl.h"
#include "base/CString.h"

#include <vector>

class CVDataInstanceInfo;
class CVView;

class CORBANT_EXPORT CVUIEncapsulatedPDFctrl : public CVUICellControl {
public:
    static constexpr UINT kSymbolBitmap = 30099;
    static constexpr int kSymbolWidth = 59;
    static constexpr int kSymbolHeight = 60;
    static constexpr int kSmallestCell = 120;
    static constexpr DWORD kPointerTool = 10101;
    static constexpr UINT kOpenFailedText = 118;
    static constexpr const wchar_t* kOpenerName = L"xdg-open";

    CVUIEncapsulatedPDFctrl();
    ~CVUIEncapsulatedPDFctrl() override;

    // 1 when the cell's image is an encapsulated PDF document.
    int IsEncapsulatedPDF();
    int Draw(CDC* dc) override;
    // 2 when the open was attempted.
    int EndDragging(unsigned int flags, POINT* point) override;
    int Enable(int enable) override;
    // 2 when a change of the shown instance was passed on to the open.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Where the document of that instance is written: DCM_PDF_<SOP instance UID>.pdf in the
    // folder, or a fresh name when the UID is not a valid one.
    static CString DocumentPath(const CString& folder, const CString& sopInstanceUID);
    // The bytes of (0042,0011) of the file; false when the file is no DICOM file.
    static bool ReadDocument(const CString& location, std::vector<unsigned char>& bytes);
    // The program that opens the file (xdg-open found on PATH); tests put a stand-in first.
    static CString OpenerPath();

    const CString& GetLastLocation() const { return m_lastLocation; }
    const CString& GetLastDocument() const { return m_lastDocument; }

private:
    CVDataInstanceInfo* ShownInstance(CVView** cell);
    static CString TempFolder();
    static bool WriteDocument(const CString& path, const std::vector<unsigned char>& bytes);
    static bool OpenDocument(const CString& opener, const CString& path);
    static CString ShownLocation(CVDataInstanceInfo& instance);

    // The server location of the instance whose document was last written, and its file.
    CString m_lastLocation;
    CString m_lastDocument;
    // The location of the document last handed over for the cell's showing it.
    CString m_handedOver;
};
