#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orvixtest {

// A part of the process-wide state that a level above core keeps (the model's theme choice,
// its controller and main window): a "name: value" reading, and, where a test may change it
// and a scope puts it back, a function that saves it and gives back how to restore it (none:
// the part is only watched).
struct ProgramStatePart
{
    std::function<QString()> describe;
    std::function<std::function<void()>()> save;
};

// Adds a part to every ProgramState taken from now on; a test program's main adds those of its
// level before the tests run.
void addProgramStatePart(ProgramStatePart part);

// The process-wide settings a program sets up as it starts and a test may change: the
// language table and language, the default locale, the data folder, the window modes, and the
// parts of the levels above (the design and the scale). Main thread only.
struct ProgramState
{
    QString languageTable; // empty while no table is loaded
    QString language;
    QLocale locale;
    QString dataFolder;
    bool kioskMode = false;
    bool fullScreenMode = false;
    bool reconnectPaused = false;
    QStringList partLines;
    std::vector<std::function<void()>> partRestores;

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
