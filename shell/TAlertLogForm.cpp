/*
 * Shows the gateway's alerts in a list that gives way to a snapshot panel. FormShow asks for the
 * log, LogLoaded keeps the answer in m_alerts, and rebuildList turns it into rows that carry their
 * index into m_alerts. A tap follows that index back to the alert and requests its picture.
 * m_saveid holds the snapshot wanted last, by which SnapShotLoad tells the awaited answer from an
 * outdated one.
 */
#include "shell/TAlertLogForm.h"

#include "core/Contrast.h"
#include "core/Localisation.h"
#include "core/OrvixConfig.h"
#include "core/PictureDecode.h"
#include "core/ProgramClock.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoServiceCalls.h"
#include "gateway/TKanzo.h"
#include "shell/AlertLogRows.h"
#include "shell/DialogLook.h"
#include "shell/LoadFailurePanel.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize designSize(420, 521);
// Stored on column 0: the index into m_alerts, or -1 for the row that clears the log.
constexpr int entryRole = Qt::UserRole;
// A row is at least this high, so that a tap finds it, and its text keeps this much room
// above and below.
constexpr int minRowHeight = 40;
constexpr int rowPadding = 6;

// The rows of the alert list: a message takes as many lines as it needs in its column's
// width (it is never cut short), the row as high as its text.
class AlertRowDelegate : public QStyledItemDelegate
{
public:
    explicit AlertRowDelegate(QTreeView *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem wrapped = option;
        // The message wraps within its column; the moment beside it keeps its one line.
        if (index.column() == 0) {
            // Text wraps within the width of the option's rectangle, so the column's current width
            // is put there. The height of 1 does not limit the result.
            wrapped.features |= QStyleOptionViewItem::WrapText;
            wrapped.rect = QRect(0, 0, m_list->columnWidth(0), 1); // a width to wrap in
        }
        QSize size = QStyledItemDelegate::sizeHint(wrapped, index);
        // A text 19 high becomes 31 with its padding and is lifted to 40; one of 54 gives a row of
        // 66.
        size.setHeight(std::max(minRowHeight, size.height() + 2 * rowPadding));
        return size;
    }

private:
    // Also the delegate's parent, so it outlives the delegate.
    QTreeView *m_list;
};

} // namespace

TAlertLogForm::TAlertLogForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    hide();
    QWidget *content = makeLaidOutDialogContent(m_scrollBox, designSize, DialogHeight::Design);
    m_scrollBox->cancel = [this] { OKButtonClick(); }; // the log has OK alone

    m_list = new QTreeWidget;
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setIconSize(QSize(24, 24));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setWordWrap(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setItemDelegate(new AlertRowDelegate(m_list));
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // A message column of another width wraps its texts anew.
    connect(
        m_list->header(), &QHeaderView::sectionResized, m_list,
        [this](int column) {
            // Only the message column wraps, so a new width of the other one needs no new layout
            // by itself. The connection is queued so that the rows are laid out after the header
            // has finished resizing and not in the middle of it.
            if (column == 0)
                m_list->doItemsLayout();
        },
        Qt::QueuedConnection);
    QFont font = m_list->font();
    font.setPixelSize(15);
    m_list->setFont(font);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        AlertsLVItemClick(m_list->indexOfTopLevelItem(item));
    });

    m_loadFailure = new LoadFailurePanel(m_list);
    asDialogPanel(m_loadFailure);
    m_loadFailure->closeButton->setObjectName(QStringLiteral("defaultButton"));
    m_loadFailure->onClose = [this] { OKButtonClick(); };

    // The snapshot takes the list's place while it shows.
    m_snapshotPanel = new QWidget;
    m_snapshotPanel->setAutoFillBackground(true);
    QPalette dark = m_snapshotPanel->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    m_snapshotPanel->setPalette(dark);
    m_picture = new ImageControl;
    connect(m_picture, &ImageControl::clicked, this, &TAlertLogForm::Image1Click);
    m_busy = new QProgressBar;
    m_busy->setRange(0, 0); // turns until a picture comes
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(120, 12);
    auto *snapshotLayout = new QGridLayout(m_snapshotPanel);
    snapshotLayout->setContentsMargins(0, 0, 0, 0);
    // Picture and progress bar share one cell, which puts the bar over the middle of the picture.
    snapshotLayout->addWidget(m_picture, 0, 0);
    snapshotLayout->addWidget(m_busy, 0, 0, Qt::AlignCenter);
    m_listOrSnapshot = new QStackedLayout;
    m_listOrSnapshot->addWidget(m_list);
    m_listOrSnapshot->addWidget(m_snapshotPanel);

    m_ok = makeDialogButton(content, true);
    m_ok->setMinimumWidth(140);
    giveTouchHeight(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &TAlertLogForm::OKButtonClick);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // The stacked layout was made without a parent; joining the outer layout gives it one and
    // makes its two pages children of the content.
    layout->addLayout(m_listOrSnapshot, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
}

QWidget *TAlertLogForm::ScrollBox()
{
    return m_scrollBox;
}

// Runs at each showing: texts are translated anew, and the list, the snapshot panel and an earlier
// failure are reset before the log is requested.
void TAlertLogForm::FormShow()
{
    m_scrollBox->setWindowTitle(Translate(QStringLiteral("Alerts log")));
    m_ok->setText(Translate(QStringLiteral("OK")));
    applyDialogLook(m_scrollBox);
    m_list->clear();
    // This row gets no entryRole data, and that is how a tap on it is recognised and ignored.
    m_list->addTopLevelItem(new QTreeWidgetItem({Translate(QStringLiteral("Loading..."))}));
    showSnapshotPanel(false);
    m_loadFailure->clearFailure();
    const TorvixSettings *account = m_kanzo->currentAccount();
    // The moment is in seconds since the epoch, as clearing the log stores it. Without an account
    // it is 0.
    m_kanzo->features().getAlertLog(
        {this, [this](std::vector<AlertLogItem> l) { LogLoaded(std::move(l)); }},
        account ? account->AlertSinceWhen : 0, {this, [this] { logFailed(); }});
}

// Removes the "Loading..." row and puts the failure in its place. m_alerts may still hold an
// earlier log, but with no rows left no tap can reach it.
void TAlertLogForm::logFailed()
{
    m_list->clear();
    m_loadFailure->showFailure(Translate(QStringLiteral("The alert log could not be loaded.")));
}

void TAlertLogForm::InitDelayed()
{
    refreshDialogLayout(m_scrollBox);
}

void TAlertLogForm::LogLoaded(std::vector<AlertLogItem> l)
{
    m_loadFailure->clearFailure();
    // Replaced before the rows are rebuilt, because their indices point into the new vector.
    m_alerts = std::move(l);
    rebuildList();
}

void TAlertLogForm::rebuildList()
{
    m_list->clear();
    QFont detailFont = m_list->font();
    detailFont.setPixelSize(12);
    // The accent colour as text and mark on the list's own ground, where a light accent (a
    // light scheme's turquoise) would hardly show on white.
    const QRgb ground = m_list->palette().color(QPalette::Base).rgba();
    const QRgb accent = dialogAccentColor().rgba();
    // The text and the mark are matched to the same ground, but each with its own contrast
    // requirement.
    const QColor clearInk = QColor::fromRgba(ContrastingColor(accent, ground, textContrast));
    const QIcon snapshotMark(QPixmap::fromImage(TLocalImages::imageNamedOfColor(
        QStringLiteral("IM221w"), ContrastingColor(accent, ground, largeContrast))));
    // Alerts without a snapshot keep the mark's room, so that all messages line up.
    QPixmap noMark(m_list->iconSize());
    // A new pixmap has undefined content, so it must be filled to be invisible.
    noMark.fill(Qt::transparent);
    for (const AlertLogRow &row : alertLogRows(m_alerts)) {
        const bool clear = row.tag == clearLogTag;
        // Only the clearing row has a text of the program's own to translate; an alert's message
        // is shown as it came.
        auto *item = new QTreeWidgetItem({clear ? Translate(row.text) : row.text, row.detail});
        item->setData(0, entryRole, row.entry);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setForeground(1, m_list->palette().brush(QPalette::PlaceholderText));
        item->setFont(1, detailFont);
        item->setToolTip(0, item->text(0));
        if (clear)
            item->setForeground(0, clearInk);
        else
            item->setIcon(0, row.hasSnapshot ? snapshotMark : QIcon(noMark));
        m_list->addTopLevelItem(item);
    }
}

// Handles a tap by the row's stored entry and not by its position, as the clearing row takes a
// place in the list but none in m_alerts.
void TAlertLogForm::AlertsLVItemClick(int row)
{
    // Null for a row outside the list, including the -1 that indexOfTopLevelItem gives for an
    // unknown item.
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    if (!item)
        return;
    const QVariant entry = item->data(0, entryRole);
    if (!entry.isValid())
        return; // the "Loading..." row
    if (entry.toInt() == -1) {
        // The next FormShow then asks from this moment on. The alerts at hand are dropped here,
        // without a new request.
        if (TorvixSettings *account = m_kanzo->currentAccount())
            account->AlertSinceWhen = programClock().now().toSecsSinceEpoch();
        m_alerts.clear();
        // Row 1 is taken each time because the rest move up: of four rows, three go and the
        // clearing row remains. takeTopLevelItem hands the item over, so it has to be deleted
        // here.
        while (m_list->topLevelItemCount() > 1)
            delete m_list->takeTopLevelItem(1);
        return;
    }
    if (entry.toInt() < 0 || entry.toInt() >= int(m_alerts.size()))
        return;
    const AlertLogItem &alert = m_alerts[std::size_t(entry.toInt())];
    // An id of 0 or less means the alert has no snapshot, and the tap does nothing.
    if (alert.snapshot <= 0)
        return;
    // Emptied before the panel appears, or the previous snapshot would show behind the progress
    // bar.
    m_picture->setBitmap({});
    showSnapshotPanel(true);
    m_busy->show();
    // Set before the request, so that the answer finds its id here however soon it comes.
    m_saveid = alert.snapshot;
    // The callback keeps its own copy of the id: alert refers into m_alerts, which may be replaced
    // or cleared before the answer arrives.
    const int snapid = alert.snapshot;
    m_kanzo->getSnapShot(snapid, alert.snapdevice, alert.snapac,
                         {this, [this, snapid](std::optional<QByteArray> data) {
                              if (data)
                                  snapshotsucces(snapid, *data);
                              else
                                  snapshotfailed(snapid);
                          }});
}

void TAlertLogForm::SnapShotLoad(int nid, const QImage &bmp)
{
    // After taps on snapshot 7 and then 9, a late answer for 7 ends here, and the bar goes on
    // turning until 9 arrives.
    if (nid != m_saveid)
        return;
    m_busy->hide();
    // No picture (it failed, or did not decode within its limit): the failure mark.
    m_picture->setBitmap(bmp.isNull() ? TLocalImages::getResourceImage(QStringLiteral("IM411"))
                                      : bmp);
}

void TAlertLogForm::snapshotsucces(int snapid, const QByteArray &data)
{
    SnapShotLoad(snapid, decodePicture(data, OrvixConfig::get().snapshotLimitMB));
}

void TAlertLogForm::snapshotfailed(int snapid)
{
    // A failure travels as a null image, so it passes the same id test as a picture, and an
    // outdated one cannot disturb the current request.
    SnapShotLoad(snapid, {});
}

void TAlertLogForm::Image1Click()
{
    // m_saveid is kept, so a picture still under way is put into the hidden panel; the next tap on
    // a snapshot empties it again.
    showSnapshotPanel(false);
}

void TAlertLogForm::showSnapshotPanel(bool show)
{
    m_listOrSnapshot->setCurrentWidget(show ? m_snapshotPanel : static_cast<QWidget *>(m_list));
}

void TAlertLogForm::OKButtonClick()
{
    if (onDone)
        onDone();
}
