// Elements picked by VyxHtmlElement::SelectChild; borrowed, not owned.
#pragma once

#include "utility/SaltrekExport.h"

#include <vector>

class VyxHtmlElement;

class SALTREK_EXPORT VyxHtmlSelection {
public:
    VyxHtmlSelection() = default;
    virtual ~VyxHtmlSelection() = default;

    void Reset() { m_Elements.clear(); }
    int GetCount() const { return static_cast<int>(m_Elements.size()); }
    VyxHtmlElement* GetElement(int index) const;
    // Has the element's parent remove and delete it.
    void DeleteElement(int index);
    void DeleteElementAll();

protected:
    friend class VyxHtmlElement;
    void AddElement(VyxHtmlElement* element) { m_Elements.push_back(element); }

private:
    std::vector<VyxHtmlElement*> m_Elements;
};
