/*
 * Builds a request body piece by piece; validity can only be lost, not regained.
 */
#include "gateway/RequestBody.h"

RequestBody &RequestBody::line(const QString &text)
{
    // The text is added all the same, so only isValid shows that the body must not be sent.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        m_valid = false;
    m_text += text + QLatin1String("\r\n");
    return *this;
}

RequestBody &RequestBody::field(const QString &name, const QString &value)
{
    return line(name + QLatin1Char('=') + value);
}

RequestBody &RequestBody::append(const RequestBody &other)
{
    m_text += other.m_text;
    m_valid = m_valid && other.m_valid;
    return *this;
}

RequestBody &RequestBody::document(const QString &text)
{
    m_text += text;
    return *this;
}
