#include "dovecot_server.h"

#include "free_port.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// As root, Dovecot refuses to serve mail as uid 0.
constexpr uid_t NobodyId = 65534;
constexpr int StartLimitMs = 10000;
constexpr int StopLimitMs = 5000;

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

uid_t MailUserId() {
    return RunningAsRoot() ? NobodyId : ::getuid();
}
gid_t MailGroupId() {
    return RunningAsRoot() ? NobodyId : ::getgid();
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// The mail user must own its Maildir.
bool GiveToMailUser(const QString& path) {
    return !RunningAsRoot() ||
           ::chown(QFile::encodeName(path).constData(), MailUserId(), MailGroupId()) == 0;
}

QByteArray Configuration(const QString& folder, quint16 pop3Port, quint16 pop3sPort,
                         const std::optional<TDovecotTls>& tls) {
    QByteArray text =
        "base_dir = " + folder.toUtf8() +
        "/run\n"
        "state_dir = " +
        folder.toUtf8() +
        "/state\n"
        "log_path = " +
        folder.toUtf8() +
        "/dovecot.log\n"
        "protocols = pop3\n"
        "listen = 127.0.0.1\n"
        "disable_plaintext_auth = no\n"
        "mail_location = maildir:~/Maildir\n"
        // Failed logins are answered at once, so a wrong-password test takes no seconds.
        "auth_failure_delay = 0\n"
        "passdb {\n  driver = passwd-file\n  args = " +
        folder.toUtf8() +
        "/passwd\n}\n"
        "userdb {\n  driver = passwd-file\n  args = " +
        folder.toUtf8() +
        "/passwd\n}\n"
        "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n";
    // Not root: everything runs as this user, and no chroot is possible.
    if (!RunningAsRoot()) text += "  chroot =\n";
    text +=
        "}\n"
        "service pop3-login {\n"
        "  inet_listener pop3 {\n    port = " +
        QByteArray::number(pop3Port) +
        "\n  }\n"
        // Port 0 switches a listener off.
        "  inet_listener pop3s {\n    port = " +
        QByteArray::number(tls ? pop3sPort : 0) + "\n  }\n";
    if (!RunningAsRoot()) text += "  chroot =\n";
    text += "}\n";
    if (!RunningAsRoot()) {
        const QByteArray me = ::getpwuid(::getuid())->pw_name;
        text += "default_internal_user = " + me + "\ndefault_internal_group = " + me +
                "\ndefault_login_user = " + me + "\n";
    }
    if (tls) {
        text += "ssl = yes\nssl_cert = <" + tls->certificateFile.toUtf8() + "\nssl_key = <" +
                tls->keyFile.toUtf8() + "\n";
    } else {
        text += "ssl = no\n";
    }
    return text;
}

}  // namespace

TDovecotServer::TDovecotServer(const std::optional<TDovecotTls>& tls) {
    FError = Start(tls);
}

TDovecotServer::~TDovecotServer() {
    if (FDaemon.state() == QProcess::NotRunning) return;
    ::kill(pid_t(FDaemon.processId()), SIGTERM);
    if (!FDaemon.waitForFinished(StopLimitMs)) FDaemon.kill();
    FDaemon.waitForFinished(StopLimitMs);
}

QString TDovecotServer::Start(const std::optional<TDovecotTls>& tls) {
    if (!FFolder.isValid()) return "no temporary folder";
    const QString folder = FFolder.path();
    // Dovecot's auth and login processes run as other users and must reach the passwd file.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    const QList<quint16> ports = FreeLoopbackPorts(2);
    if (ports.size() != 2) return "no free loopback ports";
    FPop3Port = ports[0];
    FPop3sPort = ports[1];

    const QString home = folder + "/home";
    for (const QString& path : {home, home + "/Maildir", home + "/Maildir/new",
                                home + "/Maildir/cur", home + "/Maildir/tmp"}) {
        if (!QDir().mkpath(path) || !GiveToMailUser(path)) return "cannot make " + path;
    }
    const QByteArray passwd = QByteArray(User) + ":{PLAIN}" + Password + ":" +
                              QByteArray::number(MailUserId()) + ":" +
                              QByteArray::number(MailGroupId()) + "::" + home.toUtf8() + "::\n";
    if (!WriteFile(folder + "/passwd", passwd) ||
        !WriteFile(folder + "/dovecot.conf", Configuration(folder, FPop3Port, FPop3sPort, tls))) {
        return "cannot write the configuration";
    }

    // Its output goes to files: a daemon holding ctest's pipe would keep ctest waiting.
    FDaemon.setStandardOutputFile(folder + "/stdout.log");
    FDaemon.setStandardErrorFile(folder + "/stderr.log");
    FDaemon.setStandardInputFile(QProcess::nullDevice());
    // Goes with the test, even when the test crashes.
    FDaemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FDaemon.start("dovecot", {"-F", "-c", folder + "/dovecot.conf"});
    if (!FDaemon.waitForStarted()) return "dovecot cannot be started: " + FDaemon.errorString();
    return WaitUntilListening();
}

QString TDovecotServer::WaitUntilListening() {
    const QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired()) {
        if (FDaemon.state() == QProcess::NotRunning) return "dovecot ended:\n" + Log();
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, FPop3Port);
        if (probe.waitForConnected(StartLimitMs) && probe.waitForReadyRead(StartLimitMs)) {
            return {};
        }
        QThread::msleep(20);
    }
    return "dovecot does not answer on port " + QString::number(FPop3Port) + ":\n" + Log();
}

QString TDovecotServer::Log() const {
    QString log;
    for (const char* name : {"/dovecot.log", "/stdout.log", "/stderr.log"}) {
        QFile file(FFolder.path() + name);
        if (file.open(QIODevice::ReadOnly)) log += QString::fromLocal8Bit(file.readAll());
    }
    return log;
}

bool TDovecotServer::FillMaildrop(int count) {
    const QString maildir = FFolder.path() + "/home/Maildir";
    for (const char* sub : {"/new", "/cur"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator((maildir + sub).toStdString())) {
            std::filesystem::remove(entry.path());
        }
    }
    for (int i = 0; i < count; ++i) {
        const QString path = maildir + "/new/" + QString::number(i) + ".ftlcd-test";
        const QByteArray message = "From: sender@example.org\r\nSubject: message " +
                                   QByteArray::number(i) + "\r\n\r\nHello.\r\n";
        if (!WriteFile(path, message) || !GiveToMailUser(path)) return false;
    }
    return true;
}
