// One lead of a waveform frame, handed out by pointer; owned by the frame's waveform set.
#pragma once

struct _LEADDATA {
    int code = -1;            // MFER lead code; -1 while unassigned
    unsigned int length = 0;  // samples
    short* data = nullptr;    // length samples, followed by 32 zeroed spare ones
};
