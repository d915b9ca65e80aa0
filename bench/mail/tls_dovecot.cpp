/*
 * Sets up a Dovecot server and the settings of a mail client in one temporary folder, then times
 * the client as a whole process. StartDovecot comes first, because WriteCheckMailSettings writes
 * the CA path it fills in; the settings have to be there before TimeCheckMail starts the client on
 * them. Errors come back as text, and an empty string means success.
 */
#include "tls_dovecot.h"

#include "child_process.h"

#include <QDir>
#include <QFile>

QString TTlsDovecot::StartDovecot() {
    if (!FFolder.isValid()) return "no temporary folder";
    if (QString error = MakeTestCertificates(FFolder.path(), Host, FCertificates);
        !error.isEmpty()) {
        return error;
    }
    // The server takes the certificate and key as file paths, so both are made before it.
    FDovecot = std::make_unique<TDovecotServer>(
        TDovecotTls{FCertificates.certificateFile, FCertificates.keyFile});
    if (!FDovecot->error().isEmpty()) return FDovecot->error();
    // fromPath gives an empty list, not an error, when it can read no certificate, so emptiness is
    // the test.
    FCaCertificates = QSslCertificate::fromPath(FCertificates.caFile);
    return FCaCertificates.isEmpty() ? "cannot read " + FCertificates.caFile : QString();
}

QString TTlsDovecot::WriteCheckMailSettings(const TSecurityCase& security, const QByteArray& head,
                                            const QByteArray& group, quint16 port,
                                            const QByteArray& serverKeys) {
    const QString passwordFile = FFolder.path() + "/password";
    // Buffered data reaches both files at the latest when their QFile objects are destroyed on
    // return, so the client may start only after that.
    QFile password(passwordFile);
    if (!password.open(QIODevice::WriteOnly)) return "cannot write " + passwordFile;
    password.write(QByteArray(TDovecotServer::Password) + "\n");
    const QString folder = QString::fromStdString(ConfigHome(security)) + "/ftlcd";
    if (!QDir().mkpath(folder)) return "cannot make " + folder;
    QFile settings(folder + "/ftlcd.conf");
    if (!settings.open(QIODevice::WriteOnly)) return "cannot write " + settings.fileName();
    const bool tls = security.security == TMailSecurity::Tls;
    // head has to end with a line break unless it is empty, or the group header would not start a
    // line. serverKeys come last and so fall into the same group.
    settings.write(head + "[" + group + "]\nhost=" + QByteArray(Host) +
                   "\nport=" + QByteArray::number(port) + "\nuser=" + TDovecotServer::User +
                   "\nsecurity=" + (tls ? "tls" : "none") +
                   "\nca_file=" + (tls ? QFile::encodeName(FCertificates.caFile) : "") +
                   "\npassword_command=cat " + QFile::encodeName(passwordFile) + "\n" + serverKeys);
    return {};
}

std::string TimeProcess(const char* way, const std::vector<std::string>& argv,
                        const TPrintedCheck& printedRight, benchmark::State& state,
                        const std::vector<std::string>& extraEnv,
                        const std::vector<std::string>& unset) {
    const TChildRun run = RunChild(argv, extraEnv, unset);
    // Status and output are checked before the counter is set, so a failed run adds no time.
    if (run.exitStatus != 0) {
        return std::string(way) + " ended with status " + std::to_string(run.exitStatus);
    }
    if (!printedRight(run.out)) return std::string(way) + " printed \"" + run.out + "\"";
    state.counters[std::string(way) + "_ns"] = Ns(run.elapsed);
    return {};
}

// The client gets ConfigHome itself, not the ftlcd folder below it: for "tls" the settings are in
// config-tls/ftlcd/ftlcd.conf.
std::string TTlsDovecot::TimeCheckMail(const TSecurityCase& security,
                                       const TPrintedCheck& printedRight,
                                       benchmark::State& state) const {
    // Without a display server, as a script or a timer runs it.
    return TimeProcess("ftlcd", {FTLCD, "--check-mail"}, printedRight, state,
                       {"XDG_CONFIG_HOME=" + ConfigHome(security)},
                       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
}
