// Pieces the signer shares between signing and verifying: the MAC digests by kind and
// name, the transfer syntax a MAC is computed in, and item and byte values of data sets.
#pragma once

#include "Ambrel/DcmTypes.h"
#include "Cresk/CreskExport.h"
#include "Cresk/DcmSigner.h"
#include "base/CString.h"

#include <memory>
#include <vector>

CRESK_EXPORT_BEGIN

class CDcmObjectCommon;

namespace cresk {

namespace tag {
constexpr unsigned long MACIDNumber = 0x04000005;
constexpr unsigned long MACCalculationTransferSyntaxUID = 0x04000010;
constexpr unsigned long MACAlgorithm = 0x04000015;
constexpr unsigned long DataElementsSigned = 0x04000020;
constexpr unsigned long DigitalSignatureUID = 0x04000100;
constexpr unsigned long SignatureDateTime = 0x04000105;
constexpr unsigned long CertificateType = 0x04000110;
constexpr unsigned long CertificateOfSigner = 0x04000115;
constexpr unsigned long Signature = 0x04000120;
constexpr unsigned long MACParametersSequence = 0x4FFE0001;
constexpr unsigned long DigitalSignaturesSequence = 0xFFFAFFFA;
} // namespace tag

// Elements that a MAC never covers, wherever they stand: the signatures themselves.
bool IsSignatureElement(unsigned long tag);

std::unique_ptr<CMacAlgorithm> MakeMac(mac_t mac);
// "RIPEMD160", "MD5", "SHA1".
const wchar_t* MacName(mac_t mac);
bool MacFromName(const CString& name, mac_t& mac);

// Explicit VR little endian for items and the uncompressed syntaxes, else the data set's own.
TRANSFER_SYNTAX MacSyntax(CDcmObjectCommon& object);

// The toolkit ids of the sequence's items, taken before any of them is walked, so that
// nested walks of the same sequence cannot disturb each other.
std::vector<int> ItemIds(CDcmObjectCommon& object, unsigned long tag);
// The tags of every attribute, in order.
std::vector<unsigned long> AttributeTags(CDcmObjectCommon& object);

DCMRESULT ReadBytes(CDcmObjectCommon& object, unsigned long tag, std::vector<unsigned char>& bytes);
// Sets an OB value, with one zero byte added to an odd length.
DCMRESULT WritePaddedBytes(CDcmObjectCommon& object, unsigned long tag, std::vector<unsigned char> bytes);

} // namespace cresk

CRESK_EXPORT_END
