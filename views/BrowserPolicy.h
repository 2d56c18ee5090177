#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

// What the embedded browser lets through and what it shows on its own. Plain functions, shared
// by the browser frame and the web engine module.

// The look of that page: the colours of the theme and the heading in the user's language.
struct ErrorPageLook
{
    QColor background;
    QColor text;
    QColor faint; // the address
    QString heading;
};

// The page shown in place of one that failed to load: a short heading and the address,
// small enough for a narrow frame and never wider than it. The address is shown without
// its password and escaped, so it cannot add markup to the page; a long one wraps.
QString loadErrorPage(const QUrl &url, const ErrorPageLook &look);
// An aborted load (the user or a newer load stopped it) shows no error page.
bool showsLoadError(int code);
// A page may leave for a web address or a blank page, nowhere else (no local files, no
// other programs' schemes).
bool navigationAllowed(const QUrl &url);
// What a page may fetch: web addresses and the page's own inline data; never a local file.
bool requestAllowed(const QUrl &url);
