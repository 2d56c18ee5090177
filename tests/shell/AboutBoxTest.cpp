/*
 * Checks the about box without a main window: its two text helpers are called directly, then the
 * real form is opened, closed by key and by button, and read under a set clock.
 */
#include "shell/TAboutForm.h"
#include "support/TestClock.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AboutBoxTest, TheVersionLineEndsInTheFirstThreeVersionParts)
{
    const QString line = aboutVersionLine({"3", "12", "7", "1"});
    EXPECT_TRUE(line.endsWith(QStringLiteral("version 3.12.7"))) << line.toStdString();
    EXPECT_TRUE(aboutMakerLine(2026).contains(QStringLiteral("2026")));
}

TEST(AboutBoxTest, ReturnAndEscapeCloseItLikeTheButton)
{
    // Each key gets a form of its own, because the one before is already closed by its key.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        TAboutForm form;
        form.open();
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.versionLabel()->text().isEmpty());
        QTest::keyClick(&form, key);
        EXPECT_FALSE(form.isVisible());
    }
    TAboutForm form;
    form.open();
    form.okButton()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(AboutBoxTest, TheMakerLineCarriesTheYearOfTheProgramsClock)
{
    // The clock is set before the form exists, so the label can only take its year from there,
    // whether it is filled on construction or on opening.
    orvixtest::TestClock clock(QDateTime(QDate(2031, 3, 1), QTime(12, 0)));
    TAboutForm form;
    form.open();
    QStringList years;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        if (label->text().startsWith(u'\u00A9'))
            years << label->text();
    }
    EXPECT_EQ(years, QStringList{aboutMakerLine(2031)});
}

} // namespace
