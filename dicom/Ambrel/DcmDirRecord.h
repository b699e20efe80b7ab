// One directory record of a DICOMDIR: an item that belongs to the DICOMDIR and is never
// freed by the record object, plus the entity (level) it belongs to.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmItem.h"

class AMBREL_EXPORT CDcmDirRecord : public CDcmItem {
public:
    CDcmDirRecord();
    ~CDcmDirRecord() override;

    // Forgets the record; frees nothing.
    DCMRESULT Close() override;
    // Attaches a record of an entity; the record's own (0008,0005) decides its
    // character set, otherwise the DICOMDIR's code, which is then written into it.
    DCMRESULT SetId(int nItemId, int nEntityId, int nNLS);
    int GetEntityId() const { return m_nEntityId; }

private:
    int m_nEntityId = 0;
};
