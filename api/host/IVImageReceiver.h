// The image-ready operation of a relation entity that asked the loader for an image.
#pragma once

struct _CALLERID;

class IVImageReceiver {
public:
    virtual ~IVImageReceiver() = default;
    // The image store is null when loading the image failed.
    virtual int OnImageReady(const _CALLERID& caller, void* imageStore, int imageType, int instanceIndex,
                             int frameIndex) = 0;
};
