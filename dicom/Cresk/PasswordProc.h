// The caller's supply of the password of an encrypted private key.
#pragma once

// Places the password in `buffer` (at most `size` bytes, no terminator needed) and
// returns its length, or -1 for none. `writing` is set when a key is being saved.
typedef int (*DCM_PASSWORD_PROC)(char* buffer, int size, int writing, void* userData);
