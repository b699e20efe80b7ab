// The results and progress phases of the web server agent's operations.
#pragma once

enum WASTAT : int {
    WA_OK = 0,
    WA_ABORTED = 1,
    WA_BAD_CONTENT = 2,
    WA_COMM_ERROR = 3,
    WA_HTTP_ERROR = 4,
    WA_NO_XML = 5,
};

enum WAPHASE : int {
    WAP_BEGIN = 0,
    WAP_REQUEST = 1,
    WAP_RESPONSE = 2,
    WAP_END = 3,
};
