/*
 * Pellox.dll: file digests computed on worker threads, reported to a window.
 *
 * Calling convention: every plain export is __stdcall (WINAPI), the convention
 * a Windows caller of a DLL's plain functions expects, and is exported under
 * its undecorated name (no leading underscore, no @n suffix) on both 32-bit
 * and 64-bit Windows. On 64-bit Windows __stdcall is the one x64 convention.
 * Load the functions by name with GetProcAddress (the PFN_ types below), or
 * link the import library, whose 32-bit symbols carry the name@n decoration
 * that a __stdcall declaration asks for.
 *
 * Order of use:
 *   1. doInitDLL(window)                 the window that receives WM_COPYDATA
 *   2. doLoadFile(path, byteCount)       wait for notification 103
 *   3. doCRC32 / doMD5 / doSHA256 / doSHA512 / doWhirlpool, one at a time,
 *      each followed by its notification before the next
 *   4. doReleaseBuffer, then back to 2 for another file
 *   5. doExitDLL
 *
 * Results: a started operation returns the handle of its worker thread as a
 * 32-bit value (0 if no thread could be started); the caller owns that
 * thread handle, (HANDLE)(INT_PTR)result, and must close it like any other
 * kernel handle once it no longer needs it. Failures are negative:
 * -1 not initialised, -3 no file buffer, -5 file not opened or no memory for
 * the digest. A negative result is never followed by a notification.
 *
 * Notifications: the worker calls SendMessageW(window, WM_COPYDATA, 0, &cds)
 * and waits until the window procedure returns, so the window's thread must
 * keep processing messages and must not wait on a worker's handle before that
 * worker's notification has been handled. The payload lives only while the
 * message is being handled; copy what you keep.
 *
 *   dwData  cbData                       payload
 *   103     0 loaded, 0xFFFFFFFF short   none (lpData is NULL)
 *   1       129                          Whirlpool, 128 upper-case hex digits + zero
 *   2       129                          SHA-512, 128 hex digits + zero
 *   4       65                           SHA-256, 64 hex digits + zero
 *   5       33                           MD5, 32 hex digits + zero
 *   6       number of digits (no zero)   CRC-32 in unsigned decimal, then a zero
 *   99      19                           "hello world !!!" and four zero bytes
 */
#ifndef PELLOX_H
#define PELLOX_H

#include <windows.h>

#ifdef PELLOX_BUILDING_DLL
#define PELLOX_API /* exported through Pellox.def */
#define PELLOX_CLASS_API
#else
#define PELLOX_API __declspec(dllimport)
#define PELLOX_CLASS_API __declspec(dllimport)
#endif

#define PELLOX_CALL __stdcall

/* Notification codes (COPYDATASTRUCT::dwData). */
#define PELLOX_NOTIFY_WHIRLPOOL 1
#define PELLOX_NOTIFY_SHA512 2
#define PELLOX_NOTIFY_SHA256 4
#define PELLOX_NOTIFY_MD5 5
#define PELLOX_NOTIFY_CRC32 6
#define PELLOX_NOTIFY_THREAD_TEST 99
#define PELLOX_NOTIFY_LOADED 103
#define PELLOX_SHORT_READ 0xFFFFFFFFu /* cbData of notification 103 */

/* Negative results. */
#define PELLOX_ERROR_NOT_INITIALISED (-1)
#define PELLOX_ERROR_NO_BUFFER (-3)
#define PELLOX_ERROR_NOT_OPENED (-5)

#ifdef __cplusplus
extern "C" {
#endif

/* -1 for a zero window; otherwise 0, and the window receives the notifications. */
PELLOX_API int PELLOX_CALL doInitDLL(HWND window);
/* Reads byteCount bytes of the file (ANSI path) on a worker; notification 103.
 * Releases a buffer that an earlier load left. -3 also for a negative count. */
PELLOX_API int PELLOX_CALL doLoadFile(const char* path, int byteCount);
PELLOX_API int PELLOX_CALL doCRC32(void);
PELLOX_API int PELLOX_CALL doMD5(void);
PELLOX_API int PELLOX_CALL doSHA256(void);
PELLOX_API int PELLOX_CALL doSHA512(void);
PELLOX_API int PELLOX_CALL doWhirlpool(void);
/* Both return 0. */
PELLOX_API int PELLOX_CALL doReleaseBuffer(void);
PELLOX_API int PELLOX_CALL doExitDLL(void);
/* SHA-384 of data on the calling thread into 48 bytes; 0, or -1 for a negative
 * length or a missing pointer (nothing written). Needs no initialisation. */
PELLOX_API int PELLOX_CALL doSHA384(const unsigned char* data, int length, unsigned char* digest48);
/* Makes window the target and sends notification 99 after delayMs (negative: 0). */
PELLOX_API int PELLOX_CALL doThreadTest(HWND window, int delayMs);

/* Texts; the Length functions count characters without the terminating zero. */
PELLOX_API char* PELLOX_CALL getHashDLLName(char* out18);     /* "Pellox.dll  v1.72" */
PELLOX_API int PELLOX_CALL getHashDLLNameLength(int* length); /* 17 */
PELLOX_API int PELLOX_CALL getCopyright(char* out);           /* length + 1 bytes; 0 */
PELLOX_API int PELLOX_CALL getCopyrightLength(int* length);
PELLOX_API char* PELLOX_CALL getBuildDate(char* out12);   /* "Dec 13 2026" */
PELLOX_API char* PELLOX_CALL getBuildTime(char* out9);    /* "08:15:00" */
PELLOX_API char* PELLOX_CALL getPrintIt(char* out20);     /* "max mem: 4294967264" */
PELLOX_API int PELLOX_CALL getPrintItLength(int* length); /* 19 */

typedef int(PELLOX_CALL* PFN_doInitDLL)(HWND);
typedef int(PELLOX_CALL* PFN_doLoadFile)(const char*, int);
typedef int(PELLOX_CALL* PFN_doOperation)(void); /* doCRC32 ... doExitDLL */
typedef int(PELLOX_CALL* PFN_doSHA384)(const unsigned char*, int, unsigned char*);
typedef int(PELLOX_CALL* PFN_doThreadTest)(HWND, int);
typedef char*(PELLOX_CALL* PFN_getText)(char*); /* getHashDLLName, getBuildDate, ... */
typedef int(PELLOX_CALL* PFN_getLength)(int*);  /* getHashDLLNameLength, ... */
typedef int(PELLOX_CALL* PFN_getCopyright)(char*);

#ifdef __cplusplus
} /* extern "C" */

/* A record the caller fills; the library only reads it. Its methods work on
 * the bytes given to them and need no initialisation of the library. There is
 * no exported constructor: create it in your own memory and set the members.
 * The members are exported under both the Microsoft C++ names (for example
 * ?getCRC32@CHashList@@QAEKPBEK@Z on 32-bit Windows, __thiscall) and the GNU
 * names (_ZN9CHashList8getCRC32EPKhm); both lead to the same code. */
class PELLOX_CLASS_API CHashList {
  public:
    unsigned long getCRC32(const unsigned char* data, unsigned long length);
    /* 48 bytes; 0, or -1 for a missing pointer. */
    int getSHA384(const unsigned char* data, unsigned long length, unsigned char* digest48);
    /* 64 bytes; 0, or -1 for a missing pointer. */
    int getSHA512(const unsigned char* data, unsigned long length, unsigned char* digest64);
    /* 64 bytes; returns digest64, or NULL for a missing pointer. */
    unsigned char* getWhirlpoolHash(const unsigned char* data, unsigned long length,
                                    unsigned char* digest64);
    char* getVersionText();
    /* Copies versionText and its zero when capacity (characters, not counting
     * the zero) is at least its length; otherwise writes nothing. */
    void getVersionText(char* destination, int capacity);
    void printVersionText();
    char* getErrorText();
    long getErrorNo();

    void* reserved; /* never read */
    char* errorText;
    char* versionText;
    long errorNo;
};
#endif

#endif /* PELLOX_H */
