#include "Ambrel/DcmAssoc.h"
#include "Ambrel/DcmObject.h"

DCMRESULT CDcmObject::VerifyTransferSyntax(CDcmAssoc& assoc)
{
    return VerifyTransferSyntax([&assoc](bool first, std::string& service, TRANSFER_SYNTAX& syntax) {
        MC_Service_Info info{};
        const DCMRESULT found = first ? assoc.GetFirstAcceptableService(&info) : assoc.GetNextAcceptableService(&info);
        if (found != DCM_SUCCESS)
            return false;
        service = info.ServiceName;
        syntax = info.SyntaxType;
        return true;
    });
}
