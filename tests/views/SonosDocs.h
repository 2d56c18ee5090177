#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace orvixtest {

// A whole extended status document of a player "RINCON_A", playing, with two rooms (the
// second the player itself) and two favourites; tests take parts out or change them.
inline QJsonObject sonosDocument(const QString &status = QStringLiteral("Xxxxx-x"))
{
    const QJsonObject meta{{"tx1", "So &quot;What&quot;"},
                           {"tx2", "Kind of Blue"},
                           {"tx3", "Miles Davis"},
                           {"img", "http://art/1.png"},
                           {"curpos", 65000},
                           {"duration", 200000},
                           {"group_name", "Living room"}};
    const QJsonObject base{{"status", status}, {"muted", false}, {"volume", 30}};
    const QJsonArray plinfo{
        QJsonObject{
            {"icon", "fav"}, {"name", "Radio &quot;One&quot;"}, {"iid", "17"}, {"com", "FV"}},
        QJsonObject{{"icon", "other"}, {"name", "Mix"}, {"iid", "4"}, {"com", "PL"}}};
    const QJsonArray grinfo{
        QJsonObject{{"device_name", "Kitchen"}, {"device_id", "RINCON_K"}, {"inc", false},
                    {"device_mute", false}, {"device_volume", 20}},
        QJsonObject{{"device_name", "Living room"}, {"device_id", "RINCON_A"}, {"inc", true},
                    {"device_mute", false}, {"device_volume", 30}}};
    return QJsonObject{{"meta", meta},
                       {"base", base},
                       {"ext", QJsonObject{{"plinfo", plinfo}, {"grinfo", grinfo}}}};
}

// The document without one member of one of its objects ("meta.tx2"), or without "ext".
inline QJsonObject without(QJsonObject doc, const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    if (parts.size() == 1) {
        doc.remove(path);
        return doc;
    }
    QJsonObject inner = doc.value(parts.at(0)).toObject();
    inner.remove(parts.at(1));
    doc.insert(parts.at(0), inner);
    return doc;
}

inline QJsonObject with(QJsonObject doc, const QString &object, const QString &key,
                        const QJsonValue &value)
{
    QJsonObject inner = doc.value(object).toObject();
    inner.insert(key, value);
    doc.insert(object, inner);
    return doc;
}

inline QString sonosText(const QJsonObject &doc)
{
    return QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact));
}

// The value as the gateway sends it: Base64 of the UTF-8 text.
inline QString sonosValue(const QJsonObject &doc)
{
    return QString::fromLatin1(sonosText(doc).toUtf8().toBase64());
}

} // namespace orvixtest
