#pragma once

#include <QString>

// Body lines of a gateway request, each ended by CR LF. Text spliced into a line
// (group addresses, values, names) must not add lines of its own: a line break in
// any piece marks the body invalid, and an invalid body is never sent.
class RequestBody
{
public:
    RequestBody &line(const QString &text);
    // "name=value"
    RequestBody &field(const QString &name, const QString &value);
    // Appends text as given, line breaks included: for documents our own editors
    // wrote, which the length-framed body carries whole.
    RequestBody &document(const QString &text);
    // Appends another body's lines (and its validity).
    RequestBody &append(const RequestBody &other);

    bool isValid() const { return m_valid; }
    bool isEmpty() const { return m_text.isEmpty(); }
    QString text() const { return m_text; }

private:
    QString m_text;
    bool m_valid = true;
};
