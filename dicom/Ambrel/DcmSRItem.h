// A content item of the structured-report tree of a message.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmItem.h"

class AMBREL_EXPORT CDcmSRItem : public CDcmItem {
public:
    explicit CDcmSRItem(int bBorrowed = 0) : CDcmItem(bBorrowed) {}

    // Places the child content item under this one.
    DCMRESULT AddChild(CDcmSRItem* child);
    // The first or next child; *pIsLast is 1 for the last child. On failure the out
    // object holds no item.
    DCMRESULT GetFirstChild(CDcmSRItem* child, int* pIsLast);
    DCMRESULT GetNextChild(CDcmSRItem* child, int* pIsLast);
    // Removes this content item from its tree.
    DCMRESULT Delete();
    // The item's position in the tree, such as "1.2.1".
    DCMRESULT GetLocation(CString& location);
};
