/*
 * Keeps the register of scenes and carries out a scene's steps on the real main window: menu
 * actions and mouse events go in, PNG files come out. Most steps end by letting the event loop
 * run, because pages and widgets change only while events are handled. A step that waits for a
 * state polls for it and throws ShotFailure when time runs out, which ends the scene. Switching
 * design or scheme builds the pages again, so cells and icons found before such a switch must be
 * looked up afresh.
 */
#include "ShotContext.h"

#include "core/Localisation.h"
#include "core/TorvixSettings.h"
#include "gateway/DemoProfiles.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "shell/TMainForm.h"
#include "shell/ViewTree.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

QList<ShotScene> &sceneList()
{
    // Scenes register from static initialisers in other source files, whose order is not fixed. A
    // static inside the function is built on first use, so the list exists whichever scene comes
    // first.
    static QList<ShotScene> scenes;
    return scenes;
}

// Looks only at the direct entries of each menu in the bar, not in submenus, and compares the
// whole text, so the caller must pass it in the language shown.
QAction *menuAction(TMainForm &form, const QString &text)
{
    for (QAction *title : form.menuBar()->actions()) {
        if (!title->menu())
            continue;
        for (QAction *item : title->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

// How many times longer than usual a scene waits for what it needs before it gives up:
// ORVIX_SHOTS_PATIENCE, for a sanitizer build on a busy machine (1 when unset).
int patience()
{
    // An unset or non-numeric variable reads as 0, which max raises to 1, so a wait is never cut
    // to nothing. The value is read once per run.
    static const int times = std::max(1, qEnvironmentVariableIntValue("ORVIX_SHOTS_PATIENCE"));
    return times;
}

QString designName(ShotDesign design)
{
    return design == ShotDesign::One ? QStringLiteral("one") : QStringLiteral("classic");
}

} // namespace

QString demoText(const QString &english)
{
    // Read on the first call and kept. The first cell of a line, the English text, is the key;
    // comment lines and lines without a tab are skipped. If the file cannot be opened the table
    // stays empty and each lookup gives back the English text.
    static const QHash<QString, QStringList> rows = [] {
        QHash<QString, QStringList> read;
        QFile file(QStringLiteral(ORVIX_SOURCE_DIR "/resources/demo/src/texts.tsv"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                const QStringList cells = line.split(u'\t');
                if (!line.startsWith(u'#') && cells.size() > 1)
                    read.insert(cells.first(), cells);
            }
        }
        return read;
    }();
    // The order must match the columns of the table, since the index found here picks the cell:
    // "de" gives 2, the third cell. English (0), an unlisted language (-1) and a row too short for
    // the column all fall back to the English text.
    static const QStringList columns{"en", "nl", "de", "fr", "it", "ru", "sv", "es"};
    const QStringList row = rows.value(english);
    const qsizetype column = columns.indexOf(currentLanguage());
    return column > 0 && column < row.size() ? row.at(column) : english;
}

const QList<ShotScene> &shotScenes()
{
    return sceneList();
}

bool registerShotScene(ShotScene scene)
{
    QList<ShotScene> &scenes = sceneList();
    // Inserting at the lower bound keeps the list sorted by name without a later sort. The
    // constant result only gives the registration macro a value to initialise its static with.
    const auto at =
        std::lower_bound(scenes.begin(), scenes.end(), scene.name,
                         [](const ShotScene &s, const QString &n) { return s.name < n; });
    scenes.insert(at, std::move(scene));
    return true;
}

ShotContext::ShotContext(TMainForm &form, const QString &outFolder, ShotDesign design,
                         std::optional<int> scheme, Restart restart)
    : m_form(&form)
    , m_restart(std::move(restart))
    , m_outFolder(outFolder)
    , m_design(design)
    , m_scheme(scheme)
{}

void ShotContext::startDemo(int demo)
{
    // The number is filled in before translating, so the lookup key is the whole text, such as
    // "Start demo 1".
    QAction *start = menuAction(*m_form, Translate(QStringLiteral("Start demo %1").arg(demo)));
    if (!start || !start->isEnabled())
        throw ShotFailure{QStringLiteral("no enabled menu item starts demo %1").arg(demo)};
    start->trigger();
    // The demo number alone is not enough: applyDesign and the steps after it need a view tree as
    // well.
    waitFor(
        [this, demo] {
            return m_form->kanzo()->demoNumber() == demo && m_form->viewTree().current();
        },
        QStringLiteral("demo %1 to show").arg(demo));
    applyDesign();
}

void ShotContext::endDemo()
{
    const int demo = m_form->kanzo()->demoNumber();
    if (demo == 0)
        return;
    QAction *end = menuAction(*m_form, Translate(QStringLiteral("End demo %1").arg(demo)));
    if (!end)
        throw ShotFailure{QStringLiteral("no menu item ends demo %1").arg(demo)};
    end->trigger();
    waitFor([this] { return m_form->kanzo()->demoNumber() == 0; },
            QStringLiteral("the demo to end"));
    settle();
}

TorvixSettings &ShotContext::hostlessAccount(const QString &profile, const QString &what)
{
    TKanzo &kanzo = *m_form->kanzo();
    TorvixSettings &home = *kanzo.account(0);
    home.Accountname = QStringLiteral("Home");
    home.Username = QStringLiteral("anna");
    home.Password = QStringLiteral("secret-1");
    home.LocalHost.clear();
    home.RemoteHost.clear();
    if (!kanzo.profiles().parseProfileXML(profile))
        throw ShotFailure{QStringLiteral("the %1 was not taken").arg(what)};
    // This is the live account, so a scene can go on changing it.
    return home;
}

void ShotContext::restart()
{
    TMainForm *next = m_restart ? m_restart() : nullptr;
    if (!next)
        throw ShotFailure{QStringLiteral("the window of the next start was not shown")};
    // The restart callback may destroy the former window, as the runner's does, so references a
    // scene took from it must not be used after this.
    m_form = next;
    settle();
}

void ShotContext::applyDesign()
{
    const int wanted = m_design == ShotDesign::One ? 1 : 0;
    // A scheme counts only for design one and only when the context names one. With scheme 3 named
    // and 1 showing, the pages are remade; with none named, design one keeps the scheme it has.
    const bool schemeWanted = wanted == 1 && m_scheme && getDesignScheme() != *m_scheme;
    if (getDesign() != wanted || schemeWanted) {
        // A design-one scheme with colour when leaving the classic look, plain when entering it.
        setDesign(wanted, wanted == 1 ? m_scheme.value_or(1) : 0);
        remakePages();
    }
    waitFor([this] { return m_form->viewTree().current() != nullptr; },
            QStringLiteral("the pages"));
    settle(1200);
}

// Remakes the pages even if the scheme is already set. The context's own scheme is not changed, so
// a later applyDesign, which startDemo also calls, returns to a scheme named for design one.
void ShotContext::applyScheme(int scheme)
{
    setDesign(getDesign(), scheme);
    remakePages();
    waitFor([this] { return m_form->viewTree().current() != nullptr; },
            QStringLiteral("the pages"));
    settle(1200);
}

void ShotContext::remakePages()
{
    // The view tree takes its frame tree along when it goes: a demo's pages are made again
    // from its profile, as its start does.
    TKanzo &kanzo = *m_form->kanzo();
    // Without a running demo, or when no profile comes back for it, the pages come from loadLayout
    // instead.
    const auto profile = kanzo.demoNumber() != 0
                             ? builtinDemoProfile(kanzo.demoNumber(), kanzo.settingsValues().Lang)
                             : std::nullopt;
    if (profile)
        kanzo.profiles().parseProfileXML(*profile);
    else
        kanzo.loadLayout();
}

TorvixLayout &ShotContext::layout() const
{
    auto *tree = qobject_cast<TorvixLayout *>(m_form->viewTree().current());
    if (!tree)
        throw ShotFailure{QStringLiteral("no view tree is shown")};
    return *tree;
}

QList<TorvixPageComponent *> ShotContext::pages() const
{
    return titledPages(layout().MainPageComponent.data());
}

void ShotContext::openPage(const QString &englishTitle)
{
    const QString title = demoText(englishTitle);
    // The pages are looked up once, without waiting, so one that is not in the tree yet fails at
    // once.
    const QList<TorvixPageComponent *> all = pages();
    // A gateway's profile names its pages as they are, a demo in the current language.
    const auto found = std::find_if(all.begin(), all.end(), [&](TorvixPageComponent *page) {
        return page->Name == title || page->Name == englishTitle;
    });
    TorvixPageComponent *page = found == all.end() ? nullptr : *found;
    if (!page)
        throw ShotFailure{QStringLiteral("no page titled \"%1\"").arg(title)};
    layout().GotoPage(nullptr, page, -1);
    settle(1200);
}

TorvixBaseCell *ShotContext::rowIfShown(const QString &englishCaption)
{
    const QString caption = demoText(englishCaption);
    const auto captioned = [&](const QString &name) {
        return name == caption || name == englishCaption;
    };
    // The rows of a large page are built as they come into view: those asked for now.
    for (TorvixListPage *list : m_form->findChildren<TorvixListPage *>()) {
        for (qsizetype i = 0; i < list->rowCount(); ++i) {
            // Called for its side effect: it has the cell built, so that the search below can find
            // it.
            if (captioned(list->rowComponent(i)->Name))
                list->rowCell(i);
        }
    }
    for (TorvixBaseCell *cell : m_form->findChildren<TorvixBaseCell *>()) {
        // A cell scrolled out of sight still counts as visible to Qt as long as its parents are
        // shown, which is why it is scrolled to next.
        if (!cell->isVisible() || !cell->pagecomponent || !captioned(cell->pagecomponent->Name))
            continue;
        for (QWidget *up = cell->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                // Only the nearest scroll area is moved, leaving 40 pixels above or below the
                // cell.
                scroll->ensureWidgetVisible(cell, 0, 40);
                break;
            }
        }
        settle(200);
        return cell;
    }
    return nullptr;
}

TorvixBaseCell &ShotContext::row(const QString &englishCaption)
{
    TorvixBaseCell *cell = nullptr;
    // Each try may build rows, scroll and run the event loop. waitFor throws on a timeout, so cell
    // is set when the return is reached.
    waitFor([&] { return (cell = rowIfShown(englishCaption)) != nullptr; },
            QStringLiteral("a visible row captioned \"%1\"").arg(demoText(englishCaption)));
    return *cell;
}

void ShotContext::tap(QWidget &widget)
{
    tapAt(widget, widget.rect().center());
}

void ShotContext::tapAt(QWidget &widget, const QPoint &point)
{
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, point);
    settle();
}

void ShotContext::hold(QWidget &widget, int ms)
{
    const QPoint middle = widget.rect().center();
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, middle);
    // Events are handled during the wait, so timers started by the press can fire before the
    // release.
    QTest::qWait(ms);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, middle);
    settle();
}

void ShotContext::settle(int ms)
{
    QTest::qWait(ms);
}

void ShotContext::waitFor(const std::function<bool()> &done, const QString &what, int ms)
{
    // With a patience of 3 the default 10000 ms becomes 30000, and the message names that longer
    // time. Plain settle pauses are not stretched.
    const int patientMs = ms * patience();
    if (!QTest::qWaitFor(done, patientMs))
        throw ShotFailure{QStringLiteral("waited %1 ms for %2").arg(patientMs).arg(what)};
}

void ShotContext::save(const QString &name)
{
    // grab has the window paint itself and its child widgets, so a separate window lying over it,
    // such as an open list, is missing; saveScreen is for those.
    writeImage(m_form->grab().toImage(), name);
}

void ShotContext::saveScreen(const QString &name)
{
    const QPoint at = m_form->mapToGlobal(QPoint(0, 0));
    QScreen *screen = m_form->screen();
    if (!screen)
        throw ShotFailure{QStringLiteral("the window is on no screen")};
    writeImage(screen->grabWindow(0, at.x(), at.y(), m_form->width(), m_form->height()).toImage(),
               name);
}

void ShotContext::saveWidget(QWidget &widget, const QString &name)
{
    writeImage(widget.grab().toImage(), name);
}

void ShotContext::writeImage(const QImage &image, const QString &name)
{
    // The picture "settings" in the classic design becomes settings-classic.png. A name used twice
    // in the same design overwrites the earlier picture.
    const QString path =
        QDir(m_outFolder).filePath(QStringLiteral("%1-%2.png").arg(name, designName(m_design)));
    if (!image.save(path))
        throw ShotFailure{QStringLiteral("could not write %1").arg(path)};
    // Added only after a successful write, so the list holds the pictures made even when a later
    // step fails.
    m_saved.append(path);
}
