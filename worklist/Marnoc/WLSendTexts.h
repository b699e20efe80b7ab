// Ids of the send dialog's texts that name a cause (the study list's language texts).
#pragma once

#include "base/Types.h"

namespace wl_send_texts {

constexpr UINT kSendFailed = 1005;           // the reason
constexpr UINT kFilesSent = 1007;            // count of files
constexpr UINT kConnectFailed = 1008;        // the reason the server or the network gave
constexpr UINT kSyntaxRefused = 1011;        // syntax name, file, the syntaxes the server took
constexpr UINT kTestSucceeded = 1014;
constexpr UINT kTestFailed = 1015;           // the reason
constexpr UINT kOneFileSent = 1034;
constexpr UINT kNotStored = 1035;            // file, reason
constexpr UINT kNoAnswer = 1036;             // seconds waited
constexpr UINT kAnswerStatus = 1037;         // status
constexpr UINT kAnswerStatusComment = 1038;  // status, the server's comment
constexpr UINT kUnknownClass = 1039;         // SOP class UID
constexpr UINT kNoSyntax = 1040;
constexpr UINT kErrorCaption = 1041;

} // namespace wl_send_texts
