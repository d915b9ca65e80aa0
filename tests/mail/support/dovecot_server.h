// A real Dovecot POP3 and IMAP server for one test: a private configuration in a fresh temporary
// folder, free loopback ports, one passwd-file user and a Maildir the test fills. Stopped by its
// PID.
// With an OAuth2 key it also takes the user's access tokens (OAUTHBEARER, XOAUTH2): JWTs that it
// checks itself against the key, as a server that trusts one issuer does.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

struct TDovecotTls {
    QString certificateFile;
    QString keyFile;
};

// The HS256 key the tokens are signed with; a token's "sub" names its user. Passwords go on
// working beside tokens.
struct TDovecotOAuth2 {
    QByteArray hmacKey;
};

class TDovecotServer {
  public:
    static constexpr char User[] = "alice";
    static constexpr char Password[] = "Pa55-word_Only-Here";

    // With tls, the server offers STLS and STARTTLS on the plain ports and listens for POP3S
    // and IMAPS as well; without, it has no TLS at all.
    explicit TDovecotServer(const std::optional<TDovecotTls>& tls = std::nullopt,
                            const std::optional<TDovecotOAuth2>& oauth2 = std::nullopt);
    ~TDovecotServer();
    TDovecotServer(const TDovecotServer&) = delete;
    TDovecotServer& operator=(const TDovecotServer&) = delete;

    // Empty when the server is up; otherwise why not, with its log.
    const QString& error() const { return FError; }
    quint16 pop3Port() const { return FPop3Port; }
    quint16 pop3sPort() const { return FPop3sPort; }
    quint16 imapPort() const { return FImapPort; }
    quint16 imapsPort() const { return FImapsPort; }

    // Makes the user's password this one (at the start, Password).
    bool SetPassword(const QByteArray& password);
    // Makes the maildrop hold exactly count messages.
    bool FillMaildrop(int count);
    // Makes the inbox hold exactly unseen new messages and seen ones already read.
    bool FillMailbox(int unseen, int seen);
    // One new message, as an MTA delivers it: written in tmp/, then renamed into new/.
    bool Deliver();
    bool Deliver(const QByteArray& message);
    // How many messages carry the Seen flag in their Maildir names.
    int SeenFlagged() const;
    // Kills the IMAP processes serving the user, so their connections drop.
    bool KillImapSessions();

  private:
    QString Start(const std::optional<TDovecotTls>& tls,
                  const std::optional<TDovecotOAuth2>& oauth2);
    QString WriteOAuth2Key(const TDovecotOAuth2& oauth2) const;
    QString WaitUntilListening(quint16 port);
    QString Log() const;

    QTemporaryDir FFolder;
    QProcess FDaemon;
    quint16 FPop3Port = 0;
    quint16 FPop3sPort = 0;
    quint16 FImapPort = 0;
    quint16 FImapsPort = 0;
    int FDelivered = 0;
    QString FError;
};
