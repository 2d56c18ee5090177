#pragma once

#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <gtest/gtest.h>

namespace orvixtest {

// In both designs, a row laid out at width with the long caption shows it on two lines, and
// with the short one on its one line. makeRow makes a fresh row (owned by its caller) each time.
template <typename MakeRow>
void expectLongCaptionTakesASecondLine(MakeRow makeRow, int width, const char *longCaption,
                                       const char *shortCaption)
{
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 1, false, false);
        const struct
        {
            const char *name;
            ToLabel::TextFit fit;
        } cases[] = {{longCaption, ToLabel::TextFit::Wrapped},
                     {shortCaption, ToLabel::TextFit::OneLine}};
        for (const auto &c : cases) {
            auto &&row = makeRow();
            TorvixBaseCell &cell = *row;
            cell.leftLabel->setText(QString::fromUtf8(c.name));
            cell.resize(width, cell.height());
            cell.doLayout(nullptr);
            EXPECT_EQ(cell.leftLabel->textFit(), c.fit) << c.name;
        }
    }
}

} // namespace orvixtest
