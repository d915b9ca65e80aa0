// From a message delivered into the inbox to its announcement on the emulated module: the
// window (offscreen) with the mail watch on an IMAP account of a local Dovecot, switched on as
// a user does, one check made; then each round delivers one message and times until the module
// shows "NOWE MAILE : " with the new count. No tick ends the count meanwhile: the interval is
// the default 300 s, so the news connection's news alone brings the check.
#include "tls_dovecot.h"

#include "chain/backend_chain.h"
#include "gui/mail_watch/account_window_watch.h"
#include "gui/u_main.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "support/dovecot_server.h"
#include "support/news_record.h"
#include "support/password_file.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds NewsLimit{10000};
constexpr std::chrono::milliseconds SettleLimit{300};
constexpr int FirstUnseen = 2;

// The news connection in reach, to wait until it has been established.
class TBenchForm : public TM_form {
  public:
    TBenchForm()
        : TM_form(std::make_unique<TNoWindowLookup>(),
                  [this](QString&) -> std::unique_ptr<TWindowMailWatch> {
                      auto made = std::make_unique<TAccountWindowWatch>();
                      FWatch = &made->Watch();
                      return made;
                  }) {}
    // Whether the news connection made by the check that has just run takes its IDLE within
    // the limit.
    bool IdlesWithin(std::chrono::milliseconds limit) const {
        auto* const idle = FWatch == nullptr ? nullptr : FWatch->News->findChild<TImapNews*>();
        if (idle == nullptr) return false;
        bool idling = false;
        const QMetaObject::Connection heard =
            QObject::connect(idle, &TImapNews::Idling, [&idling] { idling = true; });
        const bool done = WaitFor([&idling] { return idling; }, limit);
        QObject::disconnect(heard);
        return done;
    }

  private:
    TAccountMailWatch* FWatch = nullptr;
};

QByteArray Shown(const TBackendChain& chain) {
    const std::vector<std::uint8_t> cells = chain.module()->view().cells;
    return QByteArray(reinterpret_cast<const char*>(cells.data()), qsizetype(cells.size()));
}

QString Prepare(const QTemporaryDir& home, const TDovecotServer& dovecot) {
    const QString folder = home.path() + "/ftlcd";
    if (!QDir().mkpath(folder)) return "cannot make " + folder;
    const TPasswordFile password(folder + "/password");
    QFile settings(folder + "/ftlcd.conf");
    if (!password.Write(TDovecotServer::Password) || !settings.open(QIODevice::WriteOnly))
        return "cannot write the settings";
    settings.write("[watch]\nprotocol=imap\n[imap]\nhost=127.0.0.1\nport=" +
                   QByteArray::number(dovecot.imapPort()) + "\nuser=" + TDovecotServer::User +
                   "\npassword_command=\"" + password.Command() + "\"\n");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    return {};
}

void BM_DeliveryToAnnouncement(benchmark::State& state) {
    TDovecotServer dovecot;
    QTemporaryDir home;
    TBackendChain chain;
    QString error = dovecot.error();
    if (error.isEmpty() && !dovecot.FillMailbox(FirstUnseen, 0)) error = "cannot fill the inbox";
    if (error.isEmpty()) error = Prepare(home, dovecot);
    if (error.isEmpty()) chain.build(TSimulation{}, QString(), DefaultCableWiring(), error);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TBenchForm form;
    form.show();
    form.CB_mail->click();
    form.AC_checkNow->trigger();
    if (!form.IdlesWithin(NewsLimit)) {
        state.SkipWithError("the news connection was not established");
        return;
    }
    int unseen = FirstUnseen;
    for (auto _ : state) {
        const QByteArray announced = "NOWE MAILE : " + QByteArray::number(++unseen);
        const auto from = Clock::now();
        if (!dovecot.Deliver()) {
            state.SkipWithError("cannot deliver");
            return;
        }
        if (!WaitFor([&] { return Shown(chain).startsWith(announced); }, NewsLimit)) {
            state.SkipWithError("no announcement within the limit");
            return;
        }
        const auto latency = Clock::now() - from;
        state.counters["announce_ns"] = Ns(latency);
        state.SetIterationTime(std::chrono::duration<double>(latency).count());
        WaitFor([] { return false; }, SettleLimit);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterRounds("WatchPush/plain", BM_DeliveryToAnnouncement);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
