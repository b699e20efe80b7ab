// Start and stop of the toolkit, its configuration values, version and log.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

PLATFORM_DICOMKIT_EXPORT_BEGIN

// Names the configuration file read at start-up (an ini file; the parameters are
// in its [Parameters] section, one NAME = value line each). Without one, the
// MERGE_INI environment variable names it; without either, built-in defaults hold.
// Must come before MC_Library_Initialization.
MC_STATUS MC_Set_MergeINI(const char* fileName);

// Starts the toolkit and reads the configuration file; a named file that cannot be
// read or holds a bad value fails with MC_CONFIG_INFO_ERROR. The providers are
// accepted for compatibility; this toolkit reads its configuration from the file.
MC_STATUS MC_Library_Initialization(MC_CONFIG_PROVIDER provider1, MC_CONFIG_PROVIDER provider2,
                                    MC_CONFIG_PROVIDER provider3);
// Why the last start or reset refused the configuration file: its path, and each problem with
// its line and reason. An empty text when the file was read. MC_BUFFER_TOO_SMALL when the
// text and its end do not fit.
MC_STATUS MC_Get_Configuration_Problem(int bufferSize, char* buffer);
// Stops the toolkit: releases every application and frees every message, file and item.
MC_STATUS MC_Library_Release();
// Reads the configuration file again; configuration values set since start-up are lost.
MC_STATUS MC_Library_Reset();

MC_STATUS MC_Set_Bool_Config_Value(BoolParm parm, int value);
MC_STATUS MC_Get_Bool_Config_Value(BoolParm parm, int* value);
MC_STATUS MC_Set_Int_Config_Value(IntParm parm, int value);
MC_STATUS MC_Get_Int_Config_Value(IntParm parm, int* value);
MC_STATUS MC_Set_Long_Config_Value(LongParm parm, long value);
MC_STATUS MC_Get_Long_Config_Value(LongParm parm, long* value);
MC_STATUS MC_Set_String_Config_Value(StringParm parm, const char* value);
MC_STATUS MC_Get_String_Config_Value(StringParm parm, int bufferSize, char* buffer);
MC_STATUS MC_Set_Log_Destination(LogParm parm, int destination);
MC_STATUS MC_Get_Log_Destination(LogParm parm, int* destination);

// Version text of the toolkit.
MC_STATUS MC_Get_Version_String(int bufferSize, char* buffer);

// Text put before every log line.
void MC_Set_Log_Prefix(const char* prefix);
// Function that receives log lines whose level goes to MC_LOG_MEMORY; null removes it.
void MC_Register_MemoryLog_Function(MC_MEMORY_LOG_FUNCTION function);
// Gives memory freed by the toolkit back to the system.
MC_STATUS MC_Cleanup_Memory(int timeout);

PLATFORM_DICOMKIT_EXPORT_END
