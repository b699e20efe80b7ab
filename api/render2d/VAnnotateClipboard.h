// The viewer-wide annotation clipboard (viewer object 5024): one stored annotation element with
// the kind and graphic type of the object it was copied from. Independent of the desktop
// clipboard; what it holds is owned by it.
#pragma once

#include "api/host/CorbantExport.h"

struct ANNOTATE_INFO;

class CORBANT_EXPORT CVAnnotateClipboard {
public:
    CVAnnotateClipboard() = default;
    virtual ~CVAnnotateClipboard();
    CVAnnotateClipboard(const CVAnnotateClipboard&) = delete;
    CVAnnotateClipboard& operator=(const CVAnnotateClipboard&) = delete;

    // Drops what was held, then takes info; 2.
    int SetClipboardData(int annotationType, int graphicType, ANNOTATE_INFO* info);
    // The held element (still the clipboard's), null when empty; both numbers -1 then.
    ANNOTATE_INFO* GetClipboardData(int& annotationType, int& graphicType) const;
    int IsEmpty() const { return m_data == nullptr ? 1 : 0; }
    // Frees the element with its record; 2.
    int Empty();

private:
    int m_annotationType = -1;
    int m_graphicType = -1;
    ANNOTATE_INFO* m_data = nullptr;
};
