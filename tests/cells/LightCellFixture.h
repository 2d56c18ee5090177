#pragma once

#include "cells/SendPacing.h"
#include "core/StatusStore.h"
#include "widgets/CellFixture.h"

namespace orvixtest {

// A cell test whose send pacing runs on a clock the test sets, with the overlay hook
// recording what the cells show and close.
class LightCellTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        statusStore() = StatusStore();
        setPacingClock([this] { return now; });
        dialogHooks().overlayWindow = [this](QWidget *item, bool, bool, bool) { shown << item; };
        dialogHooks().closeOverlayWindow = [this](QWidget *item) { closed << item; };
    }
    void TearDown() override
    {
        setPacingClock(nullptr);
        statusStore() = StatusStore();
        CellTest::TearDown();
    }

    // "group type value" of every group write.
    QStringList writes() const
    {
        QStringList sent;
        for (const auto &w : kanzo.writes)
            sent << w.group + ' ' + w.eis + ' ' + w.value;
        return sent;
    }
    // "cid value" of every write by component id.
    QStringList cidWrites() const
    {
        QStringList sent;
        for (const auto &w : kanzo.cidWrites)
            sent << QString::number(w.cid) + ' ' + w.value;
        return sent;
    }

    qint64 now = 0;
    QList<QWidget *> shown;
    QList<QWidget *> closed;
};

} // namespace orvixtest
