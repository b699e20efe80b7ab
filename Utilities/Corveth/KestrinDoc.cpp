/*
 * Lets the document template create this empty document at run time.
 */
#include "Corveth/KestrinDoc.h"

IMPLEMENT_DYNCREATE(CKestrinDoc, CDocument)

CKestrinDoc::~CKestrinDoc() = default;
