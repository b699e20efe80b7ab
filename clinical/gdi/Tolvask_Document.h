// A drawing document: an ordered list of pages plus at most one extra page drawn as many
// times as the data source asks, laid out in a row or a column, stored as XML.
#pragma once

#include "gdi/TolvaskExport.h"

#include "sorvel/Sorvel.h"

#include "base/Bstr.h"
#include "base/Object.h"
#include "ui/GdiPlus.h"
#include "xml/MsXml.h"

#include <memory>
#include <vector>

class CPrintDialog;
class CStringArray;
class Tolvask_DataSource;
class Tolvask_Page;
class Tolvask_PrintThread;
class VyxCallBack;
class VyxXml;
enum TOLVASK_IMAGEFORMAT : int;

struct __TOLVASK_DOCUMENT_HEADER {
    _bstr_t strID{L"Tolvask_1001"};
    _bstr_t strType{L"GDI"};
    _bstr_t strVersion{L"1.0.0.1"};
    _bstr_t strAuthor{L"TESSARIN Co.,Ltd."};
    _bstr_t strTitle{L"Untitled"};
    _bstr_t strLanguage{L"English"};
};

class TOLVASK_EXPORT Tolvask_Document : public CObject, public Sorvel {
    DECLARE_DYNCREATE(Tolvask_Document)

public:
    explicit Tolvask_Document(VyxLog* parent = nullptr, int inheritPrefix = 1, const wchar_t* name = nullptr);
    ~Tolvask_Document() override;
    Tolvask_Document(const Tolvask_Document&) = delete;
    Tolvask_Document& operator=(const Tolvask_Document&) = delete;

    virtual int Copy(Tolvask_Document* source, int refresh);

    // The document owns the pages it takes.
    int AddPage(Tolvask_Page* page);
    void InsertPage(Tolvask_Page* page, int index);
    Tolvask_Page* GetPage(int index) const;
    unsigned GetPageCount(int ordinaryOnly = 0) const;
    unsigned GetExtraPageCount() const { return m_nExtraPageCount; }
    void DeletePage(int index);
    void DeletePageAll();
    void SetExtraPage(Tolvask_Page* page);
    Tolvask_Page* GetExtraPage() const { return m_pExtraPage.get(); }
    void DeleteExtraPage();

    int GetPixelPerMM() const { return m_nPixelPerMM; }
    void SetPixelPerMM(int pixelsPerMM) { m_nPixelPerMM = pixelsPerMM; }
    Tolvask_DataSource* GetDataSource() const { return m_pDataSource; }
    const __TOLVASK_DOCUMENT_HEADER& GetHeader() const { return m_Header; }
    void SetHeader(const __TOLVASK_DOCUMENT_HEADER& header) { m_Header = header; }

    Gdiplus::SizeF GetPageSize(int index, Gdiplus::Unit unit, int zoom) const;
    Gdiplus::SizeF GetSize(Gdiplus::Unit unit, int zoom, int vertical, float gap) const;
    void Draw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float x, float y, int zoom, int vertical, float gap);
    void DrawPage(int index, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF pageRect, int zoom);
    void RefreshData(Tolvask_DataSource* source);
    int OpenHeader(const wchar_t* path, __TOLVASK_DOCUMENT_HEADER& header);

    // Printing on the document's print thread: a snapshot of the document is printed, so the
    // document stays usable (and may change) while the job runs.
    int IsPrinting() const;
    // `settings` is a global memory block holding a DEVMODEW, or null.
    int PrintEx(HDC dc, void* settings, int pageIndex, int extra, int copies, int deleteDC, VyxLog* log);
    int Print(HDC dc, int pageIndex, int extra, int copies, int deleteDC, VyxLog* log);
    int PrintDialog(CPrintDialog* dialog, int pageIndex, int extra, VyxLog* log);
    // Asks the job to stop after the page in progress and waits for the thread.
    void PrintCancel();
    // The print thread, for its state and log; null after a copy could not be made.
    Tolvask_PrintThread* GetPrintThread() const { return m_pPrintThread.get(); }

    // Pictures at natural size: one page, one file per page, or all pages in one file.
    int MakeImagePage(int index, const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality,
                      VyxCallBack* callback);
    int MakeImage(const wchar_t* path, CStringArray& files, TOLVASK_IMAGEFORMAT format, unsigned long quality,
                  VyxCallBack* callback);
    int MakeImage(int vertical, float gap, const wchar_t* path, TOLVASK_IMAGEFORMAT format, unsigned long quality,
                  VyxCallBack* callback);

protected:
    virtual Tolvask_Page* CreatePage(const wchar_t* className);
    virtual void OnGDIDocument_PrepareDataSource(Tolvask_DataSource* source);
    virtual void OnGDIDocument_RefreshPageData(Tolvask_DataSource* source);
    virtual int OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource* source);
    virtual void OnGDIDocument_PrepareExtraPage(Tolvask_DataSource* source, Tolvask_Page* extraPage, int pageNumber,
                                                int extraIndex);
    virtual int OnGDIDocument_ReadHeader(VyxXml& xml, IXMLDOMNodePtr& node, __TOLVASK_DOCUMENT_HEADER& header);
    virtual int OnGDIDocument_WriteHeader(VyxXml& xml, IXMLDOMNodePtr& node, __TOLVASK_DOCUMENT_HEADER& header);
    virtual void OnGDIDocument_PreparePrinting(int first, int last);

    void OnFileClose() override;
    int OnFileOpen(LPCTSTR path) override;
    int OnFileSave(LPCTSTR path) override;

private:
    // The opened file's root, or null with a log entry.
    IXMLDOMNodePtr OpenRoot(VyxXml& xml, const wchar_t* path, const wchar_t* function);
    Tolvask_Page* ReadPage(VyxXml& xml, IXMLDOMNodePtr& element);
    int WritePage(VyxXml& xml, IXMLDOMNodePtr& root, const wchar_t* name, long index, Tolvask_Page* page);
    void LogFailure(int code, const wchar_t* detail, const wchar_t* function, int line);
    // Draws one page of the layout at the position when it meets the clip.
    void DrawLaidOut(Tolvask_Page* page, int pageNumber, Gdiplus::Graphics* graphics, Gdiplus::RectF clip,
                     Gdiplus::PointF& position, int zoom, int vertical, float gap, int extra);

    // Makes this copy independent of its source: every use of the extra page becomes an
    // ordinary page, objects take private copies of their bound data, the source is let go.
    void MakePrintSnapshot();
    // Prepares the extra page for its use as page `index` (0-based, after the ordinary pages).
    void PrepareExtraUse(int index);

    __TOLVASK_DOCUMENT_HEADER m_Header;
    Tolvask_DataSource* m_pDataSource = nullptr;
    std::vector<std::unique_ptr<Tolvask_Page>> m_pages;
    std::unique_ptr<Tolvask_Page> m_pExtraPage;
    unsigned m_nExtraPageCount = 0;
    int m_nPixelPerMM = 4;
    std::unique_ptr<Tolvask_PrintThread> m_pPrintThread;
    std::unique_ptr<Tolvask_Document> m_pPrintDocument;  // the print copy; the print thread frees it
};
