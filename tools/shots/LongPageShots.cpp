// A page of thousands of rows, whose rows are built as they come into view: at its top, in
// its middle and at its end, with group headers between the rows.
//
// As the cached page of the connection scenes, the account has no host: nothing is sent, and
// the controller is told of the connection as its connector would tell it.

#include "ShotContext.h"

#include "gateway/TKanzo.h"
#include "pages/TorvixListPage.h"
#include "shell/TMainForm.h"

#include <QScrollBar>
#include <QTest>

namespace {

constexpr int floors = 150;
constexpr int roomsPerFloor = 20;

QString component(int order, const char *type, const QString &desc, const QString &status,
                  const char *extra)
{
    return QStringLiteral("<component><page>1</page><order>%1</order><iex>0</iex><type>%2</type>"
                          "<desc>%3</desc><value></value><sendgroup>%4</sendgroup>"
                          "<statusgroup>%4</statusgroup><extra>%5</extra><rawextra></rawextra>"
                          "</component>\n")
        .arg(order)
        .arg(QLatin1String(type), desc, status, QLatin1String(extra));
}

// Page "Long list": a header per floor, then its rooms' lights and temperatures.
QString longProfile()
{
    QString profile =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<components>\n<layout>"
                       "<frame><type>p</type><pt>r</pt><id>1</id><page>1</page></frame></layout>\n"
                       "<md5>10a9</md5>\n<startpage>1</startpage>\n");
    int order = 1;
    profile += component(order++, "page", QStringLiteral("Long list"), {}, "");
    for (int floor = 1; floor <= floors; ++floor) {
        profile += component(order++, "groupheader", QStringLiteral("Floor %1").arg(floor), {}, "");
        for (int room = 1; room <= roomsPerFloor; ++room) {
            const QString name = QStringLiteral("Room %1.%2").arg(floor).arg(room);
            const QString group =
                QStringLiteral("%1/%2/%3").arg(floor / 8).arg(floor % 8).arg(room);
            if (room % 2)
                profile += component(order++, "switch", name + QStringLiteral(" light"), group,
                                     "eis=1.001,icon=IM012");
            else
                profile += component(order++, "tempc", name + QStringLiteral(" temperature"), group,
                                     "decimals=1");
        }
    }
    return profile + QStringLiteral("</components>\n");
}

// One poll bringing a value for every row: the odd rooms' lights on on every third floor, each
// temperature a little apart.
QString pollOfEveryRow()
{
    QString poll;
    for (int floor = 1; floor <= floors; ++floor) {
        for (int room = 1; room <= roomsPerFloor; ++room) {
            const QString group =
                QStringLiteral("%1/%2/%3").arg(floor / 8).arg(floor % 8).arg(room);
            if (room % 2)
                poll += QStringLiteral("S %1 I %2\r\n").arg(group).arg(floor % 3 == 0 ? 1 : 0);
            else
                poll += QStringLiteral("S %1 F %2\r\n").arg(group).arg(19.5 + room / 4.0);
        }
    }
    return poll;
}

TorvixListPage &shownLongPage(ShotContext &ctx)
{
    for (TorvixListPage *list : ctx.form().findChildren<TorvixListPage *>()) {
        if (list->isVisible() && list->rowCount() > TorvixListPage::eagerRowLimit)
            return *list;
    }
    throw ShotFailure{QStringLiteral("the long page is not shown")};
}

} // namespace

ORVIX_SHOT_SCENE("long-page", "a page of 3,150 rows with a header per floor: its top (values "
                              "unknown), its middle and its end, reached by paging down and by the "
                              "scroll bar, after a poll brought a value for every row")
{
    TKanzo &kanzo = *ctx.form().kanzo();
    ctx.hostlessAccount(longProfile(), QStringLiteral("long profile"));
    kanzo.loadLayout();
    // As its connector would tell it, before each picture: no warning over the rows.
    const auto connected = [&kanzo] { kanzo.ConnectionSucces(200, QStringLiteral("Connected")); };
    ctx.applyDesign();
    ctx.openPage(QStringLiteral("Long list"));
    connected();
    ctx.settle();
    ctx.save(QStringLiteral("long-page-top"));
    // As the connection hands on a poll: the rows take it in slices.
    Q_EMIT kanzo.statusDataArrived(pollOfEveryRow());
    TorvixListPage &list = shownLongPage(ctx);
    QScrollBar &scroll = *list.verticalScrollBar();
    scroll.setValue(scroll.maximum() / 2);
    for (int page = 0; page < 3; ++page)
        QTest::keyClick(&list, Qt::Key_PageDown);
    connected();
    ctx.settle();
    ctx.save(QStringLiteral("long-page-middle"));
    scroll.setValue(scroll.maximum());
    connected();
    ctx.settle();
    ctx.save(QStringLiteral("long-page-end"));
}
