// The mail watch without a window (ftlcd --watch): the accounts' watch and the announcer on the
// chip, as the window drives them, with the window's controls replaced by the session bus
// (watch_bus/watch_bus_service.h: Acknowledge, Reset, CheckNow, Count) and its tooltip by a line on
// standard error for each check, which systemd's journal takes. Nothing is ever asked: an account
// with no password to be had fails its check, says so, and is tried again at the next.
#pragma once

#include "account_watch/account_mail_watch.h"
#include "announcer/announcer.h"
#include "display/FtBbLcd.h"
#include "display/display_setup.h"
#include "gui/window_lookup/window_lookup.h"
#include "watch_bus/watch_bus_name.h"
#include "watch_bus/watch_bus_service.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class TBackendChain;

class TBackgroundWatch : public QObject {
    Q_OBJECT

  public:
    // chain: the one the chip API runs on; with a simulated chip, what its module shows is
    // logged whenever the device closes on a change. key: the run's lock's.
    TBackgroundWatch(const TDisplaySetup& setup, const TBackendChain& chain, const QByteArray& key);

    // Reads every account's settings and switches the watch on; false, with error naming the
    // file and the key, when one cannot be used.
    bool Start(QString& error);
    // Switches the watch off: a scrolling row shows its start again and the device closes.
    void Stop();
    // Whether a check waits in its local loop: an ending waits for its end.
    bool Checking() const { return FAnnouncer.Checking(); }

  signals:
    void CheckEnded();

  private:
    void LogShownText();

    const TBackendChain& FChain;
    TFtLcd FLcd;
    TAccountMailWatch FWatch;
    std::unique_ptr<TWindowLookup> FInbox;
    TAnnouncer FAnnouncer;
    TWatchBusService FBus;
    const QString FBusName;
    // The simulated module's rows when they were last logged.
    QString FLastShown;
};
