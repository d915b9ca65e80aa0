// Where the POP3 and IMAP clients get the secret (a password, or an access token) from: a source
// that is started as the connection begins and says when it has the secret, so a slow one (a
// command, the keyring) runs while the connection and the TLS handshake proceed.
#pragma once

#include "mail/password_origin.h"

#include <QString>

#include <functional>
#include <utility>

enum class TPasswordStatus {
    Found,
    // Nothing holds one for the account (no password_command, and the keyring has none or
    // cannot be reached): the user may give one.
    NotStored,
    // The source failed (the password_command): its settings need mending.
    Failed,
};

struct TPasswordRead {
    TPasswordStatus status = TPasswordStatus::Failed;
    // Only with Found. The login sends its UTF-8. A source that reads octets refuses those that
    // are not UTF-8, so the server gets them unchanged.
    QString password;
    // Otherwise why not, for the user; never holding the password.
    QString error;
    // Only with Found.
    TPasswordOrigin origin = TPasswordOrigin::Typed;

    static TPasswordRead Found(QString password, TPasswordOrigin origin = TPasswordOrigin::Typed) {
        return {TPasswordStatus::Found, std::move(password), {}, origin};
    }
    static TPasswordRead NotStored(QString error) {
        return {TPasswordStatus::NotStored, {}, std::move(error)};
    }
    static TPasswordRead Failed(QString error) {
        return {TPasswordStatus::Failed, {}, std::move(error)};
    }
    bool found() const { return status == TPasswordStatus::Found; }
};

class TPasswordSource {
  public:
    using TDone = std::function<void(const TPasswordRead&)>;

    TPasswordSource() = default;
    TPasswordSource(const TPasswordSource&) = delete;
    TPasswordSource& operator=(const TPasswordSource&) = delete;
    // Gives up a read still running; done is then never called.
    virtual ~TPasswordSource() = default;

    // May be called once. done is called once: before Start returns, or later from the event
    // loop of the thread that started it.
    virtual void Start(TDone done) = 0;
};

// A password already at hand, e.g. one the user typed, or one read from its origin before.
class TReadyPassword final : public TPasswordSource {
  public:
    explicit TReadyPassword(QString password, TPasswordOrigin origin = TPasswordOrigin::Typed)
        : FPassword(std::move(password)), FOrigin(origin) {}
    void Start(TDone done) override { done(TPasswordRead::Found(FPassword, FOrigin)); }

  private:
    QString FPassword;
    TPasswordOrigin FOrigin;
};

// Runs the source to its end in a local event loop that takes no user input, so a window
// stays painted but sees the wait as one step.
TPasswordRead WaitForPassword(TPasswordSource& source);
