// An address and port that never answer a connection, as behind a firewall that drops packets:
// a listening socket whose queue is full, so the kernel drops every further SYN.
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtGlobal>

class TBlackHole {
  public:
    TBlackHole(const QHostAddress& address, quint16 port);

    // Empty when the hole is in place; otherwise why not.
    const QString& error() const { return FError; }

  private:
    QTcpServer FServer;
    // Fills the queue: the one connection that the kernel completes.
    QTcpSocket FFiller;
    QString FError;
};
