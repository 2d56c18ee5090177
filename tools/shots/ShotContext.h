#pragma once

#include "widgets/TorvixBaseCell.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TMainForm;
class TorvixSettings;
class TorvixLayout;
class TorvixPageComponent;
class QWidget;

// The two looks a picture is taken in.
enum class ShotDesign { One, Classic };

// Scenes name demo pages, rows and icons by the English demo profiles' texts: the same name
// in the current language, from the demo profiles' translation table.
QString demoText(const QString &english);

// What a scene of the screenshot tool can do with the real main window: start a demo or an
// account, open pages by their title, find rows by their caption, tap them, wait, and save
// what the window shows. Every step that cannot be done throws ShotFailure with a message.
class ShotContext
{
public:
    // What ends the window as the user would and starts the program's next window from what
    // it saved, shown; nullptr when that one does not show.
    using Restart = std::function<TMainForm *()>;

    // scheme, when given, is the colour scheme design one pictures are taken in.
    ShotContext(TMainForm &form, const QString &outFolder, ShotDesign design,
                std::optional<int> scheme = std::nullopt, Restart restart = {});

    TMainForm &form() const { return *m_form; }
    ShotDesign design() const { return m_design; }
    // The colour scheme design one pictures are taken in, when one was named.
    std::optional<int> scheme() const { return m_scheme; }

    // Starts built-in demo n (1 to 3) as the orvix menu does, then shows it in this context's
    // design.
    void startDemo(int demo);
    // Ends a running demo (back to the account or the start screen).
    void endDemo();
    // The first account, "Home" of user anna, without a host (nothing is sent), its pages
    // those of profile (the text of a profile configuration, called what in a failure).
    TorvixSettings &hostlessAccount(const QString &profile, const QString &what);
    // Quits and starts again: the next start, with the accounts, cached pages and values the
    // window saved as it closed.
    void restart();
    // Shows the current pages in this context's design (the theme's colour scheme stays, unless
    // the context names one).
    void applyDesign();
    // Shows the current pages in another colour scheme of the present design.
    void applyScheme(int scheme);

    // The view tree in the main panel; throws when there is none.
    TorvixLayout &layout() const;
    // Every titled page of the page tree, in the order a walk from its root meets them.
    QList<TorvixPageComponent *> pages() const;
    // Opens the first page of the page tree titled title, in the first visible frame. Titles
    // and captions are the English demo profiles'; other languages' demos are searched for
    // their translation.
    void openPage(const QString &title);
    // The visible row captioned caption on a shown page (scrolled into view), waited for;
    // throws when none shows.
    TorvixBaseCell &row(const QString &caption);
    // The same without waiting: nullptr when none shows now.
    TorvixBaseCell *rowIfShown(const QString &caption);
    // The same row as a cell of class T; throws when it is of another kind.
    template <typename T> T &rowOf(const QString &caption);
    // A left click at the middle of the widget (or at point, in its coordinates).
    void tap(QWidget &widget);
    void tapAt(QWidget &widget, const QPoint &point);
    // A press held for ms milliseconds.
    void hold(QWidget &widget, int ms);

    // Lets the event loop run for ms milliseconds (slides, delayed layouts, pictures).
    void settle(int ms = 800);
    // Waits up to ms milliseconds (times ORVIX_SHOTS_PATIENCE) for done; throws with what
    // when it does not come.
    void waitFor(const std::function<bool()> &done, const QString &what, int ms = 10000);

    // Saves the window as <folder>/<name>-<design>.png.
    void save(const QString &name);
    // Saves what the screen shows where the window lies, windows over it (an open drop-down
    // list) included.
    void saveScreen(const QString &name);
    // Saves one widget (a popup or dialog of its own) the same way.
    void saveWidget(QWidget &widget, const QString &name);
    // Saves a picture composed by the scene the same way.
    void saveImage(const QImage &image, const QString &name) { writeImage(image, name); }

    QStringList savedFiles() const { return m_saved; }

private:
    void writeImage(const QImage &image, const QString &name);
    void remakePages();

    TMainForm *m_form;
    Restart m_restart;
    QString m_outFolder;
    ShotDesign m_design;
    std::optional<int> m_scheme;
    QStringList m_saved;
};

struct ShotFailure
{
    QString message;
};

// A scene of the screenshot tool: a name, the steps that take its pictures and the command
// line its main window starts with.
struct ShotScene
{
    QString name;
    QString description;
    std::function<void(ShotContext &)> run;
    QStringList arguments;
};

// Every scene that registered itself, in name order.
const QList<ShotScene> &shotScenes();
// Registers a scene; use ORVIX_SHOT_SCENE.
bool registerShotScene(ShotScene scene);

#define ORVIX_SHOT_CONCAT2(a, b) a##b
#define ORVIX_SHOT_CONCAT(a, b) ORVIX_SHOT_CONCAT2(a, b)
// ORVIX_SHOT_SCENE("name", "what it shows") { steps using ctx }
#define ORVIX_SHOT_SCENE(name, description) ORVIX_SHOT_SCENE_WITH(name, description)
// The same for a main window started with a command line: ORVIX_SHOT_SCENE_WITH("name",
// "what it shows", "--kiosk", ...) { steps }
#define ORVIX_SHOT_SCENE_WITH(name, description, ...)                                              \
    static void ORVIX_SHOT_CONCAT(shotScene_, __LINE__)(ShotContext & ctx);                        \
    static const bool ORVIX_SHOT_CONCAT(shotSceneRegistered_, __LINE__) =                          \
        registerShotScene({QStringLiteral(name), QStringLiteral(description),                      \
                           ORVIX_SHOT_CONCAT(shotScene_, __LINE__), QStringList{__VA_ARGS__}});    \
    static void ORVIX_SHOT_CONCAT(shotScene_, __LINE__)(ShotContext & ctx)

template <typename T> T &ShotContext::rowOf(const QString &caption)
{
    TorvixBaseCell &cell = row(caption);
    if (auto *self = dynamic_cast<T *>(&cell))
        return *self;
    throw ShotFailure{QStringLiteral("the row \"%1\" is not of the kind asked for").arg(caption)};
}
