// One committed edit of a clinical document: who made it and when, and its changes in order.
#pragma once

#include "xmldata/FeyrunExport.h"

#include "base/Bstr.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class VyxXml;
class VyxXMLChangeItem;

class FEYRUN_EXPORT VyxXMLModification {
public:
    VyxXMLModification();
    VyxXMLModification(const VyxXMLModification&) = delete;
    VyxXMLModification& operator=(const VyxXMLModification&) = delete;
    virtual ~VyxXMLModification();

    void Clear();
    int GetCount() const;
    // Null outside the list.
    VyxXMLChangeItem* GetChange(int index) const;
    // Takes ownership of the item; its index.
    int AddChange(VyxXMLChangeItem* item);
    int ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element);
    int WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const;

    _bstr_t UID;
    _bstr_t Date;
    _bstr_t Time;
    _bstr_t UserID;
    _bstr_t UserName;

private:
    std::vector<std::unique_ptr<VyxXMLChangeItem>> m_arrChange;
};
