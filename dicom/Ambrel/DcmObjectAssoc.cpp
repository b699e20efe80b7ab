#include "Ambrel/DcmAssoc.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/TextConvert.h"

DCMRESULT CDcmObject::VerifyTransferSyntax(CDcmAssoc& assoc, CString* taken)
{
    std::string name;
    const DCMRESULT result = VerifyTransferSyntax(
        [&assoc](bool first, AcceptedOffer& offer) {
            MC_Service_Info info{};
            const DCMRESULT found =
                first ? assoc.GetFirstAcceptableService(&info) : assoc.GetNextAcceptableService(&info);
            if (found != DCM_SUCCESS)
                return false;
            offer.service = info.ServiceName;
            offer.sopClassUid = info.SOPClassUID;
            offer.syntax = info.SyntaxType;
            return true;
        },
        &name);
    if (result == DCM_SUCCESS && taken)
        *taken = ambrel::FromToolkit(name.c_str());
    return result;
}
