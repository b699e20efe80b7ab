// The EKG viewer's document: nothing is read into it or written from it; the records live in
// the program's record list.
#pragma once

#include "ui/Document.h"

class CKestrinDoc : public CDocument {
    DECLARE_DYNCREATE(CKestrinDoc)
public:
    CKestrinDoc() = default;
    ~CKestrinDoc() override;
};
