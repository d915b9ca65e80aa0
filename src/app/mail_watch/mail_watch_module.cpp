/*
 * Hands the caller a new TAccountMailWatch as a plain TMailWatch pointer.
 */
#include "app/mail_watch/mail_watch_module.h"

#include "gui/mail_watch/account_mail_watch.h"

extern "C" Q_DECL_EXPORT TMailWatch* FtlcdMakeMailWatch() {
    return new TAccountMailWatch;
}
