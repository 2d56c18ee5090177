#pragma once

#include <QStringList>

class QObject;

// The folders that hold the program's own files (its modules and helper programs): the
// program's folder, then the build's output folder (the tests and tools run from folders of
// their own).
QStringList programFolders();
// The root object of one of the program's plugin modules ("lib<name>.so"), loaded from the
// first of programFolders() that holds it on the first call; later calls give the same object.
// nullptr when it cannot be loaded (the reason is logged once). Any thread.
QObject *programModule(const QString &name);
// One of programFolders() holds the module's file (it need not be loaded).
bool programModuleExists(const QString &name);
// The module of that name is loaded in this process.
bool programModuleLoaded(const QString &name);
// Makes programModule(name) answer as if the module's file were missing, or undoes it (tests
// of what a user sees then).
void setProgramModuleMissing(const QString &name, bool missing);
