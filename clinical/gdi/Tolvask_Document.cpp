#include "gdi/Tolvask_Document.h"

#include "gdi/Tolvask_DataSource.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_PrintThread.h"

#include "common/VyxResult.h"
#include "utility/VyxXml.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(Tolvask_Document, CObject)

namespace tolvask_document {

constexpr const wchar_t* kRoot = L"TESSARIN_VYX_GDI_DOCUMENT";

struct HeaderField {
    const wchar_t* name;
    _bstr_t __TOLVASK_DOCUMENT_HEADER::*field;
};

constexpr HeaderField kHeaderFields[] = {
    {L"ID", &__TOLVASK_DOCUMENT_HEADER::strID},         {L"Type", &__TOLVASK_DOCUMENT_HEADER::strType},
    {L"Version", &__TOLVASK_DOCUMENT_HEADER::strVersion}, {L"Author", &__TOLVASK_DOCUMENT_HEADER::strAuthor},
    {L"Title", &__TOLVASK_DOCUMENT_HEADER::strTitle},   {L"Language", &__TOLVASK_DOCUMENT_HEADER::strLanguage},
};

}  // namespace tolvask_document

Tolvask_Document::Tolvask_Document(VyxLog* parent, int inheritPrefix, const wchar_t* name)
    : Sorvel(parent, inheritPrefix, name),
      m_pPrintThread(std::make_unique<Tolvask_PrintThread>(this, 1, L"Tolvask_PrintThread"))
{
}

Tolvask_Document::~Tolvask_Document()
{
    // A job in progress finishes on its own copy before the document goes.
    m_pPrintThread.reset();
    m_pPrintDocument.reset();
    Sorvel::Close();
}

void Tolvask_Document::LogFailure(int code, const wchar_t* detail, const wchar_t* function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, code, VyxResult::GetResultString(code), detail, CString(__FILE__), function,
           line, 1);
}

int Tolvask_Document::AddPage(Tolvask_Page* page)
{
    if (!page)
        return -1;
    page->SetDocument(this);
    m_pages.emplace_back(page);
    return static_cast<int>(m_pages.size()) - 1;
}

void Tolvask_Document::InsertPage(Tolvask_Page* page, int index)
{
    if (!page)
        return;
    page->SetDocument(this);
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        m_pages.emplace_back(page);
    else
        m_pages.emplace(m_pages.begin() + index, page);
}

Tolvask_Page* Tolvask_Document::GetPage(int index) const
{
    const int count = static_cast<int>(m_pages.size());
    if (index >= 0 && index < count)
        return m_pages[static_cast<size_t>(index)].get();
    if (index >= count && index < count + static_cast<int>(m_nExtraPageCount))
        return m_pExtraPage.get();
    return nullptr;
}

unsigned Tolvask_Document::GetPageCount(int ordinaryOnly) const
{
    const auto count = static_cast<unsigned>(m_pages.size());
    return ordinaryOnly ? count : count + m_nExtraPageCount;
}

void Tolvask_Document::DeletePage(int index)
{
    if (index >= 0 && index < static_cast<int>(m_pages.size()))
        m_pages.erase(m_pages.begin() + index);
}

void Tolvask_Document::DeletePageAll()
{
    DeleteExtraPage();
    m_pages.clear();
}

void Tolvask_Document::SetExtraPage(Tolvask_Page* page)
{
    if (page == m_pExtraPage.get())
        return;
    m_pExtraPage.reset(page);
    if (page)
        page->SetDocument(this);
}

void Tolvask_Document::DeleteExtraPage()
{
    m_pExtraPage.reset();
    m_nExtraPageCount = 0;
}

Gdiplus::SizeF Tolvask_Document::GetPageSize(int index, Gdiplus::Unit unit, int zoom) const
{
    const Tolvask_Page* page = GetPage(index);
    return page ? page->GetPageSize(unit, zoom) : Gdiplus::SizeF(0, 0);
}

Gdiplus::SizeF Tolvask_Document::GetSize(Gdiplus::Unit unit, int zoom, int vertical, float gap) const
{
    Gdiplus::SizeF total(0, 0);
    const unsigned count = GetPageCount(0);
    for (unsigned i = 0; i < count; ++i) {
        const Gdiplus::SizeF size = GetPageSize(static_cast<int>(i), unit, zoom);
        if (vertical) {
            total.Width = std::max(total.Width, size.Width);
            total.Height += size.Height;
        } else {
            total.Height = std::max(total.Height, size.Height);
            total.Width += size.Width;
        }
    }
    if (count > 0)
        (vertical ? total.Height : total.Width) += static_cast<float>(count - 1) * gap;
    return total;
}

void Tolvask_Document::DrawLaidOut(Tolvask_Page* page, int pageNumber, Gdiplus::Graphics* graphics,
                                   Gdiplus::RectF clip, Gdiplus::PointF& position, int zoom, int vertical, float gap,
                                   int extra)
{
    const Gdiplus::SizeF size = page->GetPageSize(graphics->GetPageUnit(), zoom);
    const Gdiplus::RectF rect(position, size);
    Gdiplus::RectF common;
    if (Gdiplus::RectF::Intersect(common, rect, clip)) {
        if (extra && m_pDataSource)
            OnGDIDocument_PrepareExtraPage(m_pDataSource, page, pageNumber,
                                           pageNumber - 1 - static_cast<int>(m_pages.size()));
        page->Draw(graphics, clip, rect, zoom, pageNumber);
    }
    if (vertical)
        position.Y += size.Height + gap;
    else
        position.X += size.Width + gap;
}

void Tolvask_Document::Draw(Gdiplus::Graphics* graphics, Gdiplus::RectF clip, float x, float y, int zoom,
                            int vertical, float gap)
{
    if (!graphics)
        return;
    Gdiplus::PointF position(x, y);
    int number = 1;
    for (const auto& page : m_pages)
        DrawLaidOut(page.get(), number++, graphics, clip, position, zoom, vertical, gap, 0);
    if (!m_pExtraPage)
        return;
    for (unsigned k = 0; k < m_nExtraPageCount; ++k)
        DrawLaidOut(m_pExtraPage.get(), number++, graphics, clip, position, zoom, vertical, gap, 1);
}

void Tolvask_Document::DrawPage(int index, Gdiplus::Graphics* graphics, Gdiplus::RectF clip, Gdiplus::RectF pageRect,
                                int zoom)
{
    Tolvask_Page* page = GetPage(index);
    if (!page || !graphics)
        return;
    if (index >= static_cast<int>(m_pages.size()) && m_pDataSource)
        OnGDIDocument_PrepareExtraPage(m_pDataSource, page, index + 1, index - static_cast<int>(m_pages.size()));
    page->Draw(graphics, clip, pageRect, zoom, index + 1);
}

void Tolvask_Document::RefreshData(Tolvask_DataSource* source)
{
    m_pDataSource = source;
    OnGDIDocument_PrepareDataSource(source);
    if (m_pExtraPage && source) {
        const int count = OnGDIDocument_CalculateExtraPageCount(source);
        m_nExtraPageCount = count > 0 ? static_cast<unsigned>(count) : 0;
        m_pExtraPage->RefreshData(source, 0);
    } else {
        m_nExtraPageCount = 0;
    }
    OnGDIDocument_RefreshPageData(source);
}

void Tolvask_Document::OnGDIDocument_PrepareDataSource(Tolvask_DataSource*) {}

void Tolvask_Document::OnGDIDocument_RefreshPageData(Tolvask_DataSource* source)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->RefreshData(source, static_cast<int>(i) + 1);
}

int Tolvask_Document::OnGDIDocument_CalculateExtraPageCount(Tolvask_DataSource*) { return 0; }

void Tolvask_Document::OnGDIDocument_PrepareExtraPage(Tolvask_DataSource*, Tolvask_Page*, int, int) {}

void Tolvask_Document::OnGDIDocument_PreparePrinting(int, int) {}

Tolvask_Page* Tolvask_Document::CreatePage(const wchar_t*) { return new Tolvask_Page(0, this); }

int Tolvask_Document::Copy(Tolvask_Document* source, int refresh)
{
    if (!source || !source->IsKindOf(RUNTIME_CLASS(Tolvask_Document)) || source == this)
        return 0;
    Close();
    m_Header = source->m_Header;
    m_pDataSource = source->m_pDataSource;
    m_nPixelPerMM = source->m_nPixelPerMM;
    for (const auto& page : source->m_pages) {
        auto* copy = static_cast<Tolvask_Page*>(page->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->Copy(page.get());
        AddPage(copy);
    }
    if (source->m_pExtraPage) {
        auto* copy = static_cast<Tolvask_Page*>(source->m_pExtraPage->GetRuntimeClass()->CreateObject());
        if (copy) {
            copy->Copy(source->m_pExtraPage.get());
            SetExtraPage(copy);
        }
    }
    if (refresh && source->m_pDataSource)
        RefreshData(source->m_pDataSource);
    return 1;
}

int Tolvask_Document::OnGDIDocument_ReadHeader(VyxXml& xml, IXMLDOMNodePtr& node, __TOLVASK_DOCUMENT_HEADER& header)
{
    for (const auto& field : tolvask_document::kHeaderFields) {
        CString text;
        xml.GetChildNodeText2(node, field.name, text, 0);
        header.*field.field = _bstr_t(text);
    }
    return 1;
}

int Tolvask_Document::OnGDIDocument_WriteHeader(VyxXml& xml, IXMLDOMNodePtr& node, __TOLVASK_DOCUMENT_HEADER& header)
{
    for (const auto& field : tolvask_document::kHeaderFields)
        if (!xml.AddChildNode2(node, field.name, header.*field.field, 0))
            return 0;
    return 1;
}

void Tolvask_Document::OnFileClose() { DeletePageAll(); }

IXMLDOMNodePtr Tolvask_Document::OpenRoot(VyxXml& xml, const wchar_t* path, const wchar_t* function)
{
    if (!xml.Open(path)) {
        xml.SafeLogCopy(this);
        LogFailure(-202, L"open", function, __LINE__);
        return nullptr;
    }
    IXMLDOMNodePtr root;
    try {
        root = xml.GetNodeCount2(nullptr, tolvask_document::kRoot) > 0 ? xml.GetNode2(tolvask_document::kRoot, 0)
                                                                       : IXMLDOMNodePtr();
    } catch (const _com_error&) {
        xml.FlushLog();
        root = nullptr;
    }
    if (!root)
        LogFailure(-1000, tolvask_document::kRoot, function, __LINE__);
    return root;
}

Tolvask_Page* Tolvask_Document::ReadPage(VyxXml& xml, IXMLDOMNodePtr& element)
{
    CString className;
    xml.GetNodeAttribute2(element, L"class", className);
    std::unique_ptr<Tolvask_Page> page(CreatePage(className));
    if (!page || !page->ReadFromXML(xml, element)) {
        LogFailure(-207, className, L"Tolvask_Document::ReadPage", __LINE__);
        return nullptr;
    }
    return page.release();
}

int Tolvask_Document::OnFileOpen(LPCTSTR path)
{
    VyxXml xml(nullptr, 1, nullptr);
    IXMLDOMNodePtr root = OpenRoot(xml, path, L"Tolvask_Document::OnFileOpen");
    if (!root)
        return 0;
    IXMLDOMNodePtr info = xml.GetNodeCount2(root, L"DocumentInfo") > 0 ? xml.GetChildNode2(root, L"DocumentInfo", 0)
                                                                       : IXMLDOMNodePtr();
    __TOLVASK_DOCUMENT_HEADER header;
    if (!info || !OnGDIDocument_ReadHeader(xml, info, header)) {
        LogFailure(-207, L"DocumentInfo", L"Tolvask_Document::OnFileOpen", __LINE__);
        return 0;
    }
    // A document read replaces what the object held: an import never adds to the pages shown.
    Close();
    m_Header = header;
    const int count = xml.GetNodeCount2(root, L"Page");
    for (int i = 0; i < count; ++i) {
        IXMLDOMNodePtr element = xml.GetChildNode2(root, L"Page", i);
        if (Tolvask_Page* page = ReadPage(xml, element))
            AddPage(page);
    }
    if (xml.GetNodeCount2(root, L"ExtraPage") > 0) {
        IXMLDOMNodePtr element = xml.GetChildNode2(root, L"ExtraPage", 0);
        SetExtraPage(ReadPage(xml, element));
    }
    return 1;
}

int Tolvask_Document::WritePage(VyxXml& xml, IXMLDOMNodePtr& root, const wchar_t* name, long index,
                                Tolvask_Page* page)
{
    IXMLDOMNodePtr element = xml.AddChildNode2(root, name, L"", index);
    if (!element)
        return 0;
    xml.SetNodeAttribute2(element, L"class", page->GetClassNameW());
    return page->WriteToXML(xml, element);
}

int Tolvask_Document::OnFileSave(LPCTSTR path)
{
    VyxXml xml(nullptr, 1, nullptr);
    if (!xml.New() || !xml.CreateRoot2(tolvask_document::kRoot)) {
        xml.SafeLogCopy(this);
        LogFailure(-202, L"New", L"Tolvask_Document::OnFileSave", __LINE__);
        return 0;
    }
    IXMLDOMNodePtr root = xml.GetNode2(tolvask_document::kRoot, 0);
    IXMLDOMNodePtr info = xml.AddChildNode2(root, L"DocumentInfo", L"", 0);
    if (!info || !OnGDIDocument_WriteHeader(xml, info, m_Header)) {
        LogFailure(-208, L"DocumentInfo", L"Tolvask_Document::OnFileSave", __LINE__);
        return 0;
    }
    xml.RemoveChildNodeAll2(root, L"Page");
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (!WritePage(xml, root, L"Page", static_cast<long>(i), m_pages[i].get())) {
            LogFailure(-208, L"Page", L"Tolvask_Document::OnFileSave", __LINE__);
            return 0;
        }
    }
    xml.RemoveChildNodeAll2(root, L"ExtraPage");
    if (m_pExtraPage && !WritePage(xml, root, L"ExtraPage", 0, m_pExtraPage.get())) {
        LogFailure(-208, L"ExtraPage", L"Tolvask_Document::OnFileSave", __LINE__);
        return 0;
    }
    if (!xml.SaveAs(path)) {
        xml.SafeLogCopy(this);
        LogFailure(-203, path, L"Tolvask_Document::OnFileSave", __LINE__);
        return 0;
    }
    return 1;
}

int Tolvask_Document::OpenHeader(const wchar_t* path, __TOLVASK_DOCUMENT_HEADER& header)
{
    VyxXml xml(nullptr, 1, nullptr);
    IXMLDOMNodePtr root = OpenRoot(xml, path, L"Tolvask_Document::OpenHeader");
    if (!root)
        return 0;
    IXMLDOMNodePtr info = xml.GetNodeCount2(root, L"DocumentInfo") > 0 ? xml.GetChildNode2(root, L"DocumentInfo", 0)
                                                                       : IXMLDOMNodePtr();
    if (!info) {
        LogFailure(-207, L"DocumentInfo", L"Tolvask_Document::OpenHeader", __LINE__);
        return 0;
    }
    return OnGDIDocument_ReadHeader(xml, info, header);
}
