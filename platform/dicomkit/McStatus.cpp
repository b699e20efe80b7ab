#include "dicomkit/McStatus.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/McNetworkTypes.h"

namespace {

struct StatusText {
    MC_STATUS status;
    const char* text;
};

constexpr StatusText kTexts[] = {
    {MC_NORMAL_COMPLETION, "Normal Completion"},
    {MC_ALREADY_REGISTERED, "Application was already registered"},
    {MC_ASSOCIATION_ABORTED, "Association was aborted"},
    {MC_ASSOCIATION_CLOSED, "Association was closed"},
    {MC_ASSOCIATION_REJECTED, "Association negotiation failed"},
    {MC_ATTRIBUTE_HAS_VALUES, "Attribute already has values"},
    {MC_BUFFER_TOO_SMALL, "Buffer is too small for the value"},
    {MC_CONFIG_INFO_ERROR, "Configuration file could not be read"},
    {MC_EMPTY_VALUE, "Attribute has no value"},
    {MC_INCOMPATIBLE_VR, "Value representation does not allow this data type"},
    {MC_INCOMPATIBLE_VALUE, "Value does not fit the requested data type"},
    {MC_INVALID_APPLICATION_ID, "Application id is not valid"},
    {MC_CANNOT_COMPLY, "Callback cannot comply with request"},
    {MC_INVALID_APPLICATION_TITLE, "Application entity title is not valid"},
    {MC_INVALID_ITEM_ID, "Item id is not valid"},
    {MC_INVALID_MESSAGE_ID, "Message id is not valid"},
    {MC_INVALID_FILE_ID, "File id is not valid"},
    {MC_INVALID_TAG, "Tag is not valid or not in the data dictionary"},
    {MC_INVALID_VALUE_FOR_VR, "Value cannot be converted for the value representation"},
    {MC_INVALID_VR_CODE, "Value representation code is not valid here"},
    {MC_LIBRARY_ALREADY_INITIALIZED, "Library was already initialized"},
    {MC_LIBRARY_NOT_INITIALIZED, "Library is not initialized"},
    {MC_NO_MORE_VALUES, "No more values"},
    {MC_NULL_VALUE, "Attribute has a zero-length value"},
    {MC_TAG_NOT_FOUND, "Attribute is not in the object"},
    {MC_INVALID_PRIVATE_CREATOR, "Private creator is not valid"},
    {MC_NO_PRIVATE_BLOCK, "Private block is not reserved or none is free"},
    {MC_INVALID_GROUP, "Group is not a private group"},
    {MC_INVALID_PARAMETER, "Configuration parameter is not valid"},
    {MC_SYSTEM_ERROR, "System error"},
    {MC_ITEM_IN_USE, "Item already belongs to a sequence"},
    {MC_NO_CALLBACK, "No callback is registered for the attribute"},
    {MC_NOT_SR_CONTENT, "Object has no structured report content"},
    {MC_INVALID_DATA_TYPE, "Data type is not valid"},
    {MC_INVALID_LENGTH, "Length is not valid"},
    {MC_ATTRIBUTE_EXISTS, "Attribute is already in the object"},
    {MC_NO_MORE_ATTRIBUTES, "No more attributes"},
    {MC_INVALID_FILE, "Not a DICOM Part 10 file (no preamble and DICM prefix, or a bad header)"},
    {MC_UNEXPECTED_EOD, "Unexpected end of data"},
    {MC_STREAM_PARSE_ERROR, "Error parsing the data: a length or tag does not fit"},
    {MC_INVALID_TRANSFER_SYNTAX, "Invalid transfer syntax"},
    {MC_INVALID_DIRECTORY, "DICOMDIR record offset leads to no record"},
    {MC_NO_MORE_RECORDS, "No more directory records"},
    {MC_DOES_NOT_VALIDATE, "Message does not validate"},
    {MC_NO_MORE_ERRORS, "No more validation errors"},
    {MC_FILE_SYSTEM_ERROR, "File system error"},
    {MC_CANNOT_CONVERT_PIXELS, "Pixel data cannot be encoded in the transfer syntax"},
    {MC_NESTING_TOO_DEEP, "Sequences nest deeper than 200 levels"},
    {MC_DIRECTORY_CYCLE, "DICOMDIR records form a cycle"},
    {MC_MESSAGE_VALIDATES, "Message validates"},
    {MC_NULL_POINTER_PARM, "Null parameter"},
    {MC_INVALID_ASSOC_ID, "Association id is not valid"},
    {MC_CONNECT_FAILED, "Connection to the remote application failed"},
    {MC_INVALID_SERVICE_LIST_NAME, "Service list is not defined"},
    {MC_INVALID_REMOTE_AE, "No host name or port for the remote application"},
    {MC_NOT_NEGOTIATED, "Service was not negotiated on the association"},
    {MC_SECURE_CONNECTION_FAILED, "Secure connection could not be established"},
    {MC_NETWORK_ERROR, "Network connection failed"},
    {MC_INVALID_SERVICE_NAME, "Service is not defined"},
    {MC_INVALID_SYNTAX_LIST_NAME, "Transfer syntax list is not defined"},
    {MC_NO_NEGOTIATION_INFO, "No extended negotiation data"},
    {MC_NO_MORE_SERVICES, "No more accepted services"},
    {MC_NO_SERVICE_COMMAND, "Message has no service or command for this exchange"},
    {MC_LISTEN_FAILED, "Listening port could not be opened"},
    {MC_NO_PENDING_DATA, "No pending part of a message to read"},
    {MC_PROTOCOL_ERROR, "Peer sent a message that does not follow the protocol"},
    {MC_TIMEOUT, "Time-out waiting for the network partner"},
    {MC_NEGOTIATION_ABORTED, "Connection closed before negotiation ended"},
};

} // namespace

const char* MC_Error_Message(MC_STATUS status)
{
    for (const StatusText& entry : kTexts)
        if (entry.status == status)
            return entry.text;
    return "Unknown Error";
}
