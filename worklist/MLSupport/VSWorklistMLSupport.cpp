#include "MLSupport/VSWorklistMLSupport.h"

CTextTable& CVSWorklistMLSupport::Texts()
{
    static CTextTable texts = {
        {1001, L"%d files to send."},
        {1002, L"1 file to send."},
        {1003, L"No files to send."},
        {1004, L"&Stop"},
        {1005, L"Sending failed. %s"},
        {1006, L"%d/%d sent."},
        {1007, L"%d files were sent."},
        {1008, L"Could not connect to the server."},
        {1009, L"The file could not be read."},
        {1010, L"The file could not be converted."},
        {1011, L"The server does not accept %s."},
        {1012, L"&Send"},
        {1013, L"All files were sent."},
        {1014, L"The network test succeeded."},
        {1015, L"The network test failed."},
        {1016, L"The studies of this medium could not be read."},
        {1018, L"Patient ID"},
        {1019, L"Patient Name"},
        {1020, L"Study Date"},
        {1021, L"Sex"},
        {1022, L"Birth Date"},
        {1023, L"Modality"},
        {1024, L"Series Description"},
        {1025, L"Study Description"},
        {1026, L"Request"},
        {1030, L"Body Part"},
        {1031, L"The AE title must be 1 to 16 characters, without backslashes or control characters."},
        {1032, L"The host name must not be empty or contain blanks or control characters."},
        {1033, L"The port must be a number from 1 to 65535."},
    };
    return texts;
}
