#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace orvixtest {

// The process-wide settings a program sets up as it starts and a test may change: the
// language table and language, the default locale, the data folder, the window modes, the
// design and the scale. Main thread only.
struct ProgramState
{
    QString languageTable; // empty while no table is loaded
    QString language;
    QLocale locale;
    QString dataFolder;
    bool kioskMode = false;
    bool fullScreenMode = false;
    bool reconnectPaused = false;
    int design = 0;
    int scheme = 0;
    float uiScale = 1;

    static ProgramState current();
    // Makes it the current state again.
    void restore() const;
    // One "name: value" line each.
    QStringList describe() const;
};

// Puts back the program state it found when it ends.
class ProgramStateScope
{
public:
    ProgramStateScope() = default;
    ~ProgramStateScope() { m_saved.restore(); }
    ProgramStateScope(const ProgramStateScope &) = delete;
    ProgramStateScope &operator=(const ProgramStateScope &) = delete;

private:
    ProgramState m_saved = ProgramState::current();
};

} // namespace orvixtest
