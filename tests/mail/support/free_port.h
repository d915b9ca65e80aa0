// Loopback ports that nothing listens on, for servers started by the tests.
#pragma once

#include <QList>
#include <QtGlobal>

// count distinct ports, free when this returns (another process could take one meanwhile).
QList<quint16> FreeLoopbackPorts(int count);
