#pragma once

#include "widgets/ISceneValue.h"

#include <QStringList>
#include <memory>

namespace orvixtest {

// A scene value as a row of the scene editor uses it: the reads give the fields below, each
// set and open is written to the log the test keeps (the row owns the value).
class FakeSceneValue : public ISceneValue
{
public:
    explicit FakeSceneValue(QStringList &log)
        : m_log(log)
    {}
    static std::unique_ptr<ISceneValue> into(QStringList &log)
    {
        return std::make_unique<FakeSceneValue>(log);
    }

    bool isOn() const override { return on; }
    void setOn(bool value) override { m_log << QStringLiteral("on %1").arg(value); }
    SceneLevel level() const override { return levelRead; }
    void setLevel(int position) override { m_log << QStringLiteral("level %1").arg(position); }
    std::optional<int> colourTemperature() const override { return kelvin; }
    void setColourTemperature(int value) override
    {
        m_log << QStringLiteral("kelvin %1").arg(value);
    }
    ArgbColor colour() const override { return colourRead; }
    void setColour(ArgbColor value) override
    {
        m_log << QStringLiteral("colour %1").arg(value, 8, 16, QLatin1Char('0'));
    }
    QString choices() const override { return choicesRead; }
    void setChoice(int index, const QString &entry) override
    {
        m_log << QStringLiteral("choice %1 %2").arg(index).arg(entry);
    }
    QString text() const override { return textRead; }
    void setText(const QString &value) override { m_log << QStringLiteral("text ") + value; }
    QString valueText() const override { return valueTextRead; }
    void open() override { m_log << QStringLiteral("open"); }

    bool on = false;
    SceneLevel levelRead;
    std::optional<int> kelvin;
    ArgbColor colourRead = 0;
    QString choicesRead;
    QString textRead;
    QString valueTextRead;

private:
    QStringList &m_log;
};

} // namespace orvixtest
