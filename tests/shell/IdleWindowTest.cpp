// A window left alone wakes the program only for what it shows or must do on its own: a
// ticking clock, the value refresh, the reconnect and inactivity checks. Rows that tick to send
// what the user changed (a dragged level or colour) do so only while that change waits.
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixListPage.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/Tickers.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/TorvixBaseCell.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(IdleWindowTest, RowsLeftAloneRunNoTimerOfTheirOwn)
{
    orvixtest::HomeScope home;
    {
        // The last run took the sample profile; this start shows its living room from the cache.
        TMainForm last;
        ASSERT_TRUE(last.kanzo()->profiles().parseProfileXML(orvixtest::sampleProfile()));
        last.close();
    }
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TorvixListPage *living = nullptr;
    for (TorvixListPage *list : form.findChildren<TorvixListPage *>()) {
        if (list->pc && list->pc->Name == QLatin1String("Living room"))
            living = list;
    }
    ASSERT_NE(living, nullptr);
    // Every row built, its dimmer and colour light rows among them.
    QStringList kinds;
    ASSERT_TRUE(orvixtest::waitUntil([&] {
        kinds.clear();
        for (const TorvixBaseCell *cell : living->cells) {
            if (cell->pagecomponent != living->pc)
                kinds << QString::fromLatin1(cell->metaObject()->className());
        }
        return kinds.size() == living->rowCount();
    }));
    for (const char *kind : {"TorvixDimmerCell", "TorvixRGBCell"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;

    EXPECT_EQ(orvixtest::tickersFasterThan(form, 1000), QStringList());
}

} // namespace
