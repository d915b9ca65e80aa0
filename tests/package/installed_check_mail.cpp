// Runs `PROGRAM --check-mail` against a real Dovecot of its own whose mailbox holds a known
// number of messages, with a settings file of its own, and fails unless PROGRAM prints that
// count: the installed package's mail check end to end.
//   installed_check_mail PROGRAM
#include "support/dovecot_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int MessageCount = 3;
constexpr int CheckLimitMs = 60000;

int Fail(const QString& why) {
    std::fprintf(stderr, "installed_check_mail: %s\n", qPrintable(why));
    return 1;
}

// The settings folder and file, private to their owner as ftlcd wants them.
bool WriteSettings(const QString& configHome, quint16 port) {
    const QString folder = configHome + "/ftlcd";
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile settings(folder + "/ftlcd.conf");
    if (!settings.open(QIODevice::WriteOnly)) return false;
    settings.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = "[pop3]\nhost=127.0.0.1\nport=" + QByteArray::number(port) +
                            "\nuser=" + TDovecotServer::User +
                            "\nsecurity=none\npassword_command=\"echo " + TDovecotServer::Password +
                            "\"\n";
    return settings.write(text) == text.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) return Fail("usage: installed_check_mail PROGRAM");
    const QString& program = arguments[1];

    TDovecotServer server;
    if (!server.error().isEmpty()) return Fail(server.error());
    if (!server.FillMaildrop(MessageCount)) return Fail("the maildrop cannot be filled");
    QTemporaryDir configHome;
    if (!configHome.isValid() || !WriteSettings(configHome.path(), server.pop3Port())) {
        return Fail("the settings file cannot be written");
    }

    QProcess check;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", configHome.path());
    check.setProcessEnvironment(environment);
    check.start(program, {"--check-mail"});
    if (!check.waitForFinished(CheckLimitMs)) return Fail(program + " did not end");
    const QByteArray out = check.readAllStandardOutput();
    const QByteArray err = check.readAllStandardError();
    if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0 ||
        out != QByteArray::number(MessageCount) + "\n") {
        return Fail(QStringLiteral("%1 --check-mail: exit status %2, printed \"%3\", \"%4\"")
                        .arg(program)
                        .arg(check.exitCode())
                        .arg(QString::fromUtf8(out), QString::fromUtf8(err)));
    }
    std::printf("%s --check-mail counted %d messages\n", qPrintable(program), MessageCount);
    return 0;
}
