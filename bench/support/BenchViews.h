#pragma once

// What the benchmarks of large pages share: the rows' groups and switch rows, a page shown in
// a view tree as the program shows it, a bare list of the same rows (the baseline), the status
// text of a poll and a menu whose opening is timed.
#include "cells/RowKindTable.h"
#include "cells/TorvixSwitchCell.h"
#include "core/ProgramClock.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/model/PageTreeBuilder.h"
#include "widgets/StatusLines.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QListView>
#include <QMenu>
#include <QStringListModel>
#include <ctime>
#include <pthread.h>

namespace orvixbench {

// Distinct for up to 65,536 rows.
inline QString groupOf(int row)
{
    return QStringLiteral("%1/%2/%3").arg(row / 2048).arg(row / 256 % 8).arg(row % 256);
}

inline QStringList rowNames(int rows)
{
    QStringList names;
    names.reserve(rows);
    for (int r = 0; r < rows; ++r)
        names << groupOf(r);
    return names;
}

// Switch rows in section, each on a group of its own and named after it.
inline void addSwitchRows(TorvixPageComponent *section, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const QString group = groupOf(r);
        orvixtest::addNode(section, QStringLiteral("switch"), {}, {}, group)->Name = group;
    }
}

// One poll's status text: a line with a new value for every row.
inline QString statusPoll(int rows, int round)
{
    QString text;
    for (int r = 0; r < rows; ++r)
        text += QStringLiteral("S %1 I %2\r\n").arg(groupOf(r)).arg((r + round) % 2);
    return text;
}

// Page 1 of switch rows shown in the one page frame of a view tree (a layout) in a window of
// the bare list's size, after its first layout. Pushed status enters it where the program's
// enters.
class ShownLayout
{
public:
    explicit ShownLayout(int rows)
    {
        root.cType = QStringLiteral("page");
        root.value = QStringLiteral("0");
        TorvixPageComponent *page =
            orvixtest::addPage(orvixtest::addNode(&root, QStringLiteral("section")), 1);
        addSwitchRows(page->childeren.first(), rows);
        page->Init();
        auto *frame = new TorvixFrame(nullptr);
        frame->frameType = QStringLiteral("p");
        frame->framePt = QStringLiteral("r");
        frame->frameId = 1;
        frame->framePage = 1;
        window.resize(1024, 768);
        layout = new TorvixLayout(&window, RowKindTable(), frame, &root);
        window.show();
        list = qobject_cast<TorvixListPage *>(frame->page->pagesL.last()->pageView);
        list->DelayedInit(); // the first layout, which a timer runs a little later
        orvixtest::runPendingEvents();
    }

    // The switch of a row (built now if it was not).
    TorvixSwitchCell *row(int index) const
    {
        return qobject_cast<TorvixSwitchCell *>(list->rowCell(index));
    }

    TorvixPageComponent root;
    QWidget window; // frees the layout
    TorvixLayout *layout = nullptr;
    TorvixListPage *list = nullptr;
};

// A bare list of the same rows, shown in a window of the same size; it takes each "S" line's
// value into the row of its key.
class BareList
{
public:
    explicit BareList(int rows)
        : model(rowNames(rows))
    {
        for (int r = 0; r < rows; ++r)
            m_rowOf.insert(groupOf(r), r);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(1024, 768);
        view.show();
        orvixtest::runPendingEvents();
    }

    void takeStatusLines(const QString &text)
    {
        ForEachStatusLine(text, [this](QStringView line) {
            const QList<QStringView> fields = line.split(QLatin1Char(' '));
            if (fields.size() >= 4 && fields[0] == QLatin1String("S"))
                setRow(fields[1].toString(), fields[3]);
        });
    }
    // The row of key shows value.
    void setRow(const QString &key, QStringView value)
    {
        model.setData(model.index(m_rowOf.value(key)), QString(key + QLatin1Char(' ') + value));
    }
    QString rowText(int row) const { return model.index(row).data().toString(); }

    QStringListModel model;
    QListView view;

private:
    QHash<QString, int> m_rowOf;
};

// Tells when a widget was last drawn.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A menu of the window, opened by a click that waits behind other work: how long the user
// waits from the click to the menu drawn, in the main thread's CPU time (the work the click
// waits behind; on a busy machine the wall clock adds the time other processes take).
class MenuProbe
{
public:
    explicit MenuProbe(QWidget *window)
        : m_menu(window)
    {
        for (const char *item : {"Refresh", "Settings", "About", "Quit"})
            m_menu.addAction(QString::fromLatin1(item));
        m_menu.installEventFilter(&m_watch);
        // The first opening makes the menu's window: not part of any wait timed, and as
        // many timed openings as a benchmark runs would spread it differently.
        waitForMenu();
        longestMs = 0;
    }

    // The click, posted after the work already waiting.
    void click()
    {
        m_watch.painted = false;
        m_clickedMs = cpuMs();
        QMetaObject::invokeMethod(
            &m_menu, [this] { m_menu.popup(QPoint(10, 10)); }, Qt::QueuedConnection);
    }
    // Runs the event loop until the menu of the last click is drawn; the milliseconds waited.
    double waitForDrawing()
    {
        while (!m_watch.painted)
            QCoreApplication::processEvents();
        const double waited = cpuMs() - m_clickedMs;
        longestMs = qMax(longestMs, waited);
        m_menu.hide();
        return waited;
    }
    double waitForMenu()
    {
        click();
        return waitForDrawing();
    }

    double longestMs = 0;

private:
    static double cpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QMenu m_menu;
    PaintWatch m_watch;
    double m_clickedMs = 0;
};

// The program's clock reading the main thread's CPU time while it lives (its timers still
// run on the system's). Work the program cuts into slices by its clock (status lines handed
// on for 20 ms at a time) then does the same per slice whatever else the machine runs: on the
// wall clock a slice of a loaded machine holds less of the program's work, so a figure in CPU
// time would move with the load.
class CpuProgramClock : public ProgramClock
{
public:
    CpuProgramClock()
    {
        pthread_getcpuclockid(pthread_self(), &m_cpu);
        useProgramClock(this);
    }
    ~CpuProgramClock() override { useProgramClock(nullptr); }
    CpuProgramClock(const CpuProgramClock &) = delete;
    CpuProgramClock &operator=(const CpuProgramClock &) = delete;

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override
    {
        timespec now{};
        clock_gettime(m_cpu, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    int startTimer(QObject &receiver, int ms, Qt::TimerType type) override
    {
        return receiver.startTimer(ms, type);
    }
    void stopTimer(QObject &receiver, int id) override { receiver.killTimer(id); }

private:
    clockid_t m_cpu{};
};

} // namespace orvixbench
