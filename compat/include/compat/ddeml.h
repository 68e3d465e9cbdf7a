// DDE client calls, for the one server a program talks to: the Program
// Manager ("PROGMAN" service and topic).  Its execute commands
// [CreateGroup(name)], [ShowGroup(name,n)] and [AddItem(command,name)]
// become desktop entries: a group is the folder
// $XDG_DATA_HOME/applications/<group>, an item the file <item>.desktop in
// the last group created or shown.  Only client instances
// (APPCMD_CLIENTONLY) and XTYP_EXECUTE transactions are supported.
#pragma once

#include "compat/wintypes.h"

using HCONV = struct HCONV__*;
using HSZ = struct HSZ__*;
using HDDEDATA = struct HDDEDATA__*;
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 uintptr_t data1, uintptr_t data2);
struct CONVCONTEXT;
using PCONVCONTEXT = CONVCONTEXT*;

#define APPCMD_CLIENTONLY 0x00000010u
#define CP_WINANSI 1004
#define CF_TEXT 1
#define XTYP_EXECUTE 0x4050u
#define DMLERR_NO_ERROR 0u
#define DMLERR_DLL_USAGE 0x4004u
#define DMLERR_INVALIDPARAMETER 0x4006u
#define DMLERR_NOTPROCESSED 0x4009u

UINT DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD flags, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int code_page);
BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz);
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context);
BOOL DdeDisconnect(HCONV conv);
HDDEDATA DdeCreateDataHandle(DWORD instance, LPBYTE data, DWORD size, DWORD offset, HSZ item, UINT format,
                             UINT flags);
BOOL DdeFreeDataHandle(HDDEDATA data);
// With size (DWORD)-1 the data is a handle from DdeCreateDataHandle, which
// the call frees.  Execute transactions return a non-null value on success.
HDDEDATA DdeClientTransaction(LPBYTE data, DWORD size, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, LPDWORD result);
UINT DdeGetLastError(DWORD instance);

#include <string>

namespace compat {
// The host path of the desktop entry that [AddItem(..., item)] writes in
// the group (CP1252 names), whether or not it exists.
std::string desktop_entry_path(const std::string& group, const std::string& item);
}  // namespace compat
