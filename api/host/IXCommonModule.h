// The module interface of the main program's top-level modules (the viewer module 102, the
// study-list module 103): messages by number, with a data pointer or an input and an output.
#pragma once

class IXCommonModule {
public:
    virtual ~IXCommonModule() = default;
    virtual int Send(int message, IXCommonModule* sender, void* data) = 0;
    virtual int Request(int message, IXCommonModule* sender, void* input, void* output) = 0;
    virtual int Init(void* context) = 0;
    virtual int Destroy() = 0;
};
