#pragma once

#include "cells/RowCellMakers.h"
#include "pages/TorvixLayout.h"
#include "views/SonosDocs.h"
#include "views/SonosPlayerState.h"
#include "widgets/CellFixture.h"

#include <QSlider>

namespace orvixtest {

// Sonos views on a page inside a shown layout (the full-screen player opens in its top
// frame), with the fake controller recording the commands.
class SonosViewTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        layout.resize(800, 700);
        page.setParent(&layout);
        page.setGeometry(layout.rect());
        layout.show();
    }
    void TearDown() override
    {
        page.setParent(nullptr);
        CellTest::TearDown();
    }

    // The state's last command lies far enough back for a document to apply in full.
    static void endHold(SonosPlayerState &state) { state.releaseHold(); }
    // The commands sent, "group value" with the section sign and the prefix left out.
    QStringList commands() const
    {
        QStringList lines;
        for (const FakeKanzo::Write &w : kanzo.writes) {
            QString group = w.group;
            group.remove(QStringLiteral("execcommandSONOS")).replace(QChar(0x00A7), QLatin1Char(' '));
            lines << group + QLatin1Char(' ') + w.value;
        }
        return lines;
    }
    // A release of the slider at value (it reports only then).
    static void releaseSlider(QSlider *slider, int value) { slider->setValue(value); }

    TorvixLayout layout{nullptr, RowKindTable(), nullptr, nullptr};
};

} // namespace orvixtest
