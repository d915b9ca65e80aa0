#include "gui/window_lookup/x11_incoming.h"

#include <QAbstractEventDispatcher>

TX11Incoming::TX11Incoming(xcb_connection_t* connection) {
    if (!QAbstractEventDispatcher::instance()) return;
    FNotifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                  QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [this] {
        FArrived = true;
        // The notifier tells as long as the data is unread, at every turn of the loop: it is
        // read at the next lookup, and told again only after that. A lost connection stays
        // readable and is never read again.
        FNotifier->setEnabled(false);
    });
}

void TX11Incoming::Read() {
    FArrived = false;
    if (FNotifier) FNotifier->setEnabled(true);
}
