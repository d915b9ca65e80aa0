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
// Bounds each wait for a connection and for a greeting as well as the loop of probes around them.
constexpr int StartLimitMs = 10000;
constexpr int StopLimitMs = 5000;
constexpr int ProbePauseMs = 20;

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Without root Dovecot cannot switch to another user, so the mail belongs to whoever runs the
// test.
uid_t MailUserId() {
    return RunningAsRoot() ? NobodyId : ::getuid();
}
gid_t MailGroupId() {
    return RunningAsRoot() ? NobodyId : ::getgid();
}

// Replaces an existing file. A file that cannot be opened and a short write both give false.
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

// Dovecot 2.4 (Debian 13) names most settings of this configuration anew and wants its version
// as the first setting; 2.3 (Debian 12) knows neither, so the version installed picks the names.
struct TSettingNames {
    QByteArray prologue;
    QByteArray cleartext;
    QByteArray mailbox;
    QByteArray passwdFileSection;  // followed by the file
    QByteArray mechanisms;
    QByteArray sslCertificate;  // followed by the file
    QByteArray sslKey;
    // Before 2.4 the token mechanisms check tokens through a passdb of their own, set in a
    // file of its own.
    bool tokenPassdb;
};

bool DovecotIsBefore24() {
    QProcess dovecot;
    dovecot.start("dovecot", {"--version"});
    if (!dovecot.waitForFinished()) return false;
    const QList<QByteArray> version = dovecot.readAllStandardOutput().split('.');
    return version.size() > 1 && version[0] == "2" && version[1].toInt() < 4;
}

const TSettingNames NamesBefore24{"",
                                  "disable_plaintext_auth = no\n",
                                  "mail_location = maildir:~/Maildir\n",
                                  " {\n  driver = passwd-file\n  args = ",
                                  "mechanisms",
                                  "ssl_cert = <",
                                  "ssl_key = <",
                                  true};
const TSettingNames NamesSince24{
    "dovecot_config_version = 2.4.0\ndovecot_storage_version = 2.4.0\n",
    "auth_allow_cleartext = yes\n",
    "mail_driver = maildir\nmail_path = ~/Maildir\n",
    " passwd-file {\n  passwd_file_path = ",
    "mechanisms_filter",
    "ssl_server_cert_file = ",
    "ssl_server_key_file = ",
    false};

const TSettingNames& SettingNames() {
    static const TSettingNames& names = DovecotIsBefore24() ? NamesBefore24 : NamesSince24;
    return names;
}

// Where the token check looks up a token's key: <azp>/<alg>/<kid> under the folder, each
// "default" when the token has none; the key itself in base64.
const char OAuth2KeyFolder[] = "/oauth2-keys";
// The key is filed for HS256 with "default" for azp and kid, so a test's token must be signed with
// HS256 and carry neither of the two.
const char OAuth2KeyPath[] = "/default/HS256/default";
const char OAuth2Configuration[] = "/dovecot-oauth2.conf.ext";

// Tokens are checked against the key locally, without an OAuth2 server: by a passdb of their
// mechanisms' own before 2.4, by the mechanisms themselves after. The passwd file is asked
// for passwords only.
QByteArray PassDatabases(const QByteArray& folder, bool oauth2) {
    const TSettingNames& names = SettingNames();
    const QByteArray passwords = "passdb" + names.passwdFileSection + folder + "/passwd\n";
    if (!oauth2) return passwords + "}\n";
    QByteArray tokens = "auth_mechanisms = plain oauthbearer xoauth2\n";
    if (names.tokenPassdb) {
        tokens +=
            "passdb {\n  driver = oauth2\n  mechanisms = oauthbearer xoauth2\n  args = " + folder +
            OAuth2Configuration + "\n}\n";
    } else {
        tokens +=
            "oauth2 {\n  introspection_mode = local\n  username_attribute = sub\n"
            "  oauth2_local_validation {\n    dict fs {\n      fs posix {\n"
            "        prefix = " +
            folder + OAuth2KeyFolder + "/\n      }\n    }\n  }\n}\n";
    }
    return tokens + passwords + "  " + names.mechanisms + " = plain\n}\n";
}

// Filled by position in Start, and all four have the same type, so a changed order would swap
// ports without a compile error.
struct TPorts {
    quint16 pop3;
    quint16 pop3s;
    quint16 imap;
    quint16 imaps;
};

// A login service's block: its plain listener, and the TLS one only with TLS (port 0 switches a
// listener off).
QByteArray LoginService(const char* protocol, quint16 port, quint16 tlsPort,
                        const std::optional<TDovecotTls>& tls) {
    const QByteArray name = protocol;
    // The TLS listener takes the protocol's name plus s, pop3s or imaps.
    QByteArray text = "service " + name + "-login {\n  inet_listener " + name +
                      " {\n    port = " + QByteArray::number(port) + "\n  }\n  inet_listener " +
                      name + "s {\n    port = " + QByteArray::number(tls ? tlsPort : 0) + "\n  }\n";
    if (!RunningAsRoot()) text += "  chroot =\n";
    return text + "}\n";
}

QByteArray Configuration(const QString& folder, const TPorts& ports,
                         const std::optional<TDovecotTls>& tls, bool oauth2) {
    const TSettingNames& names = SettingNames();
    QByteArray text =
        names.prologue + "base_dir = " + folder.toUtf8() +
        "/run\n"
        "state_dir = " +
        folder.toUtf8() +
        "/state\n"
        "log_path = " +
        folder.toUtf8() +
        "/dovecot.log\n"
        "protocols = pop3 imap\n"
        "listen = 127.0.0.1\n" +
        names.cleartext + names.mailbox +
        // Failed logins are answered at once, so a wrong-password test takes no seconds.
        "auth_failure_delay = 0\n" + PassDatabases(folder.toUtf8(), oauth2) + "userdb" +
        names.passwdFileSection + folder.toUtf8() +
        "/passwd\n}\n"
        "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n";
    // Not root: everything runs as this user, and no chroot is possible.
    if (!RunningAsRoot()) text += "  chroot =\n";
    text += "}\n" + LoginService("pop3", ports.pop3, ports.pop3s, tls) +
            LoginService("imap", ports.imap, ports.imaps, tls);
    if (!RunningAsRoot()) {
        const QByteArray user = ::getpwuid(::getuid())->pw_name;
        const QByteArray group = ::getgrgid(::getgid())->gr_name;
        text += "default_internal_user = " + user + "\ndefault_internal_group = " + group +
                "\ndefault_login_user = " + user + "\n";
    }
    if (tls) {
        text += "ssl = yes\n" + names.sslCertificate + tls->certificateFile.toUtf8() + "\n" +
                names.sslKey + tls->keyFile.toUtf8() + "\n";
    } else {
        text += "ssl = no\n";
    }
    return text;
}

}  // namespace

TDovecotServer::TDovecotServer(const std::optional<TDovecotTls>& tls,
                               const std::optional<TDovecotOAuth2>& oauth2) {
    // A constructor returns nothing, so the reason for a failed start is kept in FError, empty on
    // success.
    FError = Start(tls, oauth2);
}

TDovecotServer::~TDovecotServer() {
    // Nothing to stop when Start gave up before launching the daemon, or when the daemon has
    // already ended.
    if (FDaemon.state() == QProcess::NotRunning) return;
    ::kill(pid_t(FDaemon.processId()), SIGTERM);
    // SIGTERM lets the master shut its child processes down; kill() is for one that has not ended
    // within the limit, and the second wait collects it.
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
    const QList<quint16> ports = FreeLoopbackPorts(4);
    if (ports.size() != 4) return "no free loopback ports";
    FPop3Port = ports[0];
    FPop3sPort = ports[1];
    FImapPort = ports[2];
    FImapsPort = ports[3];

    const QString home = folder + "/home";
    for (const QString& path : {home, home + "/Maildir", home + "/Maildir/new",
                                home + "/Maildir/cur", home + "/Maildir/tmp"}) {
        if (!QDir().mkpath(path) || !GiveToMailUser(path)) return "cannot make " + path;
    }
    if (!SetPassword(Password) ||
        !WriteFile(folder + "/dovecot.conf",
                   Configuration(folder, {FPop3Port, FPop3sPort, FImapPort, FImapsPort}, tls,
                                 oauth2.has_value()))) {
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
    if (QString error = WaitUntilListening(FPop3Port); !error.isEmpty()) return error;
    return WaitUntilListening(FImapPort);
}

// The passwd file is read again at the next login once it has changed.
bool TDovecotServer::SetPassword(const QByteArray& password) {
    const QString folder = FFolder.path();
    return WriteFile(folder + "/passwd", QByteArray(User) + ":{PLAIN}" + password + ":" +
                                             QByteArray::number(MailUserId()) + ":" +
                                             QByteArray::number(MailGroupId()) +
                                             "::" + folder.toUtf8() + "/home::\n");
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
        (SettingNames().tokenPassdb &&
         !WriteFile(FFolder.path() + OAuth2Configuration, settings))) {
        return "cannot write the OAuth2 settings";
    }
    return {};
}

QString TDovecotServer::WaitUntilListening(quint16 port) {
    const QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired()) {
        // A new socket for each probe, closed again when the round ends.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        // A connection alone proves little, since the kernel completes it as soon as the port
        // listens. The greeting shows that a login process is answering.
        if (probe.waitForConnected(StartLimitMs) && probe.waitForReadyRead(StartLimitMs)) {
            return {};
        }
        // Also the pause between probes.
        if (FDaemon.waitForFinished(ProbePauseMs)) return "dovecot ended:\n" + Log();
    }
    return "dovecot does not answer on port " + QString::number(port) + ":\n" + Log();
}

QString TDovecotServer::Log() const {
    QString log;
    for (const char* name : {"/dovecot.log", "/stdout.log", "/stderr.log"}) {
        QFile file(FFolder.path() + name);
        // A log that does not exist yet is left out, so this also works for a daemon that failed
        // early.
        if (file.open(QIODevice::ReadOnly)) log += QString::fromLocal8Bit(file.readAll());
    }
    return log;
}

bool TDovecotServer::FillMaildrop(int count) {
    return FillMailbox(count, 0);
}

bool TDovecotServer::FillMailbox(int unseen, int seen) {
    const QString maildir = FFolder.path() + "/home/Maildir";
    // Both folders are emptied, since Dovecot moves messages from new/ to cur/ once a session has
    // looked at them.
    for (const char* sub : {"/new", "/cur"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator((maildir + sub).toStdString())) {
            std::filesystem::remove(entry.path());
        }
    }
    // A message in new/ is unseen; one in cur/ with the S flag in its name has been read.
    const auto write = [&](int i, const QString& path) {
        const QByteArray message = "From: sender@example.org\r\nSubject: message " +
                                   QByteArray::number(i) + "\r\n\r\nHello.\r\n";
        return WriteFile(path, message) && GiveToMailUser(path);
    };
    for (int i = 0; i < unseen; ++i) {
        if (!write(i, maildir + "/new/" + QString::number(i) + ".ftlcd-test")) return false;
    }
    // Numbering goes on from the unseen ones, so names stay unique: FillMailbox(2, 1) writes 0 and
    // 1 to new/ and 2 to cur/.
    for (int i = unseen; i < unseen + seen; ++i) {
        if (!write(i, maildir + "/cur/" + QString::number(i) + ".ftlcd-test:2,S")) return false;
    }
    return true;
}

bool TDovecotServer::Deliver() {
    return Deliver("From: sender@example.org\r\nSubject: delivered " +
                   QByteArray::number(FDelivered + 1) + "\r\n\r\nNews.\r\n");
}

bool TDovecotServer::Deliver(const QByteArray& message) {
    const QString maildir = FFolder.path() + "/home/Maildir";
    const QString name = "delivered-" + QString::number(++FDelivered) + ".ftlcd-test";
    const QString draft = maildir + "/tmp/" + name;
    return WriteFile(draft, message) && GiveToMailUser(draft) &&
           QFile::rename(draft, maildir + "/new/" + name);
}

int TDovecotServer::SeenFlagged() const {
    int flagged = 0;
    for (const QString& name : QDir(FFolder.path() + "/home/Maildir/cur").entryList(QDir::Files)) {
        const qsizetype info = name.lastIndexOf(":2,");
        if (info >= 0 && name.sliced(info).contains('S')) ++flagged;
    }
    return flagged;
}

bool TDovecotServer::KillImapSessions() {
    const QByteArray master = QByteArray::number(FDaemon.processId());
    bool killed = false;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        // Also passes over entries that are no process and processes that have ended since the
        // listing.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (comm) state ppid ...": an imap process the master started serves one user.
        const QByteArray line = stat.readAll();
        const qsizetype commEnd = line.lastIndexOf(')');
        // With both parentheses the match leaves out imap-login, which serves connections before
        // the login.
        if (commEnd < 0 || !line.contains("(imap)")) continue;
        // Cut after the last ")", because a process name may itself hold spaces or parentheses.
        // "4242 (imap) S 4200 ..." leaves "S" and "4200", so fields[1] is the parent's pid, and
        // sessions of another Dovecot are left alone.
        const QList<QByteArray> fields = line.sliced(commEnd + 2).split(' ');
        if (fields.size() < 2 || fields[1] != master) continue;
        // The kill stands before || so that it runs for each match; the other way round, the first
        // success would stop the later ones. SIGKILL gives the session no chance to say goodbye to
        // its client.
        killed = ::kill(pid_t(pid.toInt()), SIGKILL) == 0 || killed;
    }
    return killed;
}
