// The committed modifications of a document, oldest first; a modification's index is its
// history position. Moves a DOM between positions by writing old values (undo) or new values
// (redo) into it.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class VyxXml;
class VyxXMLModification;

class FEYRUN_EXPORT VyxXMLModificationGroup {
public:
    VyxXMLModificationGroup();
    VyxXMLModificationGroup(const VyxXMLModificationGroup&) = delete;
    VyxXMLModificationGroup& operator=(const VyxXMLModificationGroup&) = delete;
    virtual ~VyxXMLModificationGroup();

    void Clear();
    int GetCount() const;
    // Raises CInvalidArgException outside the list.
    VyxXMLModification* GetModification(int index) const;
    // The new history position; -1 for null.
    int Add(std::unique_ptr<VyxXMLModification> modification);
    // The newest modification out of the list (null when empty).
    std::unique_ptr<VyxXMLModification> DetachLast();
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;
    int ApplyModifications(VyxXml& xml, const wchar_t* rootPath, int from, int to) const;

protected:
    void UndoModification(VyxXml& xml, const IXMLDOMNodePtr& root, const VyxXMLModification& modification) const;
    void RedoModification(VyxXml& xml, const IXMLDOMNodePtr& root, const VyxXMLModification& modification) const;

private:
    void ApplyValues(VyxXml& xml, const IXMLDOMNodePtr& root, const VyxXMLModification& modification,
                     int useNew) const;

    std::vector<std::unique_ptr<VyxXMLModification>> m_arrModification;
};
