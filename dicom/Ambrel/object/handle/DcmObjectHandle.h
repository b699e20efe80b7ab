// What a part of a data object is given of the object it works on: the object itself (whose
// handlers the toolkit's adapters call), its toolkit id, its own character-set code, its
// JPEG 2000 header flag and the status of its last toolkit call. Made for each call from the
// object's own members, so that a part costs the object no memory.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmTypes.h"

class CDcmObjectCommon;

class AMBREL_EXPORT DcmObjectHandle {
public:
    DcmObjectHandle(CDcmObjectCommon& owner, const int& id, int& ownCode, int& jp2Header, MC_STATUS& status)
        : m_owner(owner), m_id(id), m_ownCode(ownCode), m_jp2Header(jp2Header), m_status(status)
    {
    }

    CDcmObjectCommon& Owner() const { return m_owner; }
    int Id() const { return m_id; }

    // The code of the object's text values; -1 stands for it in every text operation.
    int OwnCode() const { return m_ownCode; }
    int ResolveCode(int nNLS) const { return nNLS == -1 ? m_ownCode : nNLS; }
    void TakeCode(int code) const { m_ownCode = code; }
    int* JP2HeaderFlag() const { return &m_jp2Header; }

    // Keeps the status of a toolkit call and turns it into the result: success exactly for 1.
    DCMRESULT Report(MC_STATUS status) const
    {
        m_status = status;
        return ResultOfStatus(status);
    }
    MC_STATUS Status() const { return m_status; }
    // Puts back a status kept before calls whose own status must not show.
    void Restore(MC_STATUS status) const { m_status = status; }

private:
    CDcmObjectCommon& m_owner;
    const int& m_id;
    int& m_ownCode;
    int& m_jp2Header;
    MC_STATUS& m_status;
};
