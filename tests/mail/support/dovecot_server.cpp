#include "dovecot_server.h"

#include "free_port.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>

namespace {

// As root, Dovecot refuses to serve mail as uid 0.
constexpr uid_t NobodyId = 65534;
constexpr int StartLimitMs = 10000;
constexpr int StopLimitMs = 5000;
constexpr int ProbePauseMs = 20;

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

// Where the oauth2 passdb looks up a token's key: <azp>/<alg>/<kid> under the folder, each
// "default" when the token has none; the key itself in base64.
const char OAuth2KeyFolder[] = "/oauth2-keys";
const char OAuth2KeyPath[] = "/default/HS256/default";
const char OAuth2Configuration[] = "/dovecot-oauth2.conf.ext";

// The passdbs: with OAuth2, the token mechanisms' passdb validates JWTs itself, without an
// OAuth2 server, and the passwd file is asked for passwords only.
QByteArray PassDatabases(const QByteArray& folder, bool oauth2) {
    const QByteArray passwords =
        "passdb {\n  driver = passwd-file\n  args = " + folder + "/passwd\n";
    if (!oauth2) return passwords + "}\n";
    return "auth_mechanisms = plain oauthbearer xoauth2\n"
           "passdb {\n  driver = oauth2\n  mechanisms = oauthbearer xoauth2\n  args = " +
           folder + OAuth2Configuration + "\n}\n" + passwords + "  mechanisms = plain\n}\n";
}

QByteArray Configuration(const QString& folder, quint16 pop3Port, quint16 pop3sPort,
                         const std::optional<TDovecotTls>& tls, bool oauth2) {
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
        "auth_failure_delay = 0\n" +
        PassDatabases(folder.toUtf8(), oauth2) +
        "userdb {\n  driver = passwd-file\n  args = " + folder.toUtf8() +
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
        const QByteArray user = ::getpwuid(::getuid())->pw_name;
        const QByteArray group = ::getgrgid(::getgid())->gr_name;
        text += "default_internal_user = " + user + "\ndefault_internal_group = " + group +
                "\ndefault_login_user = " + user + "\n";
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

TDovecotServer::TDovecotServer(const std::optional<TDovecotTls>& tls,
                               const std::optional<TDovecotOAuth2>& oauth2) {
    FError = Start(tls, oauth2);
}

TDovecotServer::~TDovecotServer() {
    if (FDaemon.state() == QProcess::NotRunning) return;
    ::kill(pid_t(FDaemon.processId()), SIGTERM);
    if (!FDaemon.waitForFinished(StopLimitMs)) FDaemon.kill();
    FDaemon.waitForFinished(StopLimitMs);
}

QString TDovecotServer::Start(const std::optional<TDovecotTls>& tls,
                              const std::optional<TDovecotOAuth2>& oauth2) {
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
        !WriteFile(folder + "/dovecot.conf",
                   Configuration(folder, FPop3Port, FPop3sPort, tls, oauth2.has_value()))) {
        return "cannot write the configuration";
    }
    if (oauth2) {
        if (QString failed = WriteOAuth2Key(*oauth2); !failed.isEmpty()) return failed;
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

QString TDovecotServer::WriteOAuth2Key(const TDovecotOAuth2& oauth2) const {
    const QString keys = FFolder.path() + OAuth2KeyFolder;
    const QString key = keys + OAuth2KeyPath;
    if (!QDir().mkpath(QFileInfo(key).path())) return "cannot make the folder of " + key;
    const QByteArray settings =
        "introspection_mode = local\n"
        "local_validation_key_dict = fs:posix:prefix=" +
        keys.toUtf8() +
        "/\n"
        "username_attribute = sub\n";
    if (!WriteFile(key, oauth2.hmacKey.toBase64()) ||
        !WriteFile(FFolder.path() + OAuth2Configuration, settings)) {
        return "cannot write the OAuth2 settings";
    }
    return {};
}

QString TDovecotServer::WaitUntilListening() {
    const QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, FPop3Port);
        if (probe.waitForConnected(StartLimitMs) && probe.waitForReadyRead(StartLimitMs)) {
            return {};
        }
        // Also the pause between probes.
        if (FDaemon.waitForFinished(ProbePauseMs)) return "dovecot ended:\n" + Log();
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
