#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TorvixPageComponent;

namespace orvixtest {

// The sample profile configuration the gateway test peer serves
// (tools/profiles/sample/config.xml) and its folder.
QString sampleProfileFolder();
QString sampleProfile();
// A profile folder for the gateway test peer in dir: this configuration beside the sample's
// pictures. Returns dir; empty when a file could not be written.
QString writeProfileFolder(const QString &dir, const QString &configXml);
// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString &path);
// The names of the pages below a base page, in order; empty without one.
QStringList pageNames(const TorvixPageComponent *basePage);

} // namespace orvixtest
