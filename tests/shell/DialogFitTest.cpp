#include "cells/TColorTempPopupForm.h"
#include "cells/TColorWheelPopupForm.h"
#include "cells/TJalzPopupForm.h"
#include "cells/TRTCPopupForm.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "gateway/FirmwareResult.h"
#include "gateway/SceneReplies.h"
#include "gateway/ScheduleReply.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "shell/DialogForms.h"
#include "shell/DialogLook.h"
#include "shell/LoadFailurePanel.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/ScenariosFormFixture.h"
#include "shell/ScheduleDayWeekPanel.h"
#include "shell/ScheduleFormPlaces.h"
#include "shell/SchedulerFormFixture.h"
#include "shell/TAlertLogForm.h"
#include "shell/TFirmwareUpdateForm.h"
#include "shell/TIntroForm.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/TScenariosForm.h"
#include "shell/TSchedulerForm.h"
#include "shell/TSimulationForm.h"
#include "shell/TsettingsForm.h"
#include "support/HomeScope.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "support/views/FakeWebModule.h"
#include "views/TCalView.h"
#include "widgets/oDesign.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>

namespace {

// A control the user reads or works: a whole compound control (a list, a field, a box),
// or a leaf of our own drawing (a ring, a picture). Empty labels show nothing.
bool isControl(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    if (qobject_cast<const QScrollBar *>(widget))
        return false;
    if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
        qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        qobject_cast<const QAbstractSpinBox *>(widget) ||
        qobject_cast<const QAbstractItemView *>(widget))
        return true;
    if (qobject_cast<const QAbstractScrollArea *>(widget))
        return false;
    for (const QObject *child : widget->children()) {
        if (const auto *w = qobject_cast<const QWidget *>(child); w && w->isVisible())
            return false;
    }
    return true;
}

bool insideCompound(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up) ||
            qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QLineEdit *>(up))
            return true;
    }
    return false;
}

bool insideSceneList(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const TorvixSceneController *>(up))
            return true;
    }
    return false;
}

// A text cut by its own control: a label narrower than its line or, where it wraps, lower than
// its lines; a button, a radio button or a check box narrower than its text (and a box's
// indicator). Elided or painted texts are the controls' own business.
std::optional<QString> clippedText(const QWidget *widget)
{
    QString text;
    int room = widget->contentsRect().width();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (Qt::mightBeRichText(label->text()))
            return std::nullopt;
        if (label->wordWrap()) { // its lines below one another
            const QRect box = label->contentsRect();
            const int needed =
                label->heightForWidth(label->width()) - (label->height() - box.height());
            if (label->text().isEmpty() || needed <= box.height())
                return std::nullopt;
            return QStringLiteral("QLabel \"%1\" cut: %2 px high for %3 px of lines")
                .arg(label->text())
                .arg(box.height())
                .arg(needed);
        }
        text = label->text();
        room -= 2 * label->margin() + label->indent();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        text = button->text();
        if (qobject_cast<const QPushButton *>(widget)) {
            // Within its border and padding, which a style sheet may make wide.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            room = widget->style()
                       ->subElementRect(QStyle::SE_PushButtonContents, &option, widget)
                       .width();
        }
        if (!button->icon().isNull())
            room -= button->iconSize().width();
        if (qobject_cast<const QRadioButton *>(widget) || qobject_cast<const QCheckBox *>(widget))
            room -= widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    } else {
        return std::nullopt;
    }
    text.remove(QLatin1Char('&'));
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    // A push button clips its text to its contents: there it is cut when both its advance and
    // its ink are wider (a symbol such as "⌫" advances further than it draws, a letter's ink
    // may stand out a pixel beyond its advance).
    const QFontMetrics metrics = widget->fontMetrics();
    const int needed =
        qobject_cast<const QPushButton *>(widget)
            ? std::min(metrics.horizontalAdvance(line), metrics.tightBoundingRect(line).width())
            : metrics.horizontalAdvance(line);
    if (needed <= room)
        return std::nullopt;
    return QStringLiteral("%1 \"%2\" cut: %3 px for %4 px of text")
        .arg(QString::fromLatin1(widget->metaObject()->className()), line)
        .arg(room)
        .arg(needed);
}

QRect placeIn(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// What a user would find wrong with what root shows in the window: a control cut by the
// window or by the scroll area it is in (only a vertical scroll area may hold it beyond its
// bottom or top), and horizontal scroll bars.
QStringList fitProblems(const QWidget *root, const QWidget *window)
{
    QStringList problems;
    const QRect frame = window->rect();
    QList<const QWidget *> widgets{root};
    for (const QWidget *w : root->findChildren<QWidget *>())
        widgets << w;
    for (const QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        if (const auto *bar = qobject_cast<const QScrollBar *>(w);
            bar && bar->orientation() == Qt::Horizontal && !insideCompound(w, root)) {
            problems << QStringLiteral("a horizontal scroll bar");
            continue;
        }
        if (!isControl(w) || insideCompound(w, root))
            continue;
        if (const std::optional<QString> clipped = clippedText(w))
            problems << *clipped;
        QRect place = placeIn(w, window);
        const QString name = QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                                 .arg(QString::fromLatin1(w->metaObject()->className()),
                                      w->property("text").toString())
                                 .arg(place.x())
                                 .arg(place.y())
                                 .arg(place.width())
                                 .arg(place.height());
        for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(up);
            if (!area || qobject_cast<const QAbstractItemView *>(area))
                continue;
            const QRect view = placeIn(area->viewport(), window);
            const bool scrolls = area->verticalScrollBar()->isVisible();
            const bool cut =
                place.left() < view.left() || place.right() > view.right() ||
                (!scrolls && (place.top() < view.top() || place.bottom() > view.bottom()));
            if (cut) {
                problems << name + QStringLiteral(" cut by its scroll area");
                place = QRect(); // said once is enough
                break;
            }
            // Within a vertical scroll area a control can be scrolled to: from here on only
            // the area's place counts.
            place.setTop(std::max(place.top(), view.top()));
            place.setBottom(std::min(place.bottom(), view.bottom()));
        }
        // A control scrolled out of sight is reached by scrolling.
        if (place.isValid() && !frame.contains(place))
            problems << name + QStringLiteral(" beyond the window");
    }
    return problems;
}

// The large window every case is tried in, and the laptop windows between it and the default.
constexpr QSize largeWindow(1920, 1080);
constexpr QSize middleWindows[] = {{1280, 800}, {1366, 768}};
// The least height of a button a finger finds where the dialog's design is not grown to
// dialogButtonHeight.
constexpr int fingerHeight = 32;

struct FitCase
{
    const char *what;
    // Opens it on the window; returns what shows it (the overlay's panel or the popup).
    std::function<QWidget *(TMainForm &)> open;
    // Where its buttons are at least dialogButtonHeight high, for a finger, and its texts at
    // least at the normal size: always, or in a large window (editors whose design grows with
    // the window), their buttons at least fingerHeight high in every window.
    enum Touch { Never, Always, LargeWindow } touch = Never;
};

TorvixPageComponent *thermostat(QObject *owner)
{
    auto *pc = new TorvixPageComponent(owner);
    pc->Name = QStringLiteral("Living room thermostat with a long name");
    // Four modes fit the row; a fifth makes it a strip centred on the selection by design.
    pc->extra =
        QStringLiteral("OFFbutton=1,ECObutton=1,Awaybutton=1,FANbutton=1,showCurrentTemp=1");
    return pc;
}

QWidget *overlayPanel(TMainForm &form)
{
    return form.overlays().panel();
}

QWidget *fromMenu(TMainForm &form, QAction *MainMenus::*command)
{
    (form.menus().*command)->trigger();
    return overlayPanel(form);
}

// The scenario editor with the evening scene of its tests open: a switch, a set point, a
// command's slider.
QWidget *sceneOpen(TMainForm &form)
{
    QWidget *shown = fromMenu(form, &MainMenus::ScenariosMenu);
    auto *editor = form.findChild<TScenariosForm *>();
    // The test's account has no gateway, whose failure the editor shows at once: the lists come
    // from the test instead.
    editor->loadFailure->clearFailure();
    editor->UpdateScenesList(parseScenesXML(orvixtest::scenesXml).scenes, true);
    editor->CommandsLoaded(parseCommandsXML(orvixtest::commandsXml).commands);
    editor->ScenariosLV->setCurrentRow(0);
    SceneReply scene = parseSceneXML(orvixtest::eveningXml);
    editor->SceneDetailsLoaded(editor->currentScene(), std::move(scene.enabledItems),
                               std::move(scene.disabledItems));
    return shown;
}

// The schedule editor with the sample schedules of its tests, the one whose name starts with
// name open.
QWidget *scheduleOpen(TMainForm &form, const QString &name)
{
    QWidget *shown = fromMenu(form, &MainMenus::SchedulersMenu);
    auto *editor = form.findChild<TSchedulerForm *>();
    editor->CommandsLoaded(parseCommandsXML(orvixtest::scheduleCommandsXml).commands);
    editor->SchedulersLoaded(parseschedulersXML(orvixtest::sampleSchedules(), 0, 0).schedules);
    editor->PartsLoaded(parsePartsXML(orvixtest::partsXml).parts);
    for (int n = 0; n < editor->SchedulersLV->count(); ++n) {
        if (editor->SchedulersLV->item(n)->text().startsWith(name))
            editor->SchedulersLV->setCurrentRow(n);
    }
    return shown;
}

// The alert log with alerts of the sample gateway's kind, one too long for a line.
QWidget *alertLogWithAlerts(TMainForm &form)
{
    QWidget *shown = fromMenu(form, &MainMenus::AlertLogMenu);
    AlertLogItem door;
    door.Message = QStringLiteral("Someone is at the front door");
    door.When = QStringLiteral("2024-05-01 10:02:11");
    door.snapshot = 5;
    AlertLogItem window;
    window.Message =
        QStringLiteral("The window of the children's room is open while the alarm is armed");
    window.When = QStringLiteral("2024-05-02 18:15:40");
    form.findChild<TAlertLogForm *>()->LogLoaded({door, window});
    return shown;
}

// The firmware update after the gateway's answers given (kind, status, text).
QWidget *firmwareScreen(TMainForm &form,
                        std::initializer_list<std::tuple<int, int, const char *>> answers)
{
    QWidget *shown = fromMenu(form, &MainMenus::DeviceFirmwareMenu);
    auto *firmware = form.findChild<TFirmwareUpdateForm *>();
    for (const auto &[kind, status, text] : answers)
        firmware->fwResult(kind, status, QString::fromLatin1(text));
    return shown;
}

// The introduction a first start shows, at page n.
QWidget *introPage(TMainForm &form, int n)
{
    auto *intro = form.introForm();
    intro->FormShow();
    intro->setToPage(n);
    dialogHooks().overlayWindow(intro->ScrollBox(), false, true, true);
    return overlayPanel(form);
}

const FitCase fitCases[] = {
    {"thermostat popup",
     [](TMainForm &form) -> QWidget * {
         TRTCPopupForm *popup = TRTCPopupForm::instance();
         popup->setPC(thermostat(&form));
         popup->FormShow();
         dialogHooks().overlayWindow(popup->ScrollBoxFix1, false, true, true);
         popup->setRTCstatus(QStringLiteral("setPoint=21,iconState=0,canOperate=1"));
         return overlayPanel(form);
     }},
    {"shutter popup",
     [](TMainForm &form) -> QWidget * {
         JalzPopupBinding binding;
         binding.title = QStringLiteral("Living room blinds");
         TJalzPopupForm::open(binding, 1, 2, 40, 20);
         return overlayPanel(form);
     }},
    {"colour wheel popup",
     [](TMainForm &form) -> QWidget * {
         TColorWheelPopupForm::open({nullptr, 0xFF3366CC, {}, getDesign() == 1, 2});
         return overlayPanel(form);
     }},
    {"colour wheel popup in its brightness mode",
     [](TMainForm &form) -> QWidget * {
         TColorWheelPopupForm::open({nullptr, 0xFF3366CC, {}, getDesign() == 1, 3});
         return overlayPanel(form);
     }},
    {"colour temperature popup",
     [](TMainForm &form) -> QWidget * {
         ColorTempPopupBinding binding;
         binding.title = QStringLiteral("Kitchen light");
         TColorTempPopupForm::open(binding);
         return overlayPanel(form);
     }},
    {"account settings",
     [](TMainForm &form) { return fromMenu(form, &MainMenus::GeneralSettingsMenu); },
     FitCase::Always},
    {"account settings with the PIN set-up open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = fromMenu(form, &MainMenus::GeneralSettingsMenu);
         dynamic_cast<TsettingsForm *>(form.featureDialog(ShellDialog::Settings))->PINButtonClick();
         return shown;
     },
     FitCase::Always},
    {"design dialog",
     [](TMainForm &form) { return fromMenu(form, &MainMenus::StyleSettingsMenu); }},
    {"alert log", [](TMainForm &form) { return fromMenu(form, &MainMenus::AlertLogMenu); },
     FitCase::Always},
    {"alert log with alerts", alertLogWithAlerts, FitCase::Always},
    {"firmware update checking", [](TMainForm &form) { return firmwareScreen(form, {}); },
     FitCase::Always},
    {"firmware update offered",
     [](TMainForm &form) {
         return firmwareScreen(form,
                               {{FirmwareResult::InfoArrived, 200, "SN: x1\nCFWV: 2005000"},
                                {FirmwareResult::Availability, 200, "x\nFWVersion: 2011000"}});
     },
     FitCase::Always},
    {"firmware update under way",
     [](TMainForm &form) {
         return firmwareScreen(form, {{FirmwareResult::UpdateAnswer, 200, "x\nfw status 40"}});
     },
     FitCase::Always},
    {"firmware update of a gateway too old",
     [](TMainForm &form) {
         return firmwareScreen(form, {{FirmwareResult::InfoFailed, 0, ""}});
     },
     FitCase::Always},
    {"presence simulation",
     [](TMainForm &form) { return fromMenu(form, &MainMenus::SimulationMenu); },
     FitCase::LargeWindow},
    {"energy manager",
     [](TMainForm &form) -> QWidget * {
         form.SEMmenuClick(); // the menu offers it where the gateway has an energy manager
         return overlayPanel(form);
     },
     FitCase::Always},
    {"scenario editor", [](TMainForm &form) { return fromMenu(form, &MainMenus::ScenariosMenu); },
     FitCase::Always},
    {"schedule editor", [](TMainForm &form) { return fromMenu(form, &MainMenus::SchedulersMenu); },
     FitCase::LargeWindow},
    {"scenario editor with its add panel open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = fromMenu(form, &MainMenus::ScenariosMenu);
         form.findChild<TScenariosForm *>()->ShowAddPanel(true);
         return shown;
     },
     FitCase::Always},
    {"scenario editor with a scene open", sceneOpen, FitCase::Always},
    {"scenario editor with a scene and its add panel open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = sceneOpen(form);
         form.findChild<TScenariosForm *>()->ShowAddPanel(true);
         return shown;
     },
     FitCase::Always},
    {"scenario editor renaming a scene",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = sceneOpen(form);
         auto *editor = form.findChild<TScenariosForm *>();
         QListWidget *scenes = editor->ScenariosLV;
         scenes->doItemsLayout(); // its rows where the window's size puts them
         QTest::mouseDClick(scenes->viewport(), Qt::LeftButton, {},
                            scenes->visualItemRect(scenes->item(0)).center());
         return editor->RenameEdit->isVisibleTo(editor->ScrollBox()) ? shown : nullptr;
     },
     FitCase::Always},
    {"schedule editor with a standard schedule open",
     [](TMainForm &form) { return scheduleOpen(form, QStringLiteral("Wake up")); },
     FitCase::LargeWindow},
    {"schedule editor with a day schedule open",
     [](TMainForm &form) { return scheduleOpen(form, QStringLiteral("Heating")); },
     FitCase::LargeWindow},
    {"schedule editor with a week schedule open",
     [](TMainForm &form) { return scheduleOpen(form, QStringLiteral("Week")); },
     FitCase::LargeWindow},
    {"schedule editor with an action open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = scheduleOpen(form, QStringLiteral("Heating"));
         form.findChild<TSchedulerForm *>()->ActionsLBItemClick(0);
         return shown;
     },
     FitCase::LargeWindow},
    {"schedule editor with a time popup open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = scheduleOpen(form, QStringLiteral("Heating"));
         form.findChild<ScheduleDayWeekPanel *>()->PopupAddItemClick();
         return shown;
     },
     FitCase::LargeWindow},
    {"presence simulation with its add panel open",
     [](TMainForm &form) -> QWidget * {
         QWidget *shown = fromMenu(form, &MainMenus::SimulationMenu);
         form.findChild<TSimulationForm *>()->ShowAddPanel(true);
         return shown;
     },
     FitCase::LargeWindow},
    {"introduction page 1", [](TMainForm &form) { return introPage(form, 1); }},
    {"introduction page 2", [](TMainForm &form) { return introPage(form, 2); }},
    {"introduction page 3", [](TMainForm &form) { return introPage(form, 3); }},
    {"introduction page 4", [](TMainForm &form) { return introPage(form, 4); }},
    {"PIN prompt",
     [](TMainForm &form) -> QWidget * {
         form.popups().askPin(QStringLiteral("Settings"), QStringLiteral("1234"), [](bool) {});
         return form.popups().layer()->panel();
     },
     FitCase::Always},
    {"validation-code prompt",
     [](TMainForm &form) -> QWidget * {
         form.popups().askCode(QStringLiteral("Validate this device"),
                               QStringLiteral("Enter the code that the gateway shows on its "
                                              "display to validate this device."),
                               4711, [](bool) {});
         return form.popups().layer()->panel();
     },
     FitCase::Always},
    {"long warning",
     [](TMainForm &form) -> QWidget * {
         form.popups().popupOK(QStringLiteral("Warning"),
                               QString(200, QLatin1Char('w')).replace(7, 1, QStringLiteral(" ")));
         return form.popups().layer()->panel();
     },
     FitCase::Always},
};

// An account the editors work for, on an address where nothing answers.
void giveAccount(TMainForm &form)
{
    TorvixSettings *account = form.kanzo()->currentAccount();
    account->Username = QStringLiteral("anna");
    account->Password = QStringLiteral("secret");
    account->RemoteHost = QStringLiteral("127.0.0.1:9");
}

struct FitParam
{
    const FitCase *fitCase;
    QSize window;
    int design;       // 1: design one, 0: the classic design
    QString language; // the code of the language the texts are in
};

void PrintTo(const FitParam &param, std::ostream *out)
{
    *out << param.fitCase->what << " at " << param.window.width() << "x" << param.window.height()
         << (param.design == 1 ? " in design one" : " in the classic design") << " in "
         << param.language.toStdString();
}

// The language whose texts are longest all told: where a text is cut, it is cut there first.
QString longestLanguage()
{
    QString longest = QStringLiteral("en");
    qsizetype most = 0;
    for (const LanguageEntry &entry : languages()) {
        QFile file(orvixtest::sourcePath(QStringLiteral("resources/languages/LS") + entry.code));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        qsizetype length = 0;
        for (const QString &text : parseStringsFile(file.readAll()))
            length += text.size();
        if (length > most) {
            most = length;
            longest = entry.code;
        }
    }
    return longest;
}

std::string fitName(const ::testing::TestParamInfo<FitParam> &info)
{
    std::string name = info.param.fitCase->what;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name + "_" + std::to_string(info.param.window.width()) + "_design" +
           std::to_string(info.param.design) + "_" + info.param.language.toStdString();
}

// Every case in English at the default, the laptop and the large windows in both designs; at the
// default
// window in every other language in design one, and in the longest in the classic design.
std::vector<FitParam> fitParams()
{
    const QString english = QStringLiteral("en");
    const QString longest = longestLanguage();
    std::vector<FitParam> params;
    for (const FitCase &c : fitCases) {
        for (int design : {1, 0}) {
            params.push_back({&c, QSize(400, 650), design, english});
            params.push_back({&c, largeWindow, design, english});
            for (QSize middle : middleWindows)
                params.push_back({&c, middle, design, english});
        }
        for (const LanguageEntry &language : languages()) {
            if (language.code != english)
                params.push_back({&c, QSize(400, 650), 1, language.code});
        }
        if (longest != english)
            params.push_back({&c, QSize(400, 650), 0, longest});
    }
    return params;
}

// The real main window at a size, with its dialog forms, in a design.
class DialogFitTest : public ::testing::TestWithParam<FitParam>
{
protected:
    void SetUp() override
    {
        LoadLanguage(GetParam().language);
        setCurrentLanguage(GetParam().language);
        form.kanzo()->setIntroductionShown(true);
        createDialogForms(form);
        giveAccount(form);
        setDesign(GetParam().design, 1, false, false);
        form.updateMenu();
        form.resize(GetParam().window);
        form.show();
        // Its first showing keeps the window on the test platform's screen, which is smaller
        // than the large window: the window takes the size asked for again once that ran.
        QApplication::processEvents();
        form.resize(GetParam().window);
    }
    void TearDown() override
    {
        form.popups().endAllWaits();
        while (form.overlays().shownContent() &&
               form.overlays().closeOverlay(form.overlays().shownContent())) {
        }
        if (TRTCPopupForm *popup = TRTCPopupForm::existing())
            popup->setPC(nullptr);
        setDesign(1, 0, false, false);
        LoadLanguage(QStringLiteral("en"));
        setCurrentLanguage(QStringLiteral("en"));
    }

    orvixtest::HomeScope home;
    orvixtest::FakeWebModule web; // the energy manager's chart page
    TMainForm form;
};

TEST_P(DialogFitTest, EveryControlLiesInsideTheWindowAndNothingScrollsSideways)
{
    QWidget *shown = GetParam().fitCase->open(form);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
    QApplication::processEvents(); // pending layout requests
    EXPECT_EQ(fitProblems(shown, &form).join(QLatin1Char('\n')).toStdString(), "");
    const FitCase::Touch touch = GetParam().fitCase->touch;
    if (touch == FitCase::Never)
        return;
    const bool grown = touch == FitCase::Always || GetParam().window == largeWindow;
    for (const QPushButton *button : shown->findChildren<QPushButton *>()) {
        if (button->isVisible()) {
            EXPECT_GE(button->height(), grown ? dialogButtonHeight : fingerHeight)
                << button->text().toStdString();
            // Room beside its text: the text does not touch the button's edges (a PIN pad's
            // key shows one large sign in its middle).
            if (button->objectName() != QLatin1String("pinKey")) {
                EXPECT_GE(button->width(),
                          button->fontMetrics().horizontalAdvance(button->text()) + 12)
                    << button->text().toStdString();
            }
            if (button->objectName() == QLatin1String("listTool")) {
                EXPECT_EQ(button->width(), button->height())
                    << "list tool " << button->text().toStdString() << " square";
                // Under its list, not beyond it.
                const auto *list = button->parentWidget()->findChild<QListWidget *>();
                ASSERT_TRUE(list);
                EXPECT_LE(button->geometry().right(), list->geometry().right())
                    << "list tool " << button->text().toStdString();
            }
        }
    }
    // A form's label beside its field reads on the field's line.
    for (const QFormLayout *layout : shown->findChildren<QFormLayout *>()) {
        for (int row = 0; row < layout->rowCount(); ++row) {
            const QLayoutItem *label = layout->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem *field = layout->itemAt(row, QFormLayout::FieldRole);
            if (!label || !field || !label->widget() || !field->widget() ||
                !label->widget()->isVisible() ||
                label->geometry().bottom() < field->geometry().top())
                continue; // a row wrapped: its label above its field
            EXPECT_NEAR(label->widget()->geometry().center().y(),
                        field->widget()->geometry().center().y(), 2)
                << label->widget()->property("text").toString().toStdString();
        }
    }
    if (!grown)
        return;
    // Its fields as high as its buttons; in design one its check boxes' indicators large enough
    // for a finger (the classic design keeps the system's). The rows of a scene list are the
    // pages' rows, whose fields lie in touch-high rows.
    for (const QWidget *w : shown->findChildren<QWidget *>()) {
        if (!w->isVisible() || insideCompound(w, shown) || insideSceneList(w))
            continue;
        const QString what = QStringLiteral("%1 \"%2\"")
                                 .arg(QString::fromLatin1(w->metaObject()->className()),
                                      w->property("text").toString());
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
            qobject_cast<const QAbstractSpinBox *>(w)) {
            EXPECT_GE(w->height(), dialogButtonHeight) << what.toStdString();
        } else if (const auto *box = qobject_cast<const QCheckBox *>(w);
                   box && GetParam().design == 1) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            EXPECT_GE(std::min(indicator.width(), indicator.height()), checkIndicatorSize)
                << what.toStdString();
        }
    }
    const int normal = QFontInfo(QApplication::font()).pixelSize();
    for (const QWidget *w : shown->findChildren<QWidget *>()) {
        if (w->isVisible() && isControl(w) && !w->property("text").toString().isEmpty()) {
            EXPECT_GE(QFontInfo(w->font()).pixelSize(), normal)
                << w->metaObject()->className() << " "
                << w->property("text").toString().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PopupsAndDialogs, DialogFitTest, ::testing::ValuesIn(fitParams()),
                         fitName);

// The scenario editor reflows where its design does not fit: one column at the controls' normal
// size, whose buttons show their whole texts; a large window keeps the design.
using ScenarioEditorReflowTest = DialogFitTest;

TEST_P(ScenarioEditorReflowTest, OneColumnAtNormalSizeWhereTheDesignDoesNotFit)
{
    QWidget *shown = sceneOpen(form);
    ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
    QApplication::processEvents();
    auto *editor = form.findChild<TScenariosForm *>();
    const QRect scenes = editor->ScenariosLV->geometry();
    const QRect parts = editor->SceneDetail->geometry();
    if (GetParam().window.width() < scenariosDesignSize.width()) {
        EXPECT_TRUE(editor->places().oneColumn);
        EXPECT_GT(parts.top(), scenes.bottom()) << "the parts under the scenes";
        EXPECT_EQ(parts.width(), scenes.width());
        EXPECT_GT(scenes.width(), GetParam().window.width() * 3 / 4) << "the window's width";
    } else {
        EXPECT_FALSE(editor->places().oneColumn);
        EXPECT_GT(parts.left(), scenes.right()) << "the parts beside the scenes";
    }
    EXPECT_EQ(editor->ScenariosLV->font().pointSize(), 11) << "not shrunk";
    for (const QPushButton *button : editor->ScrollBox()->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8);
        EXPECT_GE(button->height(), 22);
    }
    editor->ShowAddPanel(true);
    EXPECT_TRUE(editor->AddItemPanel->isVisible());
    EXPECT_TRUE(editor->AddPanel->geometry().contains(parts)) << "it opens over the parts";
}

INSTANTIATE_TEST_SUITE_P(ScenarioEditor, ScenarioEditorReflowTest, ::testing::ValuesIn([] {
                             std::vector<FitParam> params = fitParams();
                             std::erase_if(params, [](const FitParam &p) {
                                 return std::string_view(p.fitCase->what) !=
                                        "scenario editor with a scene open";
                             });
                             return params;
                         }()),
                         fitName);

// The schedule editor reflows where its design does not fit: one column as wide as the window,
// its texts at the platform's normal size and every button high enough for a finger; a large
// window grows the design.
using ScheduleEditorReflowTest = DialogFitTest;

TEST_P(ScheduleEditorReflowTest, OneFullSizeColumnWhereTheDesignDoesNotFit)
{
    QWidget *shown = GetParam().fitCase->open(form);
    ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
    QApplication::processEvents();
    auto *editor = form.findChild<TSchedulerForm *>();
    const QWidget *content = static_cast<QScrollArea *>(editor->ScrollBox())->widget();
    const bool narrow = GetParam().window.width() < schedulesDesignSize.width();
    if (narrow) {
        EXPECT_GT(content->width(), GetParam().window.width() * 3 / 4) << "the window's width";
    } else {
        EXPECT_GT(content->width(), schedulesDesignSize.width() * 7 / 5) << "grown";
        EXPECT_GT(content->height(), schedulesDesignSize.height() * 7 / 5) << "grown";
    }
    const qreal normal = QApplication::font().pointSizeF();
    for (const QWidget *w : content->findChildren<QWidget *>()) {
        if (!w->isVisible() || !isControl(w))
            continue;
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"")
                         .arg(QString::fromLatin1(w->metaObject()->className()),
                              w->property("text").toString())
                         .toStdString());
        EXPECT_GE(w->font().pointSizeF(), normal) << "not shrunk";
        if (narrow && qobject_cast<const QAbstractButton *>(w) && !insideCompound(w, content)) {
            EXPECT_GE(w->height(), columnButtonHeight);
        }
    }
    // A popup over the editor opens in the part shown, its OK in view.
    const QWidget *viewport = static_cast<QScrollArea *>(editor->ScrollBox())->viewport();
    for (const QPushButton *ok :
         {editor->OKActionButton, form.findChild<ScheduleDayWeekPanel *>()->OKTimeButton}) {
        if (ok->isVisible()) {
            EXPECT_TRUE(
                viewport->rect().contains(QRect(ok->mapTo(viewport, QPoint(0, 0)), ok->size())))
                << "its OK in view";
        }
    }
    for (const TCalView *calendar : content->findChildren<TCalView *>()) {
        if (narrow && calendar->isVisible()) {
            EXPECT_EQ(calendar->textFont(), calendar->font()) << "the hours not shrunk";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScheduleEditor, ScheduleEditorReflowTest, ::testing::ValuesIn([] {
        std::vector<FitParam> params = fitParams();
        std::erase_if(params, [](const FitParam &p) {
            return !std::string_view(p.fitCase->what).starts_with("schedule editor");
        });
        return params;
    }()),
    fitName);

// The colour wheel's slider labels keep the size other texts read at where the popup is shown
// smaller than its design (they were about 10 px high at the default window), each whole above
// its own slider.
using ColourWheelLabelsTest = DialogFitTest;

TEST_P(ColourWheelLabelsTest, TheSliderLabelsKeepTheirReadableSize)
{
    QWidget *shown = GetParam().fitCase->open(form);
    ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
    QApplication::processEvents();
    TColorWheelPopupForm *popup = TColorWheelPopupForm::existing();
    ASSERT_TRUE(popup);
    const QSlider *sliders[2] = {popup->greenSlider, popup->alphaSlider};
    for (int i = 0; i < 2; ++i) {
        const QLabel *label = popup->levelLabels[i];
        SCOPED_TRACE(label->text().toStdString());
        ASSERT_TRUE(label->isVisible());
        EXPECT_GE(QFontInfo(label->font()).pixelSize(), 16);
        EXPECT_GE(label->height(), label->fontMetrics().height()) << "its line whole";
        EXPECT_LE(label->geometry().bottom(), sliders[i]->geometry().top()) << "above its slider";
        if (i == 1) {
            EXPECT_GT(label->geometry().top(), sliders[0]->geometry().bottom())
                << "below the slider above";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ColourWheel, ColourWheelLabelsTest, ::testing::ValuesIn([] {
                             std::vector<FitParam> params = fitParams();
                             std::erase_if(params, [](const FitParam &p) {
                                 return std::string_view(p.fitCase->what) !=
                                        "colour wheel popup in its brightness mode";
                             });
                             return params;
                         }()),
                         fitName);

// The presence simulation's add panel, opened with a tap on its "+" tab, covers the list of
// objects taking part whole: no name behind it shows cut at its edge.
using SimulationAddPanelTest = DialogFitTest;

TEST_P(SimulationAddPanelTest, TheOpenAddPanelCoversTheListWhole)
{
    QWidget *shown = GetParam().fitCase->open(form);
    ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
    QApplication::processEvents();
    auto *simulation = form.findChild<TSimulationForm *>();
    QWidget *addPanel = simulation->ScrollBox()->findChild<QWidget *>(QStringLiteral("AddPanel"));
    const QWidget *lists = simulation->ScrollBox()->findChild<QWidget *>(QStringLiteral("Panel3"));
    ASSERT_TRUE(addPanel && lists);
    QTest::mouseClick(addPanel, Qt::LeftButton, {}, addPanel->rect().center());
    ASSERT_TRUE(simulation->addPanelOpen());
    EXPECT_TRUE(addPanel->geometry().contains(lists->geometry()))
        << "open at " << addPanel->x() << " over the list at " << lists->x();
}

INSTANTIATE_TEST_SUITE_P(Simulation, SimulationAddPanelTest, ::testing::ValuesIn([] {
                             std::vector<FitParam> params = fitParams();
                             std::erase_if(params, [](const FitParam &p) {
                                 return std::string_view(p.fitCase->what) != "presence simulation";
                             });
                             return params;
                         }()),
                         fitName);

// The same window at its default size, for how popups and dialogs close.
class PopupClosingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.kanzo()->setIntroductionShown(true);
        createDialogForms(form);
        giveAccount(form);
        form.updateMenu();
        form.resize(400, 650);
        form.show();
    }
    void TearDown() override
    {
        if (TRTCPopupForm *popup = TRTCPopupForm::existing())
            popup->setPC(nullptr);
    }
    // Escape as the user presses it: to the control with the focus, else the window.
    void pressEscape()
    {
        QWidget *target = form.focusWidget() ? form.focusWidget() : &form;
        QTest::keyClick(target, Qt::Key_Escape);
    }
    bool overlayClosed() const
    {
        return orvixtest::waitUntil([this] { return !form.overlays().shownContent(); });
    }

    orvixtest::HomeScope home;
    TMainForm form;
};

TEST_F(PopupClosingTest, EscapeOrAClickBesideClosesEveryCellPopup)
{
    for (const FitCase &c : fitCases) {
        if (!QByteArray(c.what).endsWith("popup") || QByteArray(c.what).startsWith("PIN"))
            continue;
        SCOPED_TRACE(c.what);
        c.open(form);
        ASSERT_TRUE(form.overlays().shownContent());
        pressEscape();
        EXPECT_TRUE(overlayClosed());

        c.open(form);
        ASSERT_TRUE(form.overlays().shownContent());
        const QRect panel = form.overlays().panel()->geometry();
        ASSERT_GT(panel.top(), 0) << "room to click beside it";
        QTest::mouseClick(&form.overlays(), Qt::LeftButton, {}, QPoint(panel.center().x(), 2));
        EXPECT_TRUE(overlayClosed());
    }
}

// A dialog shown in design one and again after a change to the classic design keeps its
// touch-high buttons (the classic style sheet set no least height and took theirs away).
TEST_F(PopupClosingTest, ADesignChangeKeepsTheDialogsTouchHighButtons)
{
    for (int design : {1, 0}) {
        SCOPED_TRACE(design);
        setDesign(design, design, false, false);
        form.menus().GeneralSettingsMenu->trigger();
        QWidget *shown = form.overlays().panel();
        ASSERT_TRUE(orvixtest::waitUntil([shown] { return shown->isVisible(); }));
        QApplication::processEvents();
        for (const QPushButton *button : shown->findChildren<QPushButton *>()) {
            if (button->isVisible()) {
                EXPECT_GE(button->height(), dialogButtonHeight) << button->text().toStdString();
            }
        }
        pressEscape();
        ASSERT_TRUE(overlayClosed());
    }
    setDesign(1, 0, false, false);
}

TEST_F(PopupClosingTest, EscapeCancelsADialog)
{
    const MainMenus &menus = form.menus();
    for (QAction *command : {menus.GeneralSettingsMenu, menus.StyleSettingsMenu, menus.AlertLogMenu,
                             menus.SimulationMenu}) {
        SCOPED_TRACE(command->text().toStdString());
        command->trigger();
        ASSERT_TRUE(form.overlays().shownContent());
        pressEscape();
        EXPECT_TRUE(overlayClosed());
        EXPECT_FALSE(baseState().pauseReconnect) << "its Cancel ran";
    }
}

TEST_F(PopupClosingTest, EscapeAnswersAQuestionWithItsCancel)
{
    std::optional<bool> pin;
    form.popups().askPin(QStringLiteral("Settings"), QStringLiteral("1234"),
                         [&pin](bool entered) { pin = entered; });
    form.popups().layer()->pinField()->setText(QStringLiteral("1234"));
    pressEscape();
    EXPECT_EQ(pin, false) << "Cancel, even with the right digits typed";

    std::optional<bool> yes;
    form.popups().askYesNo(QStringLiteral("Delete"), QStringLiteral("Delete the account?"),
                           [&yes](bool answer) { yes = answer; });
    pressEscape();
    EXPECT_EQ(yes, false);
    EXPECT_FALSE(form.popups().isShowing());
}

// A code prompt keeps the keys while the program goes on behind it (the connection carries on
// while the user types the code): a dialog opens, a notice queues behind it over the pages.
TEST_F(PopupClosingTest, ACodePromptKeepsTheKeyboardWhileTheProgramGoesOnBehindIt)
{
    form.menus().MenuStartDemo[0]->trigger();
    ASSERT_TRUE(orvixtest::waitUntil([this] { return form.kanzo()->demoNumber() == 1; }));
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    const std::pair<const char *, std::function<void()>> goingsOn[] = {
        {"a dialog opens", [this] { form.menus().AlertLogMenu->trigger(); }},
        {"a loading notice queues behind it", [this] { form.popups().ShowLoadingForm(); }},
    };
    for (const auto &[what, goOn] : goingsOn) {
        SCOPED_TRACE(what);
        form.popups().askCode(QStringLiteral("Validation code"), QStringLiteral("m"), 4711,
                              [](bool) {});
        ASSERT_TRUE(form.popups().layer()->pinField()->hasFocus());
        goOn();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4711"));
        EXPECT_EQ(form.popups().layer()->pinText(), "4711");
        form.popups().endAllWaits();
    }
}

} // namespace
