#include "cells/RowKindTable.h"
#include "gateway/DemoProfiles.h"
#include "gateway/ProfileParser.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "pages/TorvixPhotoIcon.h"
#include "pages/TorvixPhotoPage.h"
#include "support/DemoLanguages.h"
#include "support/TestClock.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/FakeKanzo.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The texts on the demos' floor plans are placed for one line (a greeting just above a wall,
// a value beside a picture): in every language and design each stays on that line, whole, at
// a narrow and a wide plan. "¡Buenas noches!" took a second line across the bedroom's wall.
TEST(DemoPlanTextsTest, EveryTextOnAPlanStaysOnItsLine)
{
    orvixtest::TestClock clock;
    TLocalImages images;
    for (int demo : {1, 2, 3})
        for (const QString &language : orvixtest::demoLanguages()) {
            RecordingKanzo parsed;
            parsed.startDemo(demo);
            ASSERT_TRUE(parsed.profiles().parseProfileXML(*builtinDemoProfile(demo, language)));
            orvixtest::FakeKanzo kanzo;
            for (TorvixPageComponent *page : parsed.pageTree()->getSection(0)->childeren) {
                if (page->iex != 1)
                    continue;
                for (int design : {0, 1})
                    for (int width : {400, 1600}) {
                        setDesign(design, 1, false, false);
                        SCOPED_TRACE(testing::Message()
                                     << "demo " << demo << " " << language.toStdString() << " "
                                     << page->Name.toStdString() << " design " << design << " "
                                     << width);
                        QWidget area;
                        area.resize(width, width);
                        auto *stack = new TorvixPages(nullptr, RowKindTable(), page);
                        stack->setParent(&area);
                        stack->setGeometry(area.rect());
                        area.show();
                        auto *plan =
                            qobject_cast<TorvixPhotoPage *>(stack->pagesL.last()->pageView);
                        ASSERT_NE(plan, nullptr);
                        plan->doLayout(nullptr);
                        for (const TorvixPhotoIcon *icon : plan->icons) {
                            if (!icon->istext || icon->text.isEmpty())
                                continue;
                            EXPECT_EQ(icon->shownText().fit, TextFit::OneLine)
                                << icon->text.toStdString();
                        }
                    }
            }
        }
    setDesign(0, 0, false, false);
}

} // namespace
