// What the mail watch's suites share: the window on the simulated chip with its mail watch in
// reach, a real Dovecot, the mail settings under a private XDG_CONFIG_HOME, and a way to answer
// the modal dialogs the watch opens.
#pragma once

#include "chain/backend_chain.h"
#include "gui/mail_watch/account_window_watch.h"
#include "gui/u_main.h"
#include "inbox_window_stand_in.h"
#include "module/module_geometry.h"
#include "simulated_window.h"
#include "support/announcer_access.h"

#include <QByteArray>
#include <QDialog>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

// The window with the watch's handlers and fields in reach; its mail watch, linked in, is the
// one ftlcd loads, made at once so that its account and news connection are in reach too.
class TWatchForm : public TM_form, public TAnnouncerAccess {
  public:
    explicit TWatchForm(TInboxWindowStandIn*& inbox, const TDisplaySetup& setup = {})
        : TWatchForm(inbox, setup,
                     std::make_shared<TWatch>(std::make_unique<TAccountWindowWatch>())) {}
    using TM_form::Waiting;

    // The watch's account and news connection, which the window takes over at its first use.
    TMailAccount& FMailAccount;
    std::unique_ptr<TMailNews>& FMailNews;

    // The counted tick that ends the count: runs a check.
    void RunCheck() {
        FTicks = FMailAccount.Interval() - 1;
        CheckTimerTimer();
    }

  private:
    // Held until the window's first use takes it over; the watch stays where it is.
    using TWatch = std::unique_ptr<TAccountWindowWatch>;

    TWatchForm(TInboxWindowStandIn*& inbox, const TDisplaySetup& setup,
               const std::shared_ptr<TWatch>& held)
        : TM_form(
              MakeInbox(inbox),
              [held](QString&) -> std::unique_ptr<TWindowMailWatch> { return std::move(*held); },
              setup),
          TAnnouncerAccess(Announcer()),
          FMailAccount((*held)->Watch().Account),
          FMailNews((*held)->Watch().News) {}

    static std::unique_ptr<TWindowLookup> MakeInbox(TInboxWindowStandIn*& inbox) {
        auto made = std::make_unique<TInboxWindowStandIn>();
        inbox = made.get();
        return made;
    }
};

// The window's news connection, while its news connection keeps one: a child of it.
TImapNews* NewsConnection(TWatchForm& form);
// Waits until the news connection made by the check that has just run has its IDLE taken.
bool IdlesWithin(TWatchForm& form, int limitMs);

// The password the window's account has for its settings, without asking: stored, else given in
// this run.
QString KeptPassword(TWatchForm& form);

// The settings file's lines for a server on the loopback address, with the password taken from
// a command, or from elsewhere when passwordCommand is empty.
QByteArray SettingsFor(quint16 port, const QByteArray& user, const QByteArray& passwordCommand,
                       const QByteArray& windowTitle = {});

// A private XDG_CONFIG_HOME for as long as it lives.
class TConfigHome {
  public:
    TConfigHome();
    ~TConfigHome();
    QString SettingsPath() const { return FFolder.path() + "/ftlcd/ftlcd.conf"; }
    void Write(const QByteArray& settings) const;

  private:
    QTemporaryDir FFolder;
    QByteArray FSaved;
};

// Runs answer on the next modal dialog once it is open; fails the test when none opens within
// the wait, which is long, as on a loaded machine a dialog may take seconds to open, and when the
// answer leaves the dialog open (e.g. a QVERIFY in it failed), which it then rejects, so that the
// test goes on rather than hangs until its time-out.
// Returns at once: call it before the action that opens the dialog.
void WhenModalOpens(std::function<void(QDialog*)> answer,
                    std::chrono::milliseconds wait = std::chrono::seconds(30));

// The window, shown, on a simulated chip with the module named behind it, laid out for it; the
// chain it was made with goes after it. Fails the test when the chain cannot be built.
void OpenWatchWindow(std::unique_ptr<TBackendChain>& backend, std::unique_ptr<TWatchForm>& form,
                     TInboxWindowStandIn*& inbox, const QString& module = DefaultModuleName);
