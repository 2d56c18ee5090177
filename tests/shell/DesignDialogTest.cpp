/*
 * Checks the numbering of the design themes, the mapping between track bar positions and scales,
 * and the design dialog that offers both. Two tests call the mapping functions alone; the others
 * show a TStyleForm over a RecordingKanzo, work its controls and then read the stored settings
 * back. Design, scheme, scale, the current kanzo and baseState() are shared by the whole process,
 * so the fixture sets what its tests start from and resets it afterwards.
 */
#include "shell/TStyleForm.h"

#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "model/IKanzo.h"
#include "model/ThemeChoice.h"
#include "shell/DesignChoice.h"
#include "support/TestFolders.h"
#include "support/gateway/RecordingKanzo.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

TEST(DesignChoiceTest, ThemesNameTheirStyleSchemeAndPreview)
{
    // Row nr - 1 holds the design and scheme of theme nr, so theme 6 is {1, 5}. Themes 3 and 4
    // have schemes 3 and 2, so a number cannot be worked out from its scheme by adding one.
    const int expected[designThemeCount][2] = {{0, 0}, {1, 1}, {1, 3}, {1, 2},
                                               {1, 4}, {1, 5}, {1, 6}};
    for (int nr = 1; nr <= designThemeCount; ++nr) {
        SCOPED_TRACE(nr);
        const DesignTheme *theme = designTheme(nr);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->design, expected[nr - 1][0]);
        EXPECT_EQ(theme->scheme, expected[nr - 1][1]);
        EXPECT_EQ(QString::fromLatin1(theme->preview), QStringLiteral("design01preview%1").arg(nr));
        // Every theme turns back into itself when the dialog opens on it.
        EXPECT_EQ(stylenrFor(theme->design, theme->scheme, 0), nr);
    }
    EXPECT_EQ(designTheme(0), nullptr);
    EXPECT_EQ(designTheme(8), nullptr);
    EXPECT_EQ(stylenrFor(0, 5, 4), 1); // classic, whatever the scheme
    EXPECT_EQ(stylenrFor(1, 0, 4), 4); // a scheme without a theme keeps the one before
    EXPECT_EQ(stylenrFor(1, 2, 0), 4);
}

TEST(DesignChoiceTest, TrackBarPositionsAndScales)
{
    const float steps[] = {0.5f, 0.6f, 0.8f, 1.0f, 1.2f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};
    for (int position = 1; position < scaleSteps; ++position) {
        SCOPED_TRACE(position);
        EXPECT_FLOAT_EQ(scaleAtPosition(position), steps[position]);
        EXPECT_EQ(positionForScale(steps[position]), position);
    }
    EXPECT_FLOAT_EQ(scaleAtPosition(0), 0.5f);
    // A position past the last step falls back to 0.5, not to the largest scale, 4.0.
    EXPECT_FLOAT_EQ(scaleAtPosition(12), 0.5f);
    // A scale between two steps takes the lower one: 0.9 lies between 0.8 and 1.0 and gives
    // position 2. Beyond the ends it is clamped, 9.0 to 9 and 0.1 to 0.
    const struct
    {
        float scale;
        int position;
    } between[] = {{0.5f, 0}, {0.9f, 2}, {1.1f, 3}, {3.5f, 8}, {9.0f, 9}, {0.1f, 0}};
    for (const auto &c : between) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(positionForScale(c.scale), c.position);
    }
}

class DesignDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OK writes a settings file, which has to land in the scratch folder.
        baseState().appDataFolder = folder.path();
        kanzo.addAccount(std::make_unique<TorvixSettings>());
        setKanzo(&kanzo);
        setDesignChoice(0, 0);
    }
    void TearDown() override
    {
        // The kanzo is a member of the fixture and dies with it, so the global pointer must not
        // outlive the test.
        setKanzo(nullptr);
        setDesignChoice(0, 0);
        setUiScale(1.0f);
        // A test that stops at a failed assertion may leave the dialog open and this flag set for
        // the next one.
        baseState().pauseReconnect = false;
        baseState().appDataFolder = savedFolder;
    }
    int checkedThemes() const
    {
        // Counting shows that no second button stays checked, which a look at the expected one
        // alone would miss.
        int checked = 0;
        for (int nr = 1; nr <= designThemeCount; ++nr)
            checked += form.radioButton(nr)->isChecked() ? 1 : 0;
        return checked;
    }

    orvixtest::ScratchFolder folder;
    // Initialised before SetUp redirects the folder, so it holds the value TearDown puts back.
    QString savedFolder = baseState().appDataFolder;
    RecordingKanzo kanzo;
    // Built before SetUp adds the account, and after kanzo, whose address it takes.
    TStyleForm form{&kanzo};
    int done = 0;
};

TEST_F(DesignDialogTest, OpensOnTheActiveThemeAndHoldsReconnectingBack)
{
    form.onDone = [this] { ++done; };
    form.FormShow();
    EXPECT_TRUE(form.radioButton(1)->isChecked());
    EXPECT_EQ(checkedThemes(), 1);
    EXPECT_EQ(form.preview()->bitmap(),
              TLocalImages::getResourceImage(QStringLiteral("design01preview1")));
    // The classic design's preview shows the classic look: a black title bar and rows that
    // reach both edges, not design one's rounded cards.
    const QImage classic = form.preview()->bitmap();
    ASSERT_FALSE(classic.isNull());
    EXPECT_EQ(classic.pixelColor(classic.width() / 10, classic.height() / 30), QColor(Qt::black));
    // Equal colours at the left edge and right of the middle, 18% down, mean the row has no margin
    // there.
    const int rowMiddle = classic.height() * 18 / 100;
    EXPECT_EQ(classic.pixelColor(1, rowMiddle), classic.pixelColor(classic.width() / 2 + 40, rowMiddle));
    EXPECT_TRUE(baseState().pauseReconnect);

    setDesignChoice(1, 2);
    form.FormShow();
    EXPECT_EQ(form.stylenr(), 4);
    EXPECT_TRUE(form.radioButton(4)->isChecked());
    EXPECT_EQ(checkedThemes(), 1);

    form.cancelButton()->click();
    EXPECT_FALSE(baseState().pauseReconnect);
    EXPECT_EQ(done, 1);
}

TEST_F(DesignDialogTest, ARadioButtonChangesThePreviewAndOnlyOKStoresTheTheme)
{
    // Taken before the dialog opens, to prove that Cancel leaves the account as it was.
    const int storedScheme = kanzo.account(0)->designColorScheme;
    form.FormShow();
    form.radioButton(6)->click();
    EXPECT_EQ(form.stylenr(), 6);
    EXPECT_EQ(checkedThemes(), 1);
    EXPECT_EQ(form.preview()->bitmap(),
              TLocalImages::getResourceImage(QStringLiteral("design01preview6")));
    EXPECT_EQ(getDesign(), 0); // the pages change only with OK

    form.cancelButton()->click();
    EXPECT_EQ(getDesign(), 0);
    EXPECT_EQ(kanzo.account(0)->designColorScheme, storedScheme);

    form.FormShow();
    form.radioButton(6)->click();
    form.okButton()->click();
    EXPECT_EQ(getDesign(), 1);
    // Theme 6 stands for scheme 5.
    EXPECT_EQ(getDesignScheme(), 5);
    const TorvixSettings &account = *kanzo.account(0);
    EXPECT_EQ(account.designType, 1);
    EXPECT_EQ(account.designColorScheme, 5);
    EXPECT_FALSE(account.autoDarkMode); // the night mode box is never offered
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("settings.ocf"))));
    EXPECT_FALSE(baseState().pauseReconnect);
}

TEST_F(DesignDialogTest, TheTrackBarSetsTheScaleAtOnceAndShowsItWithOneDecimal)
{
    kanzo.chooseUiScale(0.9f); // no step of the table
    form.FormShow();
    EXPECT_EQ(form.scalingTB()->value(), 2);
    form.scalingTB()->setValue(0);
    EXPECT_FLOAT_EQ(kanzo.settingsValues().GSF, 0.5f);
    EXPECT_TRUE(form.scaleLabel()->text().endsWith(QStringLiteral(": 0.5")))
        << form.scaleLabel()->text().toStdString();
    form.scalingTB()->setValue(6);
    EXPECT_FLOAT_EQ(kanzo.settingsValues().GSF, 2.0f);
    EXPECT_TRUE(form.scaleLabel()->text().endsWith(QStringLiteral(": 2.0")));
    // Cancel keeps the scale: the pages take it.
    form.cancelButton()->click();
    // No OK was clicked: moving the bar had already changed both the setting and the scale in use.
    EXPECT_FLOAT_EQ(kanzo.settingsValues().GSF, 2.0f);
    EXPECT_FLOAT_EQ(getUiScale(), 2.0f);
}

} // namespace
