/*
 * Sets up a watch window for a test and reaches into it: settings go to a file under a temporary
 * configuration home, the window opens on the simulated chip, and a timer answers its modal
 * dialogs. A TConfigHome changes the environment of the whole process while it lives. IdlesWithin
 * runs an event loop itself, whereas WhenModalOpens needs one run by the action that follows it.
 */
#include "watch_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

TImapNews* NewsConnection(TWatchForm& form) {
    return form.FMailNews->findChild<TImapNews*>();
}

bool IdlesWithin(TWatchForm& form, int limitMs) {
    TImapNews* const idle = NewsConnection(form);
    if (idle == nullptr) return false;
    // The spy sees only signals emitted from here on; an Idling that came earlier leaves the wait
    // to run out.
    QSignalSpy idling(idle, &TImapNews::Idling);
    return idling.wait(limitMs);
}

QString KeptPassword(TWatchForm& form) {
    const TMailSettingsRead read = form.FMailAccount.ReadSettings();
    // Unreadable settings give the error text in place of a password.
    return read.settings ? form.FMailAccount.FindPassword(*read.settings).password : read.error;
}

QByteArray SettingsFor(quint16 port, const QByteArray& user, const QByteArray& passwordCommand,
                       const QByteArray& windowTitle) {
    QByteArray lines =
        "[pop3]\nhost=127.0.0.1\nport=" + QByteArray::number(port) + "\nuser=" + user + "\n";
    if (!passwordCommand.isEmpty()) lines += "password_command=\"" + passwordCommand + "\"\n";
    // This section comes last, as a key added after its header would belong to [watch].
    if (!windowTitle.isEmpty()) lines += "[watch]\nwindow_title=" + windowTitle + "\n";
    return lines;
}

TConfigHome::TConfigHome() : FSaved(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.path()));
}

TConfigHome::~TConfigHome() {
    // Runs before FFolder's destructor removes the directory, so the variable never names a
    // deleted one.
    qputenv("XDG_CONFIG_HOME", FSaved);
}

void TConfigHome::Write(const QByteArray& settings) const {
    QDir().mkpath(FFolder.path() + "/ftlcd");
    QFile file(SettingsPath());
    // On failure this returns from Write alone; the caller runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    file.write(settings);
}

void WhenModalOpens(std::function<void(QDialog*)> answer, std::chrono::milliseconds wait) {
    constexpr std::chrono::milliseconds Poll(20);
    auto* poll = new QTimer;
    // Ticks left: 30000 ms / 20 ms gives 1500, so 1499 ticks without a dialog return and the
    // 1500th fails. A wait under 20 ms gives 0 and fails at the first such tick.
    auto left = std::make_shared<qint64>(wait / Poll);
    // A failure is the test's that waits, not that of a test run after it.
    const QByteArray test = QByteArray(QTest::currentTestFunction()) + QTest::currentDataTag();
    const auto fail = [test](const QString& why) {
        if (QByteArray(QTest::currentTestFunction()) + QTest::currentDataTag() == test) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        } else {
            qWarning("%s: %s", test.constData(), qPrintable(why));
        }
    };
    QObject::connect(
        poll, &QTimer::timeout, poll, [poll, left, wait, fail, answer = std::move(answer)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) {
                if (--*left > 0) return;
                fail("no modal dialog opened within " + QString::number(wait.count()) + " ms");
            } else {
                answer(dialog);
                // An answer that failed part way leaves its dialog open, which would hold the test
                // in the dialog's loop until its time-out.
                if (dialog->isVisible()) {
                    fail("the answer left the dialog \"" + dialog->windowTitle() + "\" open");
                    dialog->reject();
                }
            }
            poll->deleteLater();
            poll->stop();
        });
    poll->start(Poll);
}

void OpenWatchWindow(std::unique_ptr<TBackendChain>& backend, std::unique_ptr<TWatchForm>& form,
                     TInboxWindowStandIn*& inbox, const QString& module) {
    OpenSimulatedWindow(backend, form, module, [&inbox](const TDisplaySetup& setup) {
        return std::make_unique<TWatchForm>(inbox, setup);
    });
}
