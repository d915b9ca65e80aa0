// The umockdev types the emulator's headers name, declared without umockdev.h: GLib's headers
// cannot come after Qt's keyword macros, which the code under test uses, so only the
// emulator's own sources (built without those macros) include umockdev.h.
#pragma once

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
