/*
 * Owns the pages of a design, stored by key, and falls back to the extra page when a key is
 * unknown. Pages handed over are deleted on removal or with the design.
 */
#include "gdi/Tolvask_Design.h"

#include "gdi/Tolvask_Page.h"

Tolvask_Design::Tolvask_Design(unsigned id) : m_nID(id) {}

Tolvask_Design::~Tolvask_Design() { ReleaseDesign(); }

int Tolvask_Design::AddPage(int key, Tolvask_Page* page)
{
    if (m_pages.count(key))
        return 0;
    m_pages[key].reset(page);
    return 1;
}

Tolvask_Page* Tolvask_Design::GetPage(int key) const
{
    const auto it = m_pages.find(key);
    return it != m_pages.end() ? it->second.get() : m_pExtraPage.get();
}

void Tolvask_Design::DeletePage(int key) { m_pages.erase(key); }

void Tolvask_Design::DeletePageAll() { m_pages.clear(); }

void Tolvask_Design::SetExtraPage(Tolvask_Page* page)
{
    // Resetting to the page already held would delete it and keep a dangling pointer.
    if (page != m_pExtraPage.get())
        m_pExtraPage.reset(page);
}

void Tolvask_Design::DeleteExtraPage() { m_pExtraPage.reset(); }

void Tolvask_Design::ReleaseDesign()
{
    DeletePageAll();
    DeleteExtraPage();
}

int Tolvask_Design::LoadFromXML(VyxXml&, IXMLDOMNodePtr&) { return 0; }
