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

class Tolvask_DataSource;
class Tolvask_Page;
class VyxXml;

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

    __TOLVASK_DOCUMENT_HEADER m_Header;
    Tolvask_DataSource* m_pDataSource = nullptr;
    std::vector<std::unique_ptr<Tolvask_Page>> m_pages;
    std::unique_ptr<Tolvask_Page> m_pExtraPage;
    unsigned m_nExtraPageCount = 0;
    int m_nPixelPerMM = 4;
};
