// What a send will put on the association: for each file its SOP class in its own transfer
// syntax and, where the compression option re-encodes it, in the syntaxes the option makes.
// The association proposes only the classes the files are of, and each compressed syntax only
// for the classes that use it, which keeps a study of many classes and syntaxes, sent under a
// site's list of any length, within the contexts one association can hold.
#pragma once

#include "Ambrel/DcmTypes.h"
#include "Marnoc/MarnocExport.h"
#include "base/CString.h"

#include <string>
#include <utility>
#include <vector>

class CDcmApp;

class MARNOC_EXPORT CWLSendPlan {
public:
    using Uses = std::vector<std::pair<std::string, TRANSFER_SYNTAX>>;

    // The (SOP class UID, transfer syntax) pairs of the files under the option, the plain
    // syntaxes named as explicit VR little endian; a file that cannot be read adds nothing (its
    // send says why).
    static Uses Make(CDcmApp* app, const std::vector<CString>& files, int compression);

    // The syntaxes an option re-encodes a file in (none for the options that keep it).
    static std::vector<TRANSFER_SYNTAX> Targets(int compression);
};
