#pragma once

#include <QString>
#include <QUrl>

// What the embedded browser lets through and what it shows on its own. Plain functions, shared
// by the browser frame and the web engine module.

// The page shown in place of one that failed to load. The address is shown without its
// password and, like the error text, escaped, so neither can add markup to the page; a long
// address wraps in a narrow frame.
QString loadErrorPage(const QUrl &url, const QString &errorText, int code);
// An aborted load (the user or a newer load stopped it) shows no error page.
bool showsLoadError(int code);
// A page may leave for a web address or a blank page, nowhere else (no local files, no
// other programs' schemes).
bool navigationAllowed(const QUrl &url);
// What a page may fetch: web addresses and the page's own inline data; never a local file.
bool requestAllowed(const QUrl &url);
