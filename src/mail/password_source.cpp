/*
 * Turns a source's callback into a plain return value.
 */
#include "mail/password_source.h"

#include <QEventLoop>

#include <optional>

TPasswordRead WaitForPassword(TPasswordSource& source) {
    std::optional<TPasswordRead> read;
    QEventLoop loop;
    source.Start([&](const TPasswordRead& given) {
        read = given;
        loop.quit();
    });
    // When done already ran inside Start, quit() came too early and exec() would not return.
    if (!read) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *read;
}
