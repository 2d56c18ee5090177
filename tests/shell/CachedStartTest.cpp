// A start of an account whose pages are cached: the window's first picture needs only the
// rows it shows, and those are all that are built before the window shows; the others follow
// that picture.
#include "core/StatusStore.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixListPage.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TorvixListPage *listPageTitled(const TMainForm &form, const QString &title)
{
    for (TorvixListPage *list : form.findChildren<TorvixListPage *>()) {
        if (list->pc && list->pc->Name == title)
            return list;
    }
    return nullptr;
}

// The rows of the page that have their cells (not the page's own top spacer).
QList<TorvixBaseCell *> builtRows(const TorvixListPage &list)
{
    QList<TorvixBaseCell *> rows;
    for (TorvixBaseCell *cell : list.cells) {
        if (cell->pagecomponent != list.pc)
            rows << cell;
    }
    return rows;
}

QString shownText(const TorvixBaseCell &cell)
{
    QStringList texts;
    for (const ToLabel *label : cell.findChildren<ToLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char(' '));
}

TEST(CachedStartTest, TheRowsOutOfViewFollowTheWindowsFirstPicture)
{
    orvixtest::HomeScope home;
    {
        // The last run: the sample profile taken and a temperature kept.
        TMainForm last;
        ASSERT_TRUE(last.kanzo()->profiles().parseProfileXML(orvixtest::sampleProfile()));
        SetStatusString(QString::number(last.kanzo()->currentAccountNr()) +
                            QStringLiteral(".2/0/1.F1"),
                        QStringLiteral("21.5"));
        last.close();
    }
    TMainForm form;
    form.resize(800, 600); // the menu column shows from 801 pixels on
    TorvixListPage *living = listPageTitled(form, QStringLiteral("Living room"));
    TorvixListPage *menu = listPageTitled(form, QStringLiteral("Home"));
    ASSERT_TRUE(living && menu);
    ASSERT_EQ(living->rowCount(), 12);
    EXPECT_TRUE(builtRows(*living).isEmpty()) << "the page's size is not known yet";

    form.show();
    const qsizetype inView = builtRows(*living).size();
    EXPECT_GT(inView, 2);
    EXPECT_LT(inView, living->rowCount());
    EXPECT_TRUE(builtRows(*menu).isEmpty()) << "its column is hidden";

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(orvixtest::waitUntil([&] {
        return builtRows(*living).size() == living->rowCount() &&
               builtRows(*menu).size() == menu->rowCount();
    }));
    const TorvixBaseCell *temperature = builtRows(*living).at(3);
    EXPECT_EQ(temperature->pagecomponent->Name, QStringLiteral("Temperature"));
    EXPECT_TRUE(shownText(*temperature).contains(QStringLiteral("21.5")))
        << shownText(*temperature).toStdString();
}

} // namespace
