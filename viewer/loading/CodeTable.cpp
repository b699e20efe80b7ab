#include "viewer/loading/CodeTable.h"

#include "api/study/VKOManager.h"

// One reader of the table: the key-object manager's, which writes the documents.
DcmCode LookupCodeTable(CString name, CString meaning)
{
    CVKOManager reader;
    return reader.GetCodeFromTable(name, meaning);
}
