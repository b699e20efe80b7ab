/*
 * Answers every value id with empty text, for derived sources to override.
 */
#include "gdi/Tolvask_DataSource.h"

IMPLEMENT_DYNCREATE(Tolvask_DataSource, CObject)

_bstr_t Tolvask_DataSource::GetValue(unsigned) { return _bstr_t(L""); }

_bstr_t Tolvask_DataSource::GetValueEx(unsigned, int) { return _bstr_t(L""); }
