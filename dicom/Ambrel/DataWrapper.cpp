/*
 * Defines constructor and destructor where GetValueExContext is complete, as its unique_ptr needs
 * for deletion.
 */
#include "Ambrel/DataWrapper.h"

#include "Ambrel/GetValueExContext.h"

DataWrapper::DataWrapper(void* userData, CDcmObjectCommon* object) : pUserData(userData), pObject(object) {}

DataWrapper::~DataWrapper() = default;
