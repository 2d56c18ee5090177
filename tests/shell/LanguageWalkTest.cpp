/*
 * Walks the main window, its dialogs, its popups and the pages of three demos once for each
 * program language, and reports the texts that are not in that language. Each step brings up one
 * part of the window and hands it to walk(), which gathers the visible texts, judges each with
 * untranslated() and notes the bad ones in m_found; expectAllTranslated() turns that set into a
 * test result at the end. The verdict rests on the English and the tested string tables, on the
 * lookups the program noted as missing, and on the account's page tree, whose texts are exempt.
 * The current language is global, so TearDown sets it back to English.
 */
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixRTCSmallCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "shell/CalendarTexts.h"
#include "shell/DialogForms.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/PeriodDateField.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/TAboutForm.h"
#include "shell/TAlertLogForm.h"
#include "shell/TIntroForm.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TSEMForm.h"
#include "shell/TScenariosForm.h"
#include "shell/TSchedulerForm.h"
#include "shell/TSimulationForm.h"
#include "shell/TsettingsForm.h"
#include "shell/ViewTree.h"
#include "support/HomeScope.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "widgets/ToLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QHash<QString, QString> stringsTable(const QString &code)
{
    // A file that cannot be opened gives an empty table instead of an error, and every later
    // lookup in it then misses.
    QFile file(orvixtest::sourcePath(QStringLiteral("resources/languages/LS") + code));
    return file.open(QIODevice::ReadOnly) ? parseStringsFile(file.readAll())
                                          : QHash<QString, QString>{};
}

// The texts a widget shows by itself (not those it paints).
QStringList ownTexts(const QWidget &widget)
{
    QStringList texts;
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        // Rich text is reduced to what the user reads: "<b>OK</b>" gives "OK". With its tags it
        // would match no key of the tables.
        texts << (Qt::mightBeRichText(label->text())
                      ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                      : label->text());
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
        texts << button->text();
    } else if (const auto *edit = qobject_cast<const QLineEdit *>(&widget)) {
        // Only the placeholder is the program's text; the content of a field, such as the user
        // name "anna" that SetUp stores, is not collected.
        texts << edit->placeholderText();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(&widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (const auto *list = qobject_cast<const QListWidget *>(&widget)) {
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    } else if (const auto *tree = qobject_cast<const QTreeWidget *>(&widget)) {
        // Only the column headings are read. The rows of a tree, such as the messages in the alert
        // log, are left out.
        for (int c = 0; c < tree->columnCount(); ++c)
            texts << tree->headerItem()->text(c);
    } else if (const auto *label = qobject_cast<const ToLabel *>(&widget)) {
        texts << label->text();
    }
    return texts;
}

// Every text shown by the visible widgets under root, the menu bar's menus included.
QStringList shownTexts(const QWidget &root)
{
    QStringList texts = ownTexts(root);
    for (const QWidget *child : root.findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the child would show if root did, so a part can be walked
        // without its window being on screen. Menus are skipped here because their entries are
        // read from the menu bar's actions below, which works while they are closed.
        if (child->isVisibleTo(&root) && !qobject_cast<const QMenu *>(child))
            texts << ownTexts(*child);
    }
    if (const auto *window = qobject_cast<const QMainWindow *>(&root)) {
        for (const QAction *entry : window->menuBar()->actions()) {
            texts << entry->text();
            if (entry->menu()) {
                // One level is read: an item that opens a further menu gives its own title only. A
                // separator adds an empty text, which untranslated() drops because it holds no
                // letter.
                for (const QAction *item : entry->menu()->actions())
                    texts << item->text();
            }
        }
    }
    return texts;
}

// Walks the main window, its dialogs and its popups in one language; collects every shown
// text that is an English key the language's table lacks, or that stays English although
// the table translates it.
class LanguageWalkTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        m_english = stringsTable(QStringLiteral("en"));
        m_table = stringsTable(language());
        // The values are kept as a set of their own because untranslated() has to ask the reverse
        // question, whether a shown text is itself a translation, and the table can be searched
        // quickly only by its English key.
        for (const QString &translation : std::as_const(m_table))
            m_translations.insert(translation.toLower());
        // The user chose the language in the settings earlier: the settings file carries it.
        KanzoSettingsValues values;
        values.settings.push_back(std::make_unique<TorvixSettings>());
        setCurrentLanguage(language());
        // Has to be written before the window is built, because the window takes its language from
        // this file.
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        // As at a start: the platform's locale until the window has read the settings.
        QLocale::setDefault(QLocale::system());
        m_form = std::make_unique<TMainForm>();
        m_form->kanzo()->setIntroductionShown(true);
        // The dialogs have to exist before the tests fetch them with featureDialog() and open them
        // through the menus.
        createDialogForms(*m_form);
        TorvixSettings *account = m_form->kanzo()->currentAccount();
        account->Username = QStringLiteral("anna");
        account->Password = QStringLiteral("secret");
        account->RemoteHost = QStringLiteral("127.0.0.1:9"); // nothing answers there
        // Comes after the account has its host, user name and password, since an incomplete
        // account leaves the gateway commands disabled. The walks open dialogs with trigger(),
        // which does nothing on a disabled command.
        m_form->updateMenu();
        m_form->resize(400, 650);
        m_form->show();
    }
    void TearDown() override
    {
        // The window goes first, so that none of its widgets is still alive while the global
        // language is put back for the next test.
        m_form.reset();
        LoadLanguage(QString());
        setCurrentLanguage(QStringLiteral("en"));
    }

    QString language() const { return GetParam(); }
    TMainForm &form() { return *m_form; }

    // Texts of the current profile (page names, units, the gateway's options): they come
    // from the gateway, not from the program.
    bool fromProfile(const QString &text) const
    {
        // Goes through the tree breadth first: nodes are taken from the front and their children
        // added at the end. The root may be null, in which case the loop skips it and no text
        // counts as the profile's.
        const TorvixPageComponent *tree = m_form->kanzo()->pageTree();
        QList<const TorvixPageComponent *> todo{tree};
        while (!todo.isEmpty()) {
            const TorvixPageComponent *node = todo.takeFirst();
            if (!node)
                continue;
            // The shown text has to lie inside a field, not the other way round, and case is
            // ignored. A page called "Living room" excuses "living" or "Living room", but not
            // "Living room 2".
            for (const QString &field : {node->Name, node->value, node->extra, node->extraraw}) {
                if (field.contains(text, Qt::CaseInsensitive))
                    return true;
            }
            for (const TorvixPageComponent *child : node->childeren)
                todo.append(child);
        }
        return false;
    }

    // Cleans the text, lets through what cannot be judged, and then tries three signs of a missing
    // translation: a lookup that failed, an English text shown as it is, and an English text with
    // a value behind it. For English itself the last two never apply, because both tables are then
    // the same.
    bool untranslated(const QString &shown) const
    {
        QString text = shown;
        // Takes out the mnemonic marks of menus and buttons: "&Settings" becomes "Settings". An
        // ampersand before a space is a real one and stays, so "A & B" is unchanged and the
        // escaped "A && B" becomes "A & B".
        text.remove(QRegularExpression(QStringLiteral("&(?=\\S)"))).replace(u'\r', u' ');
        text = text.trimmed();
        // A text without a Latin letter, such as "21.5" or one wholly in another script, cannot be
        // an English text left over.
        if (!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) || fromProfile(text))
            return false;
        // Comparisons from here on are in lower case. If the English table maps "settings" to
        // "Settings" and the German one to "Einstellungen", a shown "Settings" is reported; a word
        // whose translation is spelled the same, such as "OK", passes.
        const QString key = text.toLower();
        // Popups look up the texts they are handed again: a translation is no missing key.
        if (untranslatedLookups().contains(key) && !m_translations.contains(key))
            return true;
        // Shown as the English text while the language has its own.
        if (m_english.contains(key) && m_english.value(key).toLower() == key &&
            (!m_table.contains(key) || m_table.value(key).toLower() != key))
            return true;
        // Built from an English text and a value ("Scheduled for  07:00") outside the lookup.
        for (auto entry = m_english.cbegin(); entry != m_english.cend(); ++entry) {
            // The limits on length and on a space keep short or single words from matching the
            // start of unrelated texts. "scheduled for" has 13 characters and a space, so
            // "scheduled for  07:00" is reported unless the language's entry for that key reads
            // the same. A key the table lacks gives an empty text, which differs and so counts
            // too.
            const QString english = entry.value().toLower();
            if (english.size() >= 8 && english.contains(u' ') && key.size() > english.size() &&
                key.startsWith(english) && m_table.value(entry.key()).toLower() != english)
                return true;
        }
        return false;
    }

    // Records the untranslated texts that root shows, under the name of what was walked.
    void walk(const QWidget &root, const char *what)
    {
        // Texts are recorded as shown, mnemonic marks included. m_found is a set, so a text met
        // twice under the same name is listed once.
        for (const QString &text : shownTexts(root)) {
            if (untranslated(text))
                m_found.insert(QStringLiteral("%1: \"%2\"").arg(QLatin1String(what), text));
        }
    }

    // A calendar's month and day names are the language's (the platform's names of its
    // locale, not the table's).
    void walkCalendar(const QCalendarWidget &calendar, const char *what)
    {
        // Both sides are joined into one line, so a single differing name records the calendar
        // once, with the shown and the expected names next to each other.
        const QString shown = orvixtest::calendarTexts(calendar).join(QLatin1Char(' '));
        const QString expected =
            orvixtest::calendarTextsIn(localeOfLanguage(language()), calendar).join(u' ');
        if (shown != expected)
            m_found.insert(
                QStringLiteral("%1: \"%2\" for \"%3\"").arg(QLatin1String(what), shown, expected));
    }

    // Opens a dialog overlay through its command and walks the window.
    void openAndWalk(QAction *command, const char *what)
    {
        command->trigger();
        // A failure here leaves only this helper: its walk is skipped, and the test goes on with
        // the next step. On success the overlay stays open, and closing it is left to the caller.
        ASSERT_TRUE(orvixtest::waitUntil([this] { return form().overlays().shownContent(); }))
            << what;
        walk(form(), what);
    }
    // The same, closing the overlay again.
    void walkOverlay(QAction *command, const char *what)
    {
        openAndWalk(command, what);
        // There is no content to close if the overlay never came up. The popup closed after it is
        // one the dialog may have left in front, which the next walk would otherwise read again
        // under the wrong name.
        if (QWidget *content = form().overlays().shownContent())
            dialogHooks().closeOverlayWindow(content);
        form().popups().defaultClosePopup();
    }

    // Opens every page of the running demo, every row built, and walks it.
    void walkPages(const char *what)
    {
        auto *tree = qobject_cast<TorvixLayout *>(form().viewTree().current());
        ASSERT_NE(tree, nullptr);
        for (TorvixPageComponent *page : titledPages(tree->MainPageComponent.data())) {
            tree->GotoPage(nullptr, page, -1);
            // The lists are searched in the whole window. rowCell() is called for its effect and
            // its result ignored: without it, rows not built yet would have no widgets for walk()
            // to read.
            for (TorvixListPage *list : form().findChildren<TorvixListPage *>()) {
                for (qsizetype i = 0; i < list->rowCount(); ++i)
                    list->rowCell(i);
            }
            walk(form(), what);
        }
    }

    // Opens the popup of the first cell of kind T, walks the window and closes it.
    template <typename T> void walkPopup(const std::function<void(T &)> &open, const char *what)
    {
        // The loop only serves to take the first cell, as it returns at the end of its first
        // round. Where a demo has no cell of kind T, nothing is walked and nothing fails.
        for (T *cell : form().findChildren<T *>()) {
            // The steps follow each other faster than a user taps, so the guard against double
            // taps has to run out before the next cell is opened.
            ASSERT_TRUE(orvixtest::waitUntil([] { return !IsTapTooSoon(); }));
            open(*cell);
            // The result is not asserted: if no overlay comes in time, the window is walked as it
            // stands.
            orvixtest::waitUntil([this] { return form().overlays().shownContent(); }, 1000);
            walk(form(), what);
            if (QWidget *content = form().overlays().shownContent())
                dialogHooks().closeOverlayWindow(content);
            return;
        }
    }

    // Nothing walked showed an untranslated text.
    void expectAllTranslated() const
    {
        // The order of a QSet is not fixed, so the texts are sorted to make two failing runs
        // comparable.
        QStringList found(m_found.begin(), m_found.end());
        found.sort();
        EXPECT_TRUE(found.isEmpty()) << found.size() << " untranslated texts:\n"
                                     << found.join(QLatin1Char('\n')).toStdString();
    }

    QSet<QString> m_found;

private:
    // Constructed with the fixture, so before SetUp writes the settings file, and destroyed only
    // after TearDown has taken the window down.
    orvixtest::HomeScope m_home;
    QHash<QString, QString> m_english;
    QHash<QString, QString> m_table;
    QSet<QString> m_translations; // lower-cased
    std::unique_ptr<TMainForm> m_form;
};

TEST_P(LanguageWalkTest, EveryShownTextIsInTheUsersLanguage)
{
    // Every verdict below uses the table of language(). Had the window settled on another
    // language, the reports would say nothing about missing translations.
    ASSERT_EQ(currentLanguage(), language());
    walk(form(), "start screen");

    const MainMenus &menus = form().menus();
    auto *settings = dynamic_cast<TsettingsForm *>(form().featureDialog(ShellDialog::Settings));
    // Opened without closing, unlike the design dialog below, because the PIN set-up is walked
    // inside the same dialog; Cancel closes it afterwards.
    openAndWalk(menus.GeneralSettingsMenu, "settings");
    settings->PINButtonClick();
    walk(form(), "PIN set-up");
    settings->CancelButtonClick();
    form().popups().defaultClosePopup();
    walkOverlay(menus.StyleSettingsMenu, "design");
    openAndWalk(menus.AlertLogMenu, "alert log");
    AlertLogItem alert;
    alert.Message = QStringLiteral("Garage"); // the gateway's text
    alert.When = QStringLiteral("2026-12-17 10:02:11");
    // The log is handed over directly because nothing answers at the account's address. The first
    // walk saw the dialog without this entry, the second sees it with one.
    form().findChild<TAlertLogForm *>()->LogLoaded({alert});
    walk(form(), "alert log");
    dialogHooks().closeOverlayWindow(form().overlays().shownContent());
    form().popups().defaultClosePopup();

    // The energy manager's list with an element of each state (its chart is a web page).
    auto *energy = dynamic_cast<TSEMForm *>(form().featureDialog(ShellDialog::SEM));
    energy->SEMJSONLoaded(QStringLiteral(
        R"([{"id":5,"name":"Dishwasher","subtype":3,"enabled":true,"scheduled_ot":700},)"
        R"({"id":6,"name":"Washer","subtype":4,"active":true,"finish_ot":1405},)"
        R"({"id":7,"name":"Battery","subtype":4,"active":true}])"));
    // Only the scroll box is walked, so the energy manager is never opened as an overlay.
    walk(*energy->ScrollBox(), "energy manager");

    // The prompts the program asks through its popups.
    form().popups().askPin(QStringLiteral("Settings"), QStringLiteral("1234"), [](bool) {});
    walk(form(), "PIN prompt");
    // Answers the open prompt with no and empties the queue, so that the next prompt is walked
    // alone.
    form().popups().endAllWaits();
    form().popups().askCode(QStringLiteral("Validation code"),
                            QStringLiteral("Found on web interface of device"), 4711, [](bool) {});
    walk(form(), "validation-code prompt");
    form().popups().endAllWaits();

    openAndWalk(menus.SimulationMenu, "presence simulation");
    form().findChild<TSimulationForm *>()->ShowAddPanel(true);
    walk(form(), "presence simulation parts");
    form().findChild<TSimulationForm *>()->ShowAddPanel(false);
    dialogHooks().closeOverlayWindow(form().overlays().shownContent());
    form().popups().defaultClosePopup();

    auto *intro = form().introForm();
    for (int page = 1; page <= 4; ++page) {
        intro->setToPage(page);
        walk(*intro, "introduction");
    }
    menus.AboutAction->trigger();
    auto *about = form().findChild<TAboutForm *>();
    walk(*about, "about");
    about->okButton()->click();
    walkOverlay(menus.DeviceFirmwareMenu, "firmware update");

    // The demos are accounts with negative numbers: GotoAccount(-2) has to give demoNumber() 2.
    // Each demo is walked with its own cells, so a kind of popup missing from one may still be met
    // in another.
    for (int demo = -1; demo >= -3; --demo) {
        form().GotoAccount(demo);
        ASSERT_EQ(form().kanzo()->demoNumber(), -demo);
        walkPages("demo pages");
        walkPopup<TorvixRTCSmallCell>([](auto &cell) { cell.SelectCell(nullptr); },
                                      "thermostat popup");
        walkPopup<TorvixSwitchCell>([](auto &cell) { cell.showJalzPopup(); }, "shutter popup");
        walkPopup<TorvixDimmerCell>([](auto &cell) { cell.showCTpopup(); },
                                    "colour temperature popup");
        walkPopup<TorvixRGBCell>([](auto &cell) { cell.SelectCell(nullptr); },
                                 "colour wheel popup");
    }
    // The last demo is still running here, and it enables only the scenarios and schedules. The
    // other dialogs therefore had to be walked before the demos began.
    openAndWalk(menus.ScenariosMenu, "scenarios");
    auto *scenes = form().findChild<TScenariosForm *>();
    // A single row may still be the "Loading..." line, so the list counts as loaded from two rows
    // on, and row 1 is opened. If it does not come in time, the editor's parts are not walked.
    if (orvixtest::waitUntil([scenes] { return scenes->ScenariosLV->count() > 1; }, 2000)) {
        scenes->ScenariosLV->setCurrentRow(1);
        walk(form(), "scenario editor");
        scenes->ShowAddPanel(true);
        walk(form(), "scenario parts");
        scenes->ShowAddPanel(false);
        scenes->openRename();
        walk(form(), "scenario name");
        scenes->RenameCancelClick();
    }
    scenes->CancelButtonClick();
    form().popups().defaultClosePopup();

    openAndWalk(menus.SchedulersMenu, "schedules");
    auto *schedules = form().findChild<TSchedulerForm *>();
    if (orvixtest::waitUntil([schedules] { return schedules->SchedulersLV->count() > 0; }, 2000)) {
        schedules->SchedulersLV->setCurrentRow(0);
        walk(form(), "schedule editor");
        walkCalendar(*schedules->DetailPanelStandard->SchedC, "schedule calendar");
        PeriodDateField &period = *schedules->DetailPanelStandard->Panel3->from;
        // The month and day names are in neither string table, so walk() cannot judge them; both
        // calendars go through walkCalendar() instead. This one is closed again before the action
        // is walked.
        period.openCalendar();
        walkCalendar(*period.calendar(), "period calendar");
        period.calendar()->close();
        if (schedules->ActionsLB->count() > 0) {
            schedules->ActionsLBItemClick(0);
            walk(form(), "schedule action");
        }
    }
    schedules->CancelButtonClick();
    form().popups().defaultClosePopup();

    expectAllTranslated();
}

// The language chosen in the open settings dialog: every text the dialog shows follows it at
// once (its labels, the profile list's placeholder, the PIN set-up), not only at its next
// opening. The dialog was opened in English.
TEST_P(LanguageWalkTest, AnOpenDialogFollowsAChangeOfLanguage)
{
    if (language() == QLatin1String("en"))
        GTEST_SKIP() << "English is the language changed from";
    // The window was built in the tested language, so English is set in the loaded table, in the
    // current language and in the gateway object before the dialog opens.
    LoadLanguage(QStringLiteral("en"));
    setCurrentLanguage(QStringLiteral("en"));
    form().kanzo()->setLanguage(QStringLiteral("en"));
    auto *settings = dynamic_cast<TsettingsForm *>(form().featureDialog(ShellDialog::Settings));
    form().menus().GeneralSettingsMenu->trigger();
    ASSERT_TRUE(orvixtest::waitUntil([this] { return form().overlays().shownContent(); }));
    // Fixes the starting point: the placeholder is English now, so a translated one later can only
    // come from the change of language.
    ASSERT_EQ(settings->ProfilesLV->item(0)->text(), "Please refresh the profile list");
    // Selecting an entry signals a change only if the index differs, so the box has to stand on
    // another language before. The entry is found by its code, not by its shown name.
    settings->LangCB->setCurrentIndex(settings->LangCB->findData(language()));
    ASSERT_EQ(currentLanguage(), language());
    walk(form(), "settings after a change of language");
    settings->PINButtonClick();
    walk(form(), "PIN set-up after a change of language");
    settings->CancelButtonClick();
    form().popups().defaultClosePopup();
    expectAllTranslated();
}

// The codes come from the program's own list, so a language added there is walked without a change
// here. Each code also ends the test's name, as in ".../de", and so has to be unique and made of
// characters that gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageWalkTest, ::testing::ValuesIn([] {
                             QList<QString> codes;
                             for (const LanguageEntry &entry : languages())
                                 codes.append(entry.code);
                             return codes;
                         }()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

} // namespace
