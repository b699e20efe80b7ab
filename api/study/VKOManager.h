// The key images that the reader marked in one data unit, and the key object selection
// document made of them: written, stored on the server and shown as a key-object series.
#pragma once

#include "Ambrel/DcmCode.h"
#include "Keldra/KIObject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <map>
#include <string>
#include <vector>

class CDcmObjectCommon;
class CVDataStudyInfo;

class CORBANT_EXPORT CVKOManager {
public:
    CVKOManager() = default;
    CVKOManager(const CVKOManager&) = delete;
    CVKOManager& operator=(const CVKOManager&) = delete;
    virtual ~CVKOManager();

    // Stored under "<SOP instance UID>_<frame number>", replacing an entry of that key.
    int AddToSelectList(CString sopInstanceUID, CString frameNumber, const KIObject& reference);
    int DeleteFromSelectList(CString sopInstanceUID, CString frameNumber);
    int ClearSelectList();
    int GetSelectCount() const { return static_cast<int>(m_selection.size()); }
    // The marked images' references, in the order of their keys.
    std::vector<KIObject> GetSelection() const;

    // 0 when the document was stored on the server (or nothing was selected), -1 when it
    // could not be made, written or stored; then nothing is uploaded, no file is left and
    // the selection is kept. The source object, when given, supplies patient and study.
    int SaveKO(CString title, CString subTitle, CString description, CVDataStudyInfo* study,
               CDcmObjectCommon* source);

    // The code of that meaning in that group of the code table; the group's own code when
    // the meaning is not among its entries; empty without the table or the group.
    DcmCode GetCodeFromTable(CString groupName, CString meaning);
    static IXMLDOMNodePtr FindChildByAttribute(IXMLDOMNodePtr node, CString name, CString value);

private:
    int FailSave(const CString& fileName);

    std::map<std::wstring, KIObject> m_selection;
};
