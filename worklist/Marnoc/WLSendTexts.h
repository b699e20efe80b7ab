// Ids of the study list's language texts that its send dialog and medium publisher show.
#pragma once

#include "base/Types.h"

namespace wl_send_texts {

constexpr UINT kFilesToSend = 1001; // count of files
constexpr UINT kOneFileToSend = 1002;
constexpr UINT kNoFilesToSend = 1003;
constexpr UINT kSendFailed = 1005;    // the reason
constexpr UINT kSentOfTotal = 1006;   // files sent, files in all
constexpr UINT kFilesSent = 1007;     // count of files
constexpr UINT kConnectFailed = 1008; // the reason the server or the network gave
constexpr UINT kFileNotRead = 1009;
constexpr UINT kFileNotConverted = 1010;
constexpr UINT kSyntaxRefused = 1011; // syntax name, file, the syntaxes the server took
constexpr UINT kSendButton = 1012;
constexpr UINT kAllFilesSent = 1013;
constexpr UINT kTestSucceeded = 1014;
constexpr UINT kTestFailed = 1015; // the reason
constexpr UINT kMediumNotRead = 1016;
constexpr UINT kOneFileSent = 1034;
constexpr UINT kNotStored = 1035;           // file, reason
constexpr UINT kNoAnswer = 1036;            // seconds waited
constexpr UINT kAnswerStatus = 1037;        // status, its meaning
constexpr UINT kAnswerStatusComment = 1038; // status, its meaning, the server's comment
constexpr UINT kUnknownClass = 1039;        // SOP class UID
constexpr UINT kNoSyntax = 1040;
constexpr UINT kErrorCaption = 1041;
constexpr UINT kSentAndNot = 1042;         // files sent, files in all, files not sent
constexpr UINT kFileNotSentBecause = 1043; // file, reason
constexpr UINT kFileNotSent = 1044;        // file

} // namespace wl_send_texts
