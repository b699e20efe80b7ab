#include "utility/VyxHtmlSelection.h"

#include "utility/VyxHtmlElement.h"

VyxHtmlElement* VyxHtmlSelection::GetElement(int index) const
{
    return index >= 0 && index < GetCount() ? m_Elements[static_cast<size_t>(index)] : nullptr;
}

namespace {

void RemoveFromItsParent(VyxHtmlElement* element)
{
    if (element->GetParent())
        element->GetParent()->RemoveChild(element);
    else
        delete element;
}

} // namespace

void VyxHtmlSelection::DeleteElement(int index)
{
    VyxHtmlElement* element = GetElement(index);
    if (!element)
        return;
    m_Elements.erase(m_Elements.begin() + index);
    RemoveFromItsParent(element);
}

void VyxHtmlSelection::DeleteElementAll()
{
    std::vector<VyxHtmlElement*> elements;
    elements.swap(m_Elements);
    for (VyxHtmlElement* element : elements)
        RemoveFromItsParent(element);
}
