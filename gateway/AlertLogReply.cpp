/*
 * Turns the alert log's XML into entries: collectGatewayXml gets the element name, the reply's
 * error and list to fill, and readAlert as the converter for one element.
 */
#include "gateway/AlertLogReply.h"

using namespace Qt::StringLiterals;

namespace {

AlertLogItem readAlert(const QDomElement &element)
{
    AlertLogItem alert;
    // Each field's initial value goes in as the last argument, so the defaults are set in
    // AlertLogItem alone.
    alert.Message = childText(element, u"message"_s, alert.Message);
    alert.When = childText(element, u"when"_s, alert.When);
    alert.snapac = childText(element, u"snapac"_s, alert.snapac);
    alert.snapshot = childInt(element, u"snapshot"_s, alert.snapshot);
    alert.snapdevice = childInt(element, u"snapdevice"_s, alert.snapdevice);
    return alert;
}

} // namespace

AlertLogReply parseAlertLogXML(const QString &xml)
{
    AlertLogReply reply;
    collectGatewayXml(xml, u"parseAlertLogXML"_s, reply.error, u"alert"_s, reply.alerts, readAlert);
    return reply;
}
