// A set of pages keyed by number, with one extra page answering every other key.
#pragma once

#include "gdi/TolvaskExport.h"

#include "xml/MsXml.h"

#include <map>
#include <memory>

class Tolvask_Page;
class VyxXml;

class TOLVASK_EXPORT Tolvask_Design {
public:
    explicit Tolvask_Design(unsigned id);
    virtual ~Tolvask_Design();
    Tolvask_Design(const Tolvask_Design&) = delete;
    Tolvask_Design& operator=(const Tolvask_Design&) = delete;

    unsigned GetID() const { return m_nID; }
    // 0 when the key is taken; the page is then left to the caller.
    int AddPage(int key, Tolvask_Page* page);
    Tolvask_Page* GetPage(int key) const;
    unsigned GetPageCount() const { return static_cast<unsigned>(m_pages.size()); }
    void DeletePage(int key);
    void DeletePageAll();
    void SetExtraPage(Tolvask_Page* page);
    Tolvask_Page* GetExtraPage() const { return m_pExtraPage.get(); }
    void DeleteExtraPage();
    void ReleaseDesign();

protected:
    virtual int LoadFromXML(VyxXml& xml, IXMLDOMNodePtr& node);

private:
    unsigned m_nID;
    std::map<int, std::unique_ptr<Tolvask_Page>> m_pages;
    std::unique_ptr<Tolvask_Page> m_pExtraPage;
};
