#pragma once

#include <QString>

// Exchanges two files or two folders by way of temp: afterwards a holds what b held and
// b what a held; when one of them is missing, the other's place ends empty. Nothing is
// ever overwritten: a temp left by an interrupted exchange is removed first, so it never
// takes either place. False when a move failed; a failed second move is undone.
bool ExchangePaths(const QString &a, const QString &b, const QString &temp);

// Removes a file, or a folder with everything in it. True when nothing is left there.
bool RemovePath(const QString &path);

// Moves a stored file that could not be read to path + ".broken", so that the next save
// cannot lose what it holds; an older file of that name moves on to ".broken.2" (or the next
// free number). False when it could not be moved: it is still at path then.
bool KeepAside(const QString &path);
