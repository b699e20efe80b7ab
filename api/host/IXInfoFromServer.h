// The site profile: what the imaging library asks of the main program's information from the
// server (global object 1014).
#pragma once

#include "base/CString.h"

class IXInfoFromServer {
public:
    virtual ~IXInfoFromServer() = default;
    virtual int GetUserID() = 0;
    // Non-zero when studies are checked against the main database.
    virtual int IsMainDBCheck() = 0;
    // Non-zero when series with equal descriptions are combined when a study opens.
    virtual int IsCombineSeriesByDescription() = 0;
    // Which reading job opens first (0 first of the user's, 2 last of the user's, 3 last of
    // all, else the first of all).
    virtual int GetJobOpenType() = 0;
    // 1 and the folder when the profile names a local folder for job files, else 0.
    virtual int GetLocalJobFolder(CString& folder) = 0;
    // Non-zero when series compare their frames of reference.
    virtual int IsFrameOfReferenceCompared() = 0;
};
