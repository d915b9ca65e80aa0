// The keyring's answer for one account, waited for: the program itself reads in the background
// (TKeyringPasswordReader), a test wants the answer before it looks.
#pragma once

#include "keyring/keyring.h"

#include <QEventLoop>

#include <optional>

inline TKeyringRead ReadKeyringPassword(const QString& account) {
    std::optional<TKeyringRead> read;
    QEventLoop loop;
    const TKeyringPasswordReader reader(account, [&](const TKeyringRead& given) {
        read = given;
        loop.quit();
    });
    if (!read) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *read;
}
