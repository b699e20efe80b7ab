// The numbers the loader shares with its callers and companions: order kinds, the frame
// data status that every order drives forward and the bits of a frame's load flag word.
#pragma once

// Order kinds; callers pass them to the loader's requests and cancellations.
enum LOADER_TARGET_TYPE : int {
    LTT_IMAGE = 1,
    // A foreground request that is dropped as a group with the other temporary loads.
    LTT_TEMP_IMAGE = 2,
    // Probes only: matches kinds 1, 2 and 18.
    LTT_ANY_IMAGE = 3,
    LTT_VOLUME = 5,
    LTT_PRELOAD = 8,
    LTT_BACKGROUND = 9,
    LTT_BACKGROUND_HEADER = 10,
    // Reserved: the worker removes such an order without loading anything.
    LTT_FILE_CACHE = 11,
    // 14 to 16 are never queued; they select the header read.
    LTT_HEADER = 14,
    LTT_LUMEQ_HEADER = 15,
    LTT_HEADER_FOR_ERROR_CORRECTION = 16,
    // A kind 1 or 2 order whose frame is partly decoded and waits with the pre-loading.
    LTT_PENDING_IMAGE = 17,
    // Not carried past a first decoded preview while it is in the order queue.
    LTT_LOW_PRIORITY_IMAGE = 18,
    LTT_PENDING_LOW_PRIORITY_IMAGE = 19,
};

enum FRAME_DATA_STATUS : int {
    FDS_EMPTY = 0,  // also: start again from the first step
    FDS_PARTIAL = 1,
    FDS_PARTIAL_DECODED = 2,
    FDS_PARTIAL_MORE = 3,
    FDS_DOWNLOADED = 4,
    FDS_DOWNLOADED_AFTER_PARTIAL = 5,
    FDS_DECODED = 6,
    FDS_ERROR = 7,
    FDS_ERROR_INSUFFICIENT_MEMORY = 8,
    FDS_ERROR_RETRY_GET_HEADER = 9,
    FDS_ERROR_RETRY_DOWNLOAD_WHOLE_FILE = 10,
    FDS_ERROR_RETRY_WITH_MERGE = 11,
};

// Bits of the frame data's flag word that the loader uses.
enum FRAME_DATA_FLAG : int {
    FDF_ALL_STEPS_DOWNLOADED = 0x01,
    FDF_COMPLETE = 0x02,
    FDF_FINAL_DECODED = 0x20,
    FDF_TIMED_OUT = 0x40,
};
