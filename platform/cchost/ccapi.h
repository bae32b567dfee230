/* The custom-control interface between the forms host and a control library loaded at run
 * time: the library's entries, the model a library registers (properties, events, window
 * procedure), the messages the host sends and the services it offers. Plain C types only. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CCControlTag* HCTL;   /* a control instance of the host */
typedef struct CCWindowTag* HWND;    /* a host window: a control's own, or a popup */
typedef uint32_t HSZ;                /* host string handle; 0 = none */
typedef void* HDC;                   /* paint context handed with the erase message */
typedef intptr_t LPARAM;             /* pointer-sized message parameter and result */

typedef LPARAM (*CCControlProc)(HCTL ctl, HWND wnd, uint16_t msg, uint16_t wp, LPARAM lp);
typedef LPARAM (*CCPopupProc)(HWND wnd, uint16_t msg, uint16_t wp, LPARAM lp);

/* Window messages. */
enum {
    CCM_CREATE = 0x0001, CCM_DESTROY = 0x0002, CCM_MOVE = 0x0003, CCM_SIZE = 0x0005, CCM_PAINT = 0x000F,
    CCM_ERASEBKGND = 0x0014, CCM_SHOWWINDOW = 0x0018, CCM_RBUTTONDBLCLK = 0x0206,
    CCM_POPUP_PRIVATE = 0x0C00,      /* first number a popup may use for its own messages */
    /* Host messages. */
    CCM_CREATED = 0x1000, CCM_LOADED = 0x1001, CCM_GETPROPERTY = 0x1003, CCM_CHECKPROPERTY = 0x1004,
    CCM_SETPROPERTY = 0x1005, CCM_SAVEPROPERTY = 0x1006, CCM_GETPROPERTYHSZ = 0x1008, CCM_INITPROPPOPUP = 0x1009
};

/* Property data types (low four bits of the flags). */
enum { CCT_TEXT = 1, CCT_BOOL = 2, CCT_ENUM = 3, CCT_INT = 4, CCT_LONG = 5 };

/* Property flags. */
enum {
    CCP_TYPE_MASK = 0x000F,
    CCP_GET_DATA = 0x0010,          /* the host reads the value from the control's data */
    CCP_GET_MSG = 0x0020,           /* the host asks the control (CCM_GETPROPERTY) */
    CCP_SET_MSG = 0x0040,           /* every set goes through CCM_SETPROPERTY */
    CCP_SAVE = 0x0080,              /* kept in the form file */
    CCP_NO_SHOW = 0x0100,           /* not in the property list */
    CCP_NO_RUNTIME_WRITE = 0x0200,  /* read-only while the program runs */
    CCP_TEXT_MSG = 0x0400,          /* property-list text comes from CCM_GETPROPERTYHSZ */
    CCP_POPUP = 0x0800,             /* the property list offers a popup button */
    CCP_STANDARD = 0x8000           /* one of the host's standard properties; offset = its code */
};

/* Standard property codes. */
enum {
    CCSP_NAME = 0xFFFF, CCSP_INDEX = 0xFFFE, CCSP_BACKCOLOR = 0xFFFC, CCSP_FORECOLOR = 0xFFFB, CCSP_LEFT = 0xFFFA,
    CCSP_TOP = 0xFFF9, CCSP_WIDTH = 0xFFF8, CCSP_HEIGHT = 0xFFF7, CCSP_ENABLED = 0xFFF6, CCSP_VISIBLE = 0xFFF5,
    CCSP_PARENT = 0xFFEB, CCSP_DRAGMODE = 0xFFEA, CCSP_DRAGICON = 0xFFE9, CCSP_TAG = 0xFFE6, CCSP_BORDERSTYLE = 0xFFE8
};

/* Standard event codes (0xFFFF down to 0xFFF4). */
enum {
    CCSE_CLICK = 0xFFFF, CCSE_DBLCLICK = 0xFFFE, CCSE_DRAGDROP = 0xFFFD, CCSE_DRAGOVER = 0xFFFC,
    CCSE_GOTFOCUS = 0xFFFB, CCSE_KEYDOWN = 0xFFFA, CCSE_KEYPRESS = 0xFFF9, CCSE_KEYUP = 0xFFF8,
    CCSE_LOSTFOCUS = 0xFFF7, CCSE_MOUSEDOWN = 0xFFF6, CCSE_MOUSEMOVE = 0xFFF5, CCSE_MOUSEUP = 0xFFF4
};

typedef struct CCPropInfo {
    const char* name;
    uint16_t flags;
    uint16_t offset;              /* byte offset in the control's data, or the standard code */
    uint8_t bit;                  /* booleans kept as one bit: 16 + bit number; 0 otherwise */
    int32_t defaultValue;
    const char* const* enumList;  /* names of an enumeration, or NULL */
    uint16_t enumMax;
} CCPropInfo;

typedef struct CCEventInfo {
    const char* name;             /* NULL for a standard event */
    uint16_t paramCount;          /* 32-bit arguments */
    const char* profile;
    uint16_t standardCode;        /* CCSE_... for a standard event */
} CCEventInfo;

/* Frame of 8-bit indices with a 256-entry R,G,B palette, shown in a control's window. */
typedef struct CCFrame {
    const uint8_t* pixels;
    int32_t width, height, stride;
    const uint8_t* palette;
    int32_t originX, originY;     /* offset of the picture in the window */
    int32_t x, y, cx, cy;         /* display rectangle; cx/cy 0: the picture's own size */
    int32_t fullScreen;           /* show on the full-screen display, scaled */
} CCFrame;

typedef struct CCRect { int32_t left, top, right, bottom; } CCRect;

typedef struct CCModel {
    uint16_t version;
    uint32_t flags;
    CCControlProc proc;
    uint16_t classStyle;
    uint32_t windowStyle;
    uint16_t extraBytes;
    uint16_t bitmapId;
    const char* defaultName;
    const char* className;
    const char* parentClass;
    const CCPropInfo* const* properties;   /* NULL-terminated */
    const CCEventInfo* const* events;      /* NULL-terminated */
    uint8_t defaultProperty;
    uint8_t defaultEvent;
} CCModel;

enum { CC_MODE_DESIGN = 1, CC_MODE_RUN = 2 };
enum { CC_HELP_INDEX = 3, CC_HELP_QUIT = 2 };

/* Services of the host, handed to the library's initialisation entry. */
typedef struct CCHost {
    uint32_t size;
    uint16_t version;
    int (*registerModel)(void* module, const CCModel* model);
    void* (*derefControl)(HCTL ctl);
    LPARAM (*defControlProc)(HCTL ctl, HWND wnd, uint16_t msg, uint16_t wp, LPARAM lp);
    int (*fireEvent)(HCTL ctl, uint16_t event, const int32_t* args);
    int (*setControlProperty)(HCTL ctl, uint16_t index, LPARAM value);
    HSZ (*createHsz)(const char* text);
    void (*destroyHsz)(HSZ hsz);
    const char* (*lockHsz)(HSZ hsz);
    void (*unlockHsz)(HSZ hsz);
    int (*getMode)(void);
    uint16_t (*registerWindowMessage)(const char* name);
    int (*postMessage)(HWND wnd, uint16_t msg, uint16_t wp, LPARAM lp);
    void (*invalidate)(HWND wnd);
    int (*isWindow)(HWND wnd);
    HWND (*activeWindow)(void);
    HWND (*createPopup)(void* module, CCPopupProc proc, uint16_t extraBytes);
    uint8_t* (*windowExtra)(HWND wnd);
    void (*destroyWindow)(HWND wnd);
    int (*clipBox)(HDC dc, CCRect* out);
    void (*fillWithParentBrush)(HWND wnd, HDC dc, const CCRect* area);
    void (*present)(HWND wnd, const CCFrame* frame);
    void (*clearPicture)(HWND wnd);
    void (*setFullScreen)(HWND wnd, int on);
    int (*moduleFileName)(void* module, char* buffer, int size);
    int (*fileExists)(const char* path);
    int (*help)(HWND owner, const char* file, int command);
    /* The host's open-file dialog, shown through its prompter: 1 a file was chosen (written to file,
     * at most size - 1 bytes and a NUL), 0 cancelled. file holds the proposed name on entry; filter is
     * "Description|pattern;pattern|...". */
    int (*chooseFile)(const char* title, const char* filter, char* file, int size);
    /* The system's media command strings: 0 and the reply (at most replySize - 1 bytes and a NUL),
     * or an error number. */
    int (*mediaCommand)(const char* command, char* reply, int replySize);
} CCHost;

/* Entries a control library exports. */
typedef int (*CCInitEntry)(uint16_t hostVersion, int runtime, const CCHost* host, void* module);
typedef void (*CCTermEntry)(void);
#define CC_INIT_ENTRY "VBINITCC"
#define CC_TERM_ENTRY "VBTERMCC"
#define CC_HOST_VERSION 0x0300

#ifdef __cplusplus
}
#endif
