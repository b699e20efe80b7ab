// The records that the hand-over to the outside 3D workstation exchanges with the viewer
// module (message 1740) and the study-list module (message 1546).
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMDocument.h"

namespace corbant {
// To the study-list module: the study description (_CX_MSG_STUDY_DESCRIPTION below), the
// server's root folder (a CString), and the request for the user's "name|password".
constexpr UINT kMsgHandOverStudyDescription = 1546;
constexpr UINT kMsgHandOverServerRoot = 1750;
constexpr UINT kRequestHandOverCredentials = 1960;
} // namespace corbant

class CStringArray;

// Message 1740: the study key ("-1" the current study) or the study keys to hand over, and
// the series keys the user selected.
struct _CX_MSG_EXT_LINK_3D {
    CString strStudyKey;
    CStringArray* pSeriesKeys = nullptr;
    CStringArray* pStudyKeys = nullptr;
};

// Message 1546: the server's description of one study into the answer document.
struct _CX_MSG_STUDY_DESCRIPTION {
    int nReserved = 0;
    int nStudyKey = 0;
    IXMLDOMDocumentPtr answer;
};
