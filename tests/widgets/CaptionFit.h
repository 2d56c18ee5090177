#pragma once

#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QFontInfo>
#include <QtMath>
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

// In both designs and at each width, every caption shows readable: not trimmed, in no less
// than the floor share of its font, and clear of the row's other controls. makeRow makes a
// fresh row (owned by its caller) each time.
template <typename MakeRow>
void expectCaptionsReadable(MakeRow makeRow, std::initializer_list<int> widths,
                            std::initializer_list<const char *> captions)
{
    for (int design : {0, 1}) {
        setDesign(design, 1, false, false);
        for (int width : widths)
            for (const char *caption : captions) {
                SCOPED_TRACE(testing::Message()
                             << "design " << design << ", " << width << ": " << caption);
                auto &&row = makeRow();
                TorvixBaseCell &cell = *row;
                ToLabel &label = *cell.leftLabel;
                label.setText(QString::fromUtf8(caption));
                cell.resize(width, cell.height());
                cell.doLayout(nullptr);
                EXPECT_NE(label.textFit(), ToLabel::TextFit::Trimmed)
                    << label.geometry().x() << "," << label.geometry().y() << " " << label.width()
                    << "x" << label.height() << " font " << QFontInfo(label.font()).pixelSize();
                EXPECT_GE(QFontInfo(label.shownFont()).pixelSize(),
                          qFloor(QFontInfo(label.font()).pixelSize() * smallestTextShare));
                EXPECT_TRUE(cell.rect().contains(label.geometry()));
                for (const QWidget *other :
                     cell.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (other == &label || other->isHidden() || other->size().isEmpty())
                        continue;
                    EXPECT_FALSE(label.geometry().intersects(other->geometry()))
                        << other->metaObject()->className() << " at " << other->geometry().x()
                        << "," << other->geometry().y();
                }
            }
    }
}

} // namespace orvixtest
