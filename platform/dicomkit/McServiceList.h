// Transfer-syntax lists, services and proposed service lists defined at run time, in
// addition to those of the configuration file. A run-time definition hides a
// configured one of the same name.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McNetworkTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// A list of transfer syntaxes ending with INVALID_TRANSFER_SYNTAX (0).
MC_STATUS MC_NewSyntaxList(const char* syntaxListName, TRANSFER_SYNTAX* syntaxes);
MC_STATUS MC_FreeSyntaxList(const char* syntaxListName);
// A service for a SOP class named by the toolkit's service name or by UID, proposed
// and accepted with the syntaxes of the list (null or empty: the default list of
// explicit and implicit VR little endian). The roles ask for SCU/SCP role selection.
MC_STATUS MC_NewServiceFromName(const char* serviceName, const char* sopClassName, const char* syntaxListName,
                                int scuRole, int scpRole);
MC_STATUS MC_NewServiceFromUID(const char* serviceName, const char* sopClassUid, const char* syntaxListName,
                               int scuRole, int scpRole);
MC_STATUS MC_FreeService(const char* serviceName);
// A service list of null-terminated service names, in proposal order.
MC_STATUS MC_NewProposedServiceList(const char* serviceListName, const char** serviceNames);
MC_STATUS MC_FreeServiceList(const char* serviceListName);

PLATFORM_DICOMKIT_EXPORT_END
