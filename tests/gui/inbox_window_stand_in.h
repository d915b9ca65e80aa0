// The mail client's inbox window as the watch sees it, opened and closed by the test.
#pragma once

#include "gui/window_lookup/window_lookup.h"

#include <QStringList>
#include <optional>

class TInboxWindowStandIn : public TWindowLookup {
  public:
    bool Exists(const QString& title) override {
        FAskedTitles << title;
        return FOpenTitle && title == *FOpenTitle;
    }
    void Open(const QString& title) { FOpenTitle = title; }
    void Close() { FOpenTitle.reset(); }
    const QStringList& AskedTitles() const { return FAskedTitles; }

  private:
    std::optional<QString> FOpenTitle;
    QStringList FAskedTitles;
};
