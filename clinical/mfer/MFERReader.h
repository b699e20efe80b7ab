// The parsing loop of an MFER file: items into frames of tag sets.
#pragma once

#include "base/Types.h"

class CMFERFile;

class CMFERReader {
public:
    // Reports a message to the library's user (a repeated single-valued tag).
    using Notify = void (*)(const wchar_t* message, void* user);

    // Parses `length` bytes into frames of the file; frames parsed before a broken item
    // stay. 1 when every item was read.
    int ParseBuffer(CMFERFile& file, const BYTE* bytes, UINT length, Notify notify, void* user) const;
};
