// Basic types of the DICOM toolkit layer: status codes, value representations,
// data types, configuration parameters and callback signatures.
#pragma once

// Status of every toolkit call. 1 is normal completion; 4000 and above are the
// toolkit's information and error codes, each with a text from MC_Error_Message.
// Codes 4000-4039 belong to the data layer (library, applications, values),
// 4040-4069 to files, streams and DICOMDIR, 4070 and above to the network,
// apart from the fixed codes that callers test by number.
enum MC_STATUS : int {
    MC_NORMAL_COMPLETION = 1,

    MC_ALREADY_REGISTERED = 4000,
    MC_ASSOCIATION_ABORTED = 4001,
    MC_ASSOCIATION_CLOSED = 4002,
    MC_ASSOCIATION_REJECTED = 4003,
    MC_ATTRIBUTE_HAS_VALUES = 4004,
    MC_BUFFER_TOO_SMALL = 4005,
    MC_CONFIG_INFO_ERROR = 4006,
    MC_EMPTY_VALUE = 4007,
    MC_INCOMPATIBLE_VR = 4008,
    MC_INCOMPATIBLE_VALUE = 4009,
    MC_INVALID_APPLICATION_ID = 4010,
    MC_CANNOT_COMPLY = 4011,
    MC_INVALID_APPLICATION_TITLE = 4012,
    MC_INVALID_ITEM_ID = 4013,
    MC_INVALID_MESSAGE_ID = 4014,
    MC_INVALID_FILE_ID = 4015,
    MC_INVALID_TAG = 4016,
    MC_INVALID_VALUE_FOR_VR = 4017,
    MC_INVALID_VR_CODE = 4018,
    MC_LIBRARY_ALREADY_INITIALIZED = 4019,
    MC_LIBRARY_NOT_INITIALIZED = 4020,
    MC_NO_MORE_VALUES = 4021,
    MC_NULL_VALUE = 4022,
    MC_TAG_NOT_FOUND = 4023,
    MC_INVALID_PRIVATE_CREATOR = 4024,
    MC_NO_PRIVATE_BLOCK = 4025,
    MC_INVALID_GROUP = 4026,
    MC_INVALID_PARAMETER = 4027,
    MC_SYSTEM_ERROR = 4028,
    MC_ITEM_IN_USE = 4029,
    MC_NO_CALLBACK = 4030,
    MC_NOT_SR_CONTENT = 4031,
    MC_INVALID_DATA_TYPE = 4032,
    MC_INVALID_LENGTH = 4033,
    MC_ATTRIBUTE_EXISTS = 4034,
    MC_NO_MORE_ATTRIBUTES = 4035,

    MC_MESSAGE_VALIDATES = 4050,
    MC_NULL_POINTER_PARM = 4070,
    MC_TIMEOUT = 4081,
    MC_NEGOTIATION_ABORTED = 4115,
};

// Value representations. The text representations are numbered alphabetically
// from AE 0 to UT 13; callers rely on LO 7, LT 8, PN 9, SH 10, ST 11, UT 13.
enum MC_VR : int {
    AE = 0, AS, CS, DA, DS, DT, IS, LO, LT, PN, SH, ST, TM, UT,
    UI, SS, US, AT, SL, UL, FL, FD, UNKNOWN_VR, OB, OW, OD, OF, OL, SQ,
    UC, UR, OV, SV, UV,
};

// Data types of the generic value calls (MC_Set_Value / MC_Get_Value).
enum MC_DT : int {
    String_Type = 0,
    Int_Type,
    UInt_Type,
    ShortInt_Type,
    UShortInt_Type,
    LongInt_Type,
    ULongInt_Type,
    Float_Type,
    Double_Type,
    Buffer_Type,
};

// What an attribute callback is asked to do.
enum CALLBACK_TYPE : int {
    REQUEST_FOR_DATA = 0,
    REQUEST_FOR_DATA_LENGTH,
    PROVIDING_DATA,
    PROVIDING_DATA_LENGTH,
};

// Transfer syntaxes; the compressed ones follow.
enum TRANSFER_SYNTAX : int {
    INVALID_TRANSFER_SYNTAX = 0,
    IMPLICIT_LITTLE_ENDIAN = 100,
    EXPLICIT_LITTLE_ENDIAN = 101,
    EXPLICIT_BIG_ENDIAN = 102,
};

// Configuration parameters, one enumeration per kind of value.
enum BoolParm : int {
    ACCEPT_ANY_APPLICATION_TITLE = 0,
    ACCEPT_ANY_HOSTNAME,
    EXPORT_UNDEFINED_LENGTH_SQ,
    TCPIP_NODELAY, // sockets send at once instead of waiting for acknowledgements
    BOOL_PARM_COUNT,
};

enum IntParm : int {
    ARTIM_TIMEOUT = 0,
    ASSOC_REPLY_TIMEOUT,
    RELEASE_TIMEOUT,
    WRITE_TIMEOUT,
    INACTIVITY_TIMEOUT,
    TCPIP_LISTEN_PORT,
    CONNECT_TIMEOUT, // 6: seconds; callers change it around a quick connect
    MAX_PENDING_CONNECTIONS,
    PDU_MAXIMUM_LENGTH,
    INT_PARM_COUNT,
};

enum LongParm : int {
    WORK_BUFFER_SIZE = 0,
    LARGE_DATA_SIZE,
    LONG_PARM_COUNT,
};

enum StringParm : int {
    LOG_FILE = 0,
    IMPLEMENTATION_CLASS_UID,
    IMPLEMENTATION_VERSION,
    STRING_PARM_COUNT,
};

// Where log lines of each level go: a combination of the destination bits.
enum LogParm : int {
    ERROR_LOG_DESTINATION = 0,
    WARNING_LOG_DESTINATION,
    INFO_LOG_DESTINATION,
    TRACE_LOG_DESTINATION,
    LOG_PARM_COUNT,
};

enum MC_LOG_DESTINATION : int {
    MC_LOG_NONE = 0,
    MC_LOG_FILE = 1,
    MC_LOG_SCREEN = 2,
    MC_LOG_MEMORY = 4,
};

enum MsgLogType : int {
    MC_LOG_ERROR = 0,
    MC_LOG_WARNING,
    MC_LOG_INFO,
    MC_LOG_TRACE,
};

// Configuration providers handed to MC_Library_Initialization.
typedef void* (*MC_CONFIG_PROVIDER)();

// Attribute callback: supplies (REQUEST_...) or receives (PROVIDING_...) the
// value of one attribute of a message.
typedef MC_STATUS (*MC_ATTRIBUTE_CALLBACK)(int msgId, unsigned long tag, void* userInfo,
                                           CALLBACK_TYPE type, unsigned long* dataLength,
                                           void** dataBuffer, int isFirst, int* isLast);
typedef MC_STATUS (*MC_PRIVATE_ATTRIBUTE_CALLBACK)(int msgId, const char* privateCreator,
                                                   unsigned short group, unsigned char elementByte,
                                                   void* userInfo, CALLBACK_TYPE type,
                                                   unsigned long* dataLength, void** dataBuffer,
                                                   int isFirst, int* isLast);

typedef void (*MC_MEMORY_LOG_FUNCTION)(MsgLogType type, const char* message);
