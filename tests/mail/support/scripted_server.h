// A POP3 or IMAP server that follows a script, for the faults a real server cannot be made to
// show. It serves one connection, a few one after another, or a few at once, on threads of its
// own with blocking calls, so its timing does not depend on the client's event loop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <vector>

struct TServerStep {
    enum TKind {
        Say,      // send bytes at once
        Dribble,  // send bytes one at a time, pauseMs apart
        Hear,     // read one command line
        Flood,    // send a line that never ends, or the given bytes over and over
        Pause,    // wait pauseMs
        Close,    // close the connection
    } kind;
    QByteArray bytes;
    int pauseMs = 0;
};

using TServerScript = std::vector<TServerStep>;

// The server's certificate and key, for TLS from the first byte.
struct TServerTls {
    QString certificateFile;
    QString keyFile;
};

TServerStep Say(const QByteArray& bytes);
TServerStep Dribble(const QByteArray& bytes, int pauseMs);
TServerStep Hear();
TServerStep Flood(const QByteArray& line = {});
TServerStep Pause(int pauseMs);
TServerStep Close();

// A well-behaved server's side of a whole check, reporting count messages.
TServerScript GoodExchange(int count);

class TScriptedServer {
  public:
    struct TSeen {
        // Every script's connection was made.
        bool connected = false;
        // Everything the client sent.
        QByteArray received;
        // The last connection ended: the client closed it after the script, or the script
        // closed it.
        bool closed = false;
        // A command came before the reply to the one ahead of it was sent: the exchange is
        // lockstep, so the client must wait for each reply.
        bool spokeOutOfTurn = false;
    };

    explicit TScriptedServer(TServerScript script);
    // One script per connection, in turn; what is seen is of them all. With tls, each
    // connection shakes hands before its script.
    explicit TScriptedServer(std::vector<TServerScript> scripts,
                             const std::optional<TServerTls>& tls = std::nullopt);
    // Each connection served as soon as it comes, on a thread of its own, with the next script: a
    // long-lived connection (an idle one) beside short ones. Finish() takes no more connections,
    // so scripts may be left over; what is seen is of the connections served, each in turn.
    struct TAtOnce {};
    TScriptedServer(std::vector<TServerScript> scripts, TAtOnce);
    ~TScriptedServer();
    TScriptedServer(const TScriptedServer&) = delete;
    TScriptedServer& operator=(const TScriptedServer&) = delete;

    quint16 port() const { return FPort; }

    // Waits for the script to end and the connection to close.
    TSeen Finish();

  private:
    void ServeAtOnce(const std::vector<TServerScript>& scripts);

    std::promise<quint16> FPortPromise;
    TSeen FSeen;
    std::thread FThread;
    quint16 FPort = 0;
    std::atomic<bool> FFinishing = false;
};
