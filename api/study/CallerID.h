// The record by which a caller that holds decoded pixels names itself (all fields 32-bit).
#pragma once

struct _CALLERID {
    int row = 0;         // row of the data unit
    int column = 0;      // column within the row
    int viewId = 0;      // the caller's view id: the view id of a delivery's packed id
    int imageIndex = 0;  // the caller's own image index: the parameter index of that id
    int relationId = 0;  // the caller's relation in the relation manager
    unsigned int volumeId = 0;  // on delivery: the data UID the image is meant for
};
